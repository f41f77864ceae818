#include "TavikCore/Ledger/CourseLog.h"

#include <algorithm>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/LedgerWire.h"

namespace tavik {

namespace {

// Fresher proofs first; equal times by key.
bool newerFirst(const CourseLog::Entry* a, const CourseLog::Entry* b) {
  if (a->proof.at != b->proof.at) return a->proof.at > b->proof.at;
  return a->key() < b->key();
}

}  // namespace

std::string CourseLog::Entry::key() const {
  return LedgerWire::riddenKey(map, course, version);
}

JSONValue CourseLog::Entry::json() const {
  JSONArray dayList;
  for (auto day : days) dayList.push_back(JSONValue::signedInteger(day));
  JSONObject o = *JSONWire::Writer()
                      .text("map", map)
                      .text("course", course)
                      .text("version", version)
                      .whole("rides", rides)
                      .whole("laps", laps)
                      .whole("metres", metres)
                      .done()
                      .asObject();
  o.set("days", JSONValue::array(std::move(dayList)));
  o.set("proof", proof.json());
  return JSONValue::object(std::move(o));
}

CourseLog::Entry CourseLog::Entry::read(const JSONValue& json, const std::string& path) {
  try {
    const JSONWire::Reader r(json);
    Entry entry{r.text("map"),    r.text("course"), r.text("version"),
                r.whole("rides"), r.whole("laps"),  r.whole("metres")};
    const auto* object = json.asObject();
    const auto* days = object->find("days");
    if (!days || !days->asArray()) throw MapDecodeError("days", "must be a list of whole numbers");
    for (const auto& day : *days->asArray()) {
      auto n = day.asSigned64();
      if (!n) throw MapDecodeError("days", "must be a list of whole numbers");
      entry.days.push_back(*n);
    }
    const auto* proof = object->find("proof");
    if (!proof) throw MapDecodeError("proof", "is missing");
    entry.proof = RideProof::read(*proof);
    return entry;
  } catch (const MapDecodeError& error) {
    throw MapDecodeError(path.empty() ? error.path : path + "." + error.path, error.message);
  }
}

CourseLog::CourseLog(const std::vector<Entry>& entries) {
  for (const auto& entry : entries) entries_.insert_or_assign(entry.key(), entry);
  trim();
}

std::vector<std::int64_t> CourseLog::days(std::vector<std::int64_t> days) {
  std::sort(days.begin(), days.end(), std::greater<>());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  if (days.size() > maxDays) days.resize(maxDays);
  return days;
}

void CourseLog::merge(const CourseLog& other) {
  for (const auto& [key, theirs] : other.entries_) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
      entries_.emplace(key, theirs);
      continue;
    }
    Entry& mine = found->second;
    auto bothDays = mine.days;
    bothDays.insert(bothDays.end(), theirs.days.begin(), theirs.days.end());
    mine.days = days(std::move(bothDays));
    mine.rides = std::max({mine.rides, theirs.rides, static_cast<std::int64_t>(mine.days.size())});
    mine.laps = std::max({mine.laps, theirs.laps, mine.rides});
    mine.metres = std::max(mine.metres, theirs.metres);
    if (theirs.proof.at > mine.proof.at ||
        (theirs.proof.at == mine.proof.at && mine.proof.samples < theirs.proof.samples))
      mine.proof = theirs.proof;
  }
  trim();
}

CourseLog CourseLog::merged(const CourseLog& other) const {
  CourseLog copy = *this;
  copy.merge(other);
  return copy;
}

CourseLog CourseLog::keeping(std::int64_t n) const {
  if (n >= static_cast<std::int64_t>(entries_.size())) return *this;
  std::vector<const Entry*> order;
  for (const auto& [key, entry] : entries_) order.push_back(&entry);
  std::stable_sort(order.begin(), order.end(), newerFirst);
  std::vector<Entry> kept;
  for (std::int64_t i = 0; i < n; ++i) kept.push_back(*order[static_cast<std::size_t>(i)]);
  return CourseLog(kept);
}

void CourseLog::trim() {
  if (entries_.size() <= maxEntries) return;
  // Oldest proofs go first; equal times by the smaller key.
  std::vector<std::pair<double, std::string>> order;
  for (const auto& [key, entry] : entries_) order.emplace_back(entry.proof.at, key);
  std::sort(order.begin(), order.end());
  const std::size_t surplus = entries_.size() - maxEntries;
  for (std::size_t i = 0; i < surplus; ++i) entries_.erase(order[i].second);
}

JSONValue CourseLog::json() const {
  JSONObject entries;
  for (const auto& [key, entry] : entries_) entries.set(key, entry.json());
  return JSONValue::object({{"entries", JSONValue::object(std::move(entries))}});
}

std::optional<CourseLog::Entry> CourseLog::entry(const std::string& map, const std::string& course,
                                                 const std::string& version) const {
  auto found = entries_.find(LedgerWire::riddenKey(map, course, version));
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

CourseLog CourseLog::read(const JSONValue& json) {
  const std::string path;
  const auto* object = json.asObject();
  const auto* entries = object ? object->find("entries") : nullptr;
  if (!entries || !entries->asObject()) throw MapDecodeError(path, "must be an object holding \"entries\"");
  CourseLog log;
  for (const auto& member : entries->asObject()->members())
    log.entries_.insert_or_assign(member.key, Entry::read(member.value, path + ".entries." + member.key));
  return log;
}

}  // namespace tavik
