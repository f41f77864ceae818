#include "TavikCore/Community/RatingBook.h"

#include <cmath>

#include "TavikFoundation/Bytes/Base64.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikWire/Messages/GameTopic.h"

namespace tavik {
namespace {

constexpr std::uint8_t ratingTopic = static_cast<std::uint8_t>(GameTopic::rating);

std::optional<RatingBook::Entry> entryOf(const std::optional<GossipItem::Opened>& opened, ByteView raw) {
  if (!opened || opened->item.topic != ratingTopic) return std::nullopt;
  try {
    RatingMsg rating = RatingMsg::read(JSONValue::parse(opened->item.body));
    return RatingBook::Entry{opened->writer, static_cast<double>(opened->time) / 1000, std::move(rating),
                             Bytes(raw.begin(), raw.end())};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

bool RatingBook::older(const Entry& a, const Entry& b) {
  if (a.signed_ != b.signed_) return a.signed_ < b.signed_;
  if (a.key != b.key) return a.key < b.key;
  return a.rating.map < b.rating.map;
}

std::vector<RatingBook::Entry> RatingBook::entries() const {
  std::vector<Entry> out;
  for (const auto& [slot, e] : slots_) out.push_back(e);
  return out;
}

std::set<std::string> RatingBook::zaza() const {
  std::set<std::string> out;
  for (const auto& [slot, e] : slots_) out.insert(slot.second);
  return out;
}

std::int64_t RatingBook::heldBy(const Bytes& key) const {
  auto found = perRider_.find(key);
  return found == perRider_.end() ? 0 : found->second;
}

std::optional<RatingBook::Entry> RatingBook::open(ByteView raw) {
  if (raw.size() > maxRaw) return std::nullopt;
  return entryOf(GossipItem::open(raw), raw);
}

bool RatingBook::admits(const RatingMsg& rating, ByteView writer, double signedAt, ByteView raw, double now,
                        int workBits) {
  if (!rating.isPlausible() || !rating.proof.qualifies()) return false;
  if (raw.size() > maxRaw || writer.size() != 32) return false;
  if (!std::isfinite(signedAt) || !std::isfinite(now)) return false;
  if (!(signedAt <= now + maxAhead && signedAt > now - maxAge)) return false;
  if (!(rating.proof.at <= signedAt + maxAhead && rating.proof.at > signedAt - maxProofAge)) return false;
  return Identity::checkWork(writer, rating.pow, workBits);
}

bool RatingBook::take(const Entry& entry, double now) {
  if (!admits(entry.rating, entry.key, entry.signed_, entry.raw, now, workBits)) return false;
  return place(entry);
}

bool RatingBook::take(ByteView raw, double now) {
  const auto entry = open(raw);
  return entry && take(*entry, now);
}

std::optional<RatingBook::Slot> RatingBook::oldest(const std::optional<Bytes>& of) const {
  const Entry* best = nullptr;
  for (const auto& [slot, e] : slots_)
    if ((!of || e.key == *of) && (!best || older(e, *best))) best = &e;
  if (!best) return std::nullopt;
  return Slot{best->key, best->rating.map};
}

void RatingBook::remove(const Slot& slot) {
  if (!slots_.erase(slot)) return;
  auto count = perRider_.find(slot.first);
  if (--count->second == 0) perRider_.erase(count);
}

bool RatingBook::place(const Entry& entry) {
  const Slot slot{entry.key, entry.rating.map};
  if (auto held = slots_.find(slot); held != slots_.end()) {
    if (!(entry.signed_ > held->second.signed_)) return false;
    held->second = entry;
  } else {
    if (heldBy(entry.key) >= maxPerRider) remove(*oldest(entry.key));
    ++perRider_[entry.key];
    slots_.emplace(slot, entry);
  }
  while (static_cast<std::int64_t>(slots_.size()) > maxEntries) remove(*oldest(std::nullopt));
  return slots_.contains(slot);
}

void RatingBook::prune(double now) {
  std::vector<Slot> expired;
  for (const auto& [slot, e] : slots_)
    if (e.signed_ <= now - maxAge) expired.push_back(slot);
  for (const Slot& slot : expired) remove(slot);
}

std::vector<RatingBook::Entry> RatingBook::ratings(const std::string& map) const {
  std::vector<Entry> out;
  for (const auto& [slot, e] : slots_)
    if (slot.second == map) out.push_back(e);
  std::sort(out.begin(), out.end(), older);
  return out;
}

std::vector<RatingBook::Entry> RatingBook::ratingsBy(const Bytes& key) const {
  std::vector<Entry> out;
  for (const auto& [slot, e] : slots_)
    if (slot.first == key) out.push_back(e);
  std::sort(out.begin(), out.end(), older);
  std::reverse(out.begin(), out.end());
  return out;
}

std::optional<RatingBook::Entry> RatingBook::rating(const Bytes& key, const std::string& map) const {
  auto found = slots_.find(Slot{key, map});
  if (found == slots_.end()) return std::nullopt;
  return found->second;
}

JSONValue RatingBook::json() const {
  std::vector<Entry> all = entries();
  std::sort(all.begin(), all.end(), older);
  std::vector<std::string> raws;
  for (const Entry& e : all) raws.push_back(base64(e.raw));
  return JSONValue::object({{"format", JSONValue::signedInteger(1)}, {"ratings", JSONValue::strs(raws)}});
}

RatingBook RatingBook::read(const JSONValue& json) {
  RatingBook book;
  const JSONObject* o = json.asObject();
  const JSONValue* list = o ? o->find("ratings") : nullptr;
  if (!list || !list->asArray()) return book;
  // The list reads whole or not at all: every element must be Base64 text.
  std::vector<Bytes> raws;
  for (const JSONValue& item : *list->asArray()) {
    auto raw = item.asString() ? bytesFromBase64(*item.asString()) : std::nullopt;
    if (!raw) return book;
    raws.push_back(std::move(*raw));
  }
  for (const Bytes& raw : raws) {
    if (raw.size() > maxRaw) continue;
    const auto entry = entryOf(GossipItem::peek(raw), raw);
    if (entry && entry->rating.isPlausible()) book.place(*entry);
  }
  return book;
}

}  // namespace tavik
