#include "TavikNet/Gossip/GossipStore.h"

#include <algorithm>
#include <cmath>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {
constexpr double seenWhileStored = 60;
constexpr double seenAfter = 180;
}  // namespace

const GossipStore::ID& GossipStore::firstID() {
  static const ID id(idSize, 0x00);
  return id;
}

const GossipStore::ID& GossipStore::lastID() {
  static const ID id(idSize, 0xFF);
  return id;
}

bool GossipStore::IDRange::covers(const ID& id) const {
  return from <= id && (id < upTo || upTo == lastID());
}

GossipStore::ID GossipStore::id(ByteView frame) {
  auto digest = crypto::sha256(frame);
  return ID(digest.begin(), digest.begin() + idSize);
}

std::uint32_t GossipStore::bucketOf(std::uint64_t time) const {
  auto length = static_cast<std::uint64_t>(bucketSeconds * 1000);
  return static_cast<std::uint32_t>(time / std::max<std::uint64_t>(length, 1));
}

bool GossipStore::insert(const ID& id, ByteView raw, std::uint8_t channel, bool everywhere, bool durable,
                         std::uint64_t time, double now, const Bytes& writer) {
  if (!seen_.emplace(id, now).second) return false;
  if (!durable) return true;
  double age = now - static_cast<double>(time) / 1000;
  if (!(age < keep && age > -maxAhead && count() < maxEntries)) return true;
  auto size = static_cast<std::int64_t>(raw.size());
  if (bytes_ + size > maxBytes) return true;
  if (!writer.empty()) {
    auto it = perWriter_.find(writer);
    if ((it == perWriter_.end() ? 0 : it->second) >= maxPerWriter) return true;
  }
  entries_.insert_or_assign(id, Entry{Bytes(raw.begin(), raw.end()), channel, everywhere, time, writer});
  perWriter_[writer] += 1;
  bytes_ += size;
  buckets_[bucketOf(time)].insert_or_assign(id, Visibility{channel, everywhere});
  return true;
}

std::optional<Bytes> GossipStore::raw(const ID& id) const {
  auto it = entries_.find(id);
  if (it == entries_.end()) return std::nullopt;
  return it->second.raw;
}

void GossipStore::remove(const ID& id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  const Entry& entry = it->second;
  bytes_ -= static_cast<std::int64_t>(entry.raw.size());
  auto writer = perWriter_.find(entry.writer);
  if (writer != perWriter_.end() && --writer->second <= 0) perWriter_.erase(writer);
  auto bucket = buckets_.find(bucketOf(entry.time));
  if (bucket != buckets_.end()) {
    bucket->second.erase(id);
    if (bucket->second.empty()) buckets_.erase(bucket);
  }
  entries_.erase(it);
}

void GossipStore::prune(double now) {
  auto cutoff = static_cast<std::uint64_t>(std::max(0.0, now - keep) * 1000);
  std::vector<ID> old;
  for (const auto& [id, entry] : entries_)
    if (entry.time < cutoff) old.push_back(id);
  for (const ID& id : old) remove(id);
  std::erase_if(seen_, [&](const auto& seen) {
    double limit = entries_.contains(seen.first) ? keep + seenWhileStored : seenAfter;
    return !(now - seen.second < limit);
  });
}

std::vector<GossipStore::Digest> GossipStore::summary(std::uint8_t channel, std::size_t limit) const {
  std::vector<Digest> out;
  for (auto bucket = buckets_.rbegin(); bucket != buckets_.rend() && out.size() < limit; ++bucket) {
    Digest digest{bucket->first, 0, 0};
    for (const auto& [id, visibility] : bucket->second) {
      if (!isVisible(visibility, channel)) continue;
      digest.count = static_cast<std::uint16_t>(digest.count + 1);
      digest.checksum ^= readBE<std::uint64_t>(id, 0);
    }
    if (digest.count != 0) out.push_back(digest);
  }
  return out;
}

std::vector<std::uint32_t> GossipStore::differing(const std::vector<Digest>& theirs,
                                                  std::uint8_t channel) const {
  std::map<std::uint32_t, Digest> mine;
  for (const Digest& d : summary(channel, 48)) mine.emplace(d.bucket, d);
  std::map<std::uint32_t, Digest> other;
  for (const Digest& d : theirs) other.emplace(d.bucket, d);  // the first of a repeated bucket counts
  std::set<std::uint32_t> out;
  for (const auto& [bucket, digest] : other) {
    auto own = mine.find(bucket);
    if (own == mine.end() || own->second != digest) out.insert(bucket);
  }
  for (const auto& [bucket, digest] : mine)
    if (!other.contains(bucket)) out.insert(bucket);
  return {out.rbegin(), out.rend()};
}

std::vector<GossipStore::ID> GossipStore::ids(std::uint32_t bucket, std::uint8_t channel) const {
  std::vector<ID> out;
  auto it = buckets_.find(bucket);
  if (it == buckets_.end()) return out;
  for (const auto& [id, visibility] : it->second)
    if (isVisible(visibility, channel)) out.push_back(id);
  return out;  // the map is ordered already
}

std::vector<GossipStore::IDRange> GossipStore::ranges(std::uint32_t bucket, std::uint8_t channel,
                                                      std::size_t size) const {
  std::vector<ID> all = ids(bucket, channel);
  size = std::max<std::size_t>(size, 1);
  if (size >= all.size()) return {IDRange{bucket, firstID(), lastID(), std::move(all)}};
  std::vector<IDRange> out;
  for (std::size_t start = 0; start < all.size(); start += size) {
    std::size_t end = std::min(all.size(), start + size);
    IDRange range{bucket, start == 0 ? firstID() : all[start], end == all.size() ? lastID() : all[end], {}};
    range.ids.assign(all.begin() + static_cast<std::ptrdiff_t>(start),
                     all.begin() + static_cast<std::ptrdiff_t>(end));
    out.push_back(std::move(range));
  }
  return out;
}

GossipStore::Reconciled GossipStore::reconcile(const IDRange& theirs, std::uint8_t channel) const {
  std::set<ID> their(theirs.ids.begin(), theirs.ids.end());
  Reconciled out;
  for (const ID& id : ids(theirs.bucket, channel))
    if (theirs.covers(id) && !their.contains(id)) out.send.push_back(id);
  for (const ID& id : their)
    if (!seen_.contains(id)) out.want.push_back(id);
  return out;
}

Bytes GossipStore::encode(const std::vector<Digest>& summary, std::uint8_t channel) {
  std::size_t n = std::min(summary.size(), maxSummaryDigests);
  Bytes out{channel, static_cast<std::uint8_t>(n)};
  out.reserve(2 + 14 * n);
  for (std::size_t i = 0; i < n; ++i) {
    appendBE(out, summary[i].bucket);
    appendBE(out, summary[i].count);
    appendBE(out, summary[i].checksum);
  }
  return out;
}

std::optional<GossipStore::Summary> GossipStore::decodeSummary(ByteView bytes) {
  if (bytes.size() < 2) return std::nullopt;
  std::size_t n = bytes[1];
  if (bytes.size() < 2 + 14 * n) return std::nullopt;
  Summary out{bytes[0], {}};
  for (std::size_t i = 0, at = 2; i < n; ++i, at += 14)
    out.digests.push_back(Digest{readBE<std::uint32_t>(bytes, static_cast<std::int64_t>(at)),
                                 readBE<std::uint16_t>(bytes, static_cast<std::int64_t>(at + 4)),
                                 readBE<std::uint64_t>(bytes, static_cast<std::int64_t>(at + 6))});
  return out;
}

Bytes GossipStore::encode(const IDRange& range, std::uint8_t channel) {
  std::size_t n = std::min<std::size_t>(range.ids.size(), 255);
  Bytes out{channel};
  out.reserve(22 + 8 * n);
  appendBE(out, range.bucket);
  const ID& from = range.from.size() == idSize ? range.from : firstID();
  const ID& upTo = range.upTo.size() == idSize ? range.upTo : lastID();
  out.insert(out.end(), from.begin(), from.end());
  out.insert(out.end(), upTo.begin(), upTo.end());
  out.push_back(static_cast<std::uint8_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    // An id of another length would shift every field after it.
    ID id = range.ids[i];
    id.resize(idSize, 0);
    out.insert(out.end(), id.begin(), id.end());
  }
  return out;
}

std::optional<GossipStore::Range> GossipStore::decodeRange(ByteView bytes) {
  if (bytes.size() < 22) return std::nullopt;
  std::size_t n = bytes[21];
  if (bytes.size() < 22 + idSize * n) return std::nullopt;
  auto slice = [&](std::size_t at) { return ID(bytes.begin() + at, bytes.begin() + at + idSize); };
  Range out{bytes[0], IDRange{readBE<std::uint32_t>(bytes, 1), slice(5), slice(13), {}}};
  for (std::size_t i = 0; i < n; ++i) out.range.ids.push_back(slice(22 + idSize * i));
  return out;
}

Bytes GossipStore::encodeWanted(const std::vector<ID>& ids, std::size_t limit) {
  limit = std::min<std::size_t>(limit, 255);
  Bytes out{0};
  std::size_t n = 0;
  for (const ID& id : ids) {
    if (n == limit) break;
    if (id.size() != idSize) continue;
    out.insert(out.end(), id.begin(), id.end());
    ++n;
  }
  out[0] = static_cast<std::uint8_t>(n);
  return out;
}

std::vector<GossipStore::ID> GossipStore::decodeWanted(ByteView bytes) {
  std::vector<ID> out;
  if (bytes.empty()) return out;
  std::size_t n = bytes[0];
  for (std::size_t i = 0, at = 1; i < n && at + idSize <= bytes.size(); ++i, at += idSize)
    out.emplace_back(bytes.begin() + at, bytes.begin() + at + idSize);
  return out;
}

}  // namespace tavik
