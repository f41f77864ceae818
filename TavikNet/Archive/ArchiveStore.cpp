#include "TavikNet/Archive/ArchiveStore.h"

#include <algorithm>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

namespace {

constexpr int fanOut = 16;

bool inLeaf(int leaf) {
  return leaf >= 0 && leaf < ArchiveStore::leafCount;
}

}  // namespace

ArchiveStore::Record::Record(Bytes raw, Bytes writer, std::uint8_t topic, std::uint64_t time)
    : raw(std::move(raw)), writer(std::move(writer)), topic(topic), time(time) {
  id = idOf(this->raw);
}

Bytes ArchiveStore::Record::idOf(ByteView raw) {
  auto digest = crypto::sha256(raw);
  return Bytes(digest.begin(), digest.begin() + 8);
}

bool ArchiveStore::Record::isNewer(const Record& other) const {
  if (time != other.time) return time > other.time;
  return std::lexicographical_compare(other.id.begin(), other.id.end(), id.begin(), id.end());
}

ArchiveStore::ArchiveStore()
    : leaves_(leafCount), leafDigests_(leafCount), midDigests_(leafCount / fanOut), topDigests_(fanOut) {}

std::uint64_t ArchiveStore::mark(const ArchiveSlot& slot, std::uint64_t version) {
  Bytes input = slot.data();
  appendBE(input, version);
  return readBE<std::uint64_t>(crypto::sha256(input), 0);
}

const ArchiveStore::Record* ArchiveStore::record(const ArchiveSlot& slot) const {
  auto it = held_.find(slot);
  return it == held_.end() ? nullptr : &it->second.record;
}

std::vector<ArchiveSlot> ArchiveStore::slots() const {
  std::vector<ArchiveSlot> out;
  out.reserve(held_.size());
  for (const auto& [slot, held] : held_) out.push_back(slot);
  return out;
}

std::vector<ArchiveStore::Record> ArchiveStore::records() const {
  std::vector<Record> out;
  out.reserve(held_.size());
  for (const auto& [slot, held] : held_) out.push_back(held.record);
  return out;
}

void ArchiveStore::forEach(const std::function<void(const ArchiveSlot&, const Record&)>& visit) const {
  for (const auto& [slot, held] : held_) visit(slot, held.record);
}

std::optional<ArchiveSlot> ArchiveStore::slot(ByteView id) const {
  if (!tracksDeliveries) return std::nullopt;
  auto it = byID_.find(Bytes(id.begin(), id.end()));
  if (it == byID_.end()) return std::nullopt;
  return it->second;
}

ArchiveStore::Digest ArchiveStore::root() const {
  Digest total;
  for (const Digest& d : topDigests_) {
    total.count += d.count;
    total.sum += d.sum;
  }
  return total;
}

std::optional<std::array<ArchiveStore::Digest, 16>> ArchiveStore::digests(int level, int node) const {
  const std::vector<Digest>* source = nullptr;
  if (level == 0 && node == 0) source = &topDigests_;
  if (level == 1 && node >= 0 && node < fanOut) source = &midDigests_;
  if (level == 2 && node >= 0 && node < fanOut * fanOut) source = &leafDigests_;
  if (!source) return std::nullopt;
  std::array<Digest, 16> out;
  int first = level == 0 ? 0 : node * fanOut;
  std::copy_n(source->begin() + first, fanOut, out.begin());
  return out;
}

std::vector<int> ArchiveStore::differing(int level, int node, const std::vector<Digest>& theirs) const {
  auto ours = digests(level, node);
  std::vector<int> out;
  for (int i = 0; i < fanOut; ++i)
    if (!ours || theirs.size() != fanOut || (*ours)[i] != theirs[i]) out.push_back(i);
  return out;
}

ArchiveStore::Page ArchiveStore::entries(int leaf, const ArchiveSlot& from, int limit) const {
  Page page;
  if (!inLeaf(leaf)) return page;
  const auto& list = leaves_[leaf];
  auto it = std::lower_bound(list.begin(), list.end(), from);
  auto room = static_cast<std::size_t>(std::max(limit, 0));
  for (; it != list.end() && page.entries.size() < room; ++it)
    page.entries.push_back({*it, held_.at(*it).record.time});
  page.more = it != list.end();
  return page;
}

std::vector<ArchiveSlot> ArchiveStore::wanted(const std::vector<Entry>& theirs) const {
  std::vector<ArchiveSlot> out;
  for (const Entry& e : theirs) {
    const Record* mine = record(e.slot);
    if (!mine || mine->time < e.version) out.push_back(e.slot);
  }
  return out;
}

ArchiveStore::Comparison ArchiveStore::compare(const std::vector<Entry>& theirs, int leaf,
                                               const ArchiveSlot& from, bool more) const {
  Comparison out;
  if (!inLeaf(leaf)) return out;
  std::vector<Entry> page;
  for (const Entry& e : theirs)
    if (e.slot.leaf() == leaf && !(e.slot < from)) page.push_back(e);
  std::stable_sort(page.begin(), page.end(), [](const Entry& a, const Entry& b) { return a.slot < b.slot; });
  const auto& list = leaves_[leaf];
  auto mine = std::lower_bound(list.begin(), list.end(), from);
  auto mineEnd = list.end();
  // A page with more to come covers our side only up to its last slot.
  if (more && !page.empty()) mineEnd = std::upper_bound(mine, list.end(), page.back().slot);
  auto theirsAt = page.begin();
  while (mine != mineEnd || theirsAt != page.end()) {
    if (mine == mineEnd) {
      out.want.push_back((theirsAt++)->slot);
    } else if (theirsAt == page.end() || *mine < theirsAt->slot) {
      out.offer.push_back({*mine, held_.at(*mine).record.time});
      ++mine;
    } else if (theirsAt->slot < *mine) {
      out.want.push_back((theirsAt++)->slot);
    } else {
      std::uint64_t ours = held_.at(*mine).record.time;
      if (ours < theirsAt->version) out.want.push_back(*mine);
      if (ours > theirsAt->version) out.offer.push_back({*mine, ours});
      ++mine;
      ++theirsAt;
    }
  }
  return out;
}

std::vector<ArchiveSlot> ArchiveStore::newestBeyond(std::vector<std::pair<std::uint64_t, ArchiveSlot>> all,
                                                    std::int64_t beyond) const {
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<ArchiveSlot> out;
  for (std::size_t i = static_cast<std::size_t>(beyond); i < all.size(); ++i) out.push_back(all[i].second);
  return out;
}

std::vector<ArchiveSlot> ArchiveStore::oldest(std::uint8_t topic, std::int64_t beyond) const {
  auto it = perTopic_.find(topic);
  if (it == perTopic_.end() || it->second <= beyond) return {};
  std::vector<std::pair<std::uint64_t, ArchiveSlot>> all;
  for (const auto& [slot, held] : held_)
    if (held.record.topic == topic) all.emplace_back(held.record.time, slot);
  return newestBeyond(std::move(all), beyond);
}

std::vector<ArchiveSlot> ArchiveStore::oldest(std::int64_t beyond) const {
  if (count() <= beyond) return {};
  std::vector<std::pair<std::uint64_t, ArchiveSlot>> all;
  all.reserve(held_.size());
  for (const auto& [slot, held] : held_) all.emplace_back(held.record.time, slot);
  return newestBeyond(std::move(all), beyond);
}

bool ArchiveStore::isSettled(const ArchiveSlot& slot, double now, int copies, double alone) const {
  const Delivery* d = delivery(slot);
  if (!d || d->takenBy.empty()) return false;
  if (static_cast<std::int64_t>(d->takenBy.size()) >= copies) return true;
  double first = d->takenBy.begin()->second;
  for (const auto& [key, at] : d->takenBy) first = std::min(first, at);
  return now - alone >= first;
}

void ArchiveStore::adjust(int leaf, std::uint64_t mark, bool adding) {
  for (Digest* d :
       {&leafDigests_[leaf], &midDigests_[leaf / fanOut], &topDigests_[leaf / (fanOut * fanOut)]}) {
    if (adding) {
      d->count += 1;
      d->sum += mark;
    } else {
      d->count -= 1;
      d->sum -= mark;
    }
  }
}

void ArchiveStore::count(auto& table, const auto& key, int change) {
  auto it = table.find(key);
  if (it == table.end()) {
    if (change > 0) table.emplace(key, change);
    return;
  }
  it->second += change;
  if (it->second <= 0) table.erase(it);
}

ArchiveStore::Outcome ArchiveStore::insert(Record record, const ArchiveSlot& slot) {
  using Kind = Outcome::Kind;
  auto size = static_cast<std::int64_t>(record.raw.size());
  std::uint64_t newMark = mark(slot, record.time);
  if (auto it = held_.find(slot); it != held_.end()) {
    Held& held = it->second;
    if (!record.isNewer(held.record)) return {Kind::held, false};
    auto oldSize = static_cast<std::int64_t>(held.record.raw.size());
    if (bytes_ - oldSize + size > maxBytes) return {Kind::full, false};
    adjust(slot.leaf(), held.mark, false);
    adjust(slot.leaf(), newMark, true);
    bytes_ += size - oldSize;
    if (tracksDeliveries) {
      byID_.erase(held.record.id);
      byID_[record.id] = slot;
      deliveries_[slot] = Delivery();
    }
    held = Held{std::move(record), newMark};
    return {Kind::stored, true};
  }
  if (count() >= maxRecords || bytes_ + size > maxBytes) return {Kind::full, false};
  auto writer = perWriter_.find(record.writer);
  std::int64_t n = writer == perWriter_.end() ? 0 : writer->second;
  bool room = n < maxPerWriter || (n < maxPerExempt && exempt && exempt(record.writer));
  if (!room) return {Kind::writerFull, false};
  count(perWriter_, record.writer, 1);
  count(perTopic_, record.topic, 1);
  bytes_ += size;
  auto& list = leaves_[slot.leaf()];
  list.insert(std::lower_bound(list.begin(), list.end(), slot), slot);
  adjust(slot.leaf(), newMark, true);
  if (tracksDeliveries) {
    byID_[record.id] = slot;
    deliveries_[slot] = Delivery();
  }
  held_.emplace(slot, Held{std::move(record), newMark});
  return {Kind::stored, false};
}

std::optional<ArchiveStore::Record> ArchiveStore::remove(const ArchiveSlot& slot) {
  auto it = held_.find(slot);
  if (it == held_.end()) return std::nullopt;
  Held held = std::move(it->second);
  held_.erase(it);
  count(perWriter_, held.record.writer, -1);
  count(perTopic_, held.record.topic, -1);
  bytes_ -= static_cast<std::int64_t>(held.record.raw.size());
  auto& list = leaves_[slot.leaf()];
  auto at = std::lower_bound(list.begin(), list.end(), slot);
  if (at != list.end() && *at == slot) list.erase(at);
  adjust(slot.leaf(), held.mark, false);
  byID_.erase(held.record.id);
  deliveries_.erase(slot);
  return std::move(held.record);
}

const ArchiveStore::Delivery* ArchiveStore::delivery(const ArchiveSlot& slot) const {
  auto it = deliveries_.find(slot);
  return it == deliveries_.end() ? nullptr : &it->second;
}

std::optional<ArchiveSlot> ArchiveStore::noteTaken(ByteView id, const Bytes& by, double at) {
  auto slot = this->slot(id);
  if (!slot) return std::nullopt;
  auto& taken = deliveries_[*slot].takenBy;
  if (!taken.emplace(by, at).second) return std::nullopt;
  return slot;
}

bool ArchiveStore::noteHeld(const ArchiveSlot& slot, std::uint64_t version, const Bytes& by, double at) {
  const Record* mine = record(slot);
  if (!mine || version < mine->time) return false;
  return deliveries_[slot].takenBy.emplace(by, at).second;
}

void ArchiveStore::noteOffered(const ArchiveSlot& slot, double at) {
  if (holds(slot)) deliveries_[slot].lastOffered = at;
}

void ArchiveStore::restore(const Delivery& delivery, const ArchiveSlot& slot, ByteView id) {
  const Record* mine = record(slot);
  if (!mine || !std::equal(mine->id.begin(), mine->id.end(), id.begin(), id.end())) return;
  deliveries_[slot] = delivery;
}

}  // namespace tavik
