#include "TavikCore/Ledger/CourseLog.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Community/RatingWitness.h"
#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/AsciiText.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/LedgerWire.h"

namespace tavik {
namespace {

bool acceptable(const CourseRide& ride) {
  return ride.laps >= 1 && ride.laps <= 100'000 && std::isfinite(ride.metres) && ride.metres >= 0 &&
         ride.proof.isPlausible() && ride.proof.laps > 0 && isLedgerMapName(ride.map) &&
         MapText::isIdentifier(ride.course) && isLowerHex(ride.version, 16);
}

bool addInto(std::int64_t& total, std::int64_t amount) {
  return !__builtin_add_overflow(total, amount, &total);
}

JSONValue entryJSON(const CourseLog::Entry& e) {
  JSONObject o = *JSONWire::Writer()
                      .text("map", e.map)
                      .text("course", e.course)
                      .text("version", e.version)
                      .whole("rides", e.rides)
                      .whole("laps", e.laps)
                      .whole("metres", e.metres)
                      .done()
                      .asObject();
  JSONArray days;
  for (std::int64_t d : e.days) days.push_back(JSONValue::signedInteger(d));
  o.set("days", JSONValue::array(std::move(days)));
  o.set("proof", e.proof.json());
  return JSONValue::object(std::move(o));
}

CourseLog::Entry readEntry(const JSONValue& json) {
  const JSONWire::Reader r(json);
  const JSONObject& o = *json.asObject();
  const JSONValue* days = o.find("days");
  const JSONValue* proof = o.find("proof");
  if (!days) throw MapDecodeError("days", "is missing");
  if (!proof) throw MapDecodeError("proof", "is missing");
  CourseLog::Entry e;
  e.map = r.text("map");
  e.course = r.text("course");
  e.version = r.text("version");
  e.rides = r.whole("rides");
  e.laps = r.whole("laps");
  e.metres = r.whole("metres");
  e.days = JSONValue::list(
      *days, "days", [](const JSONValue& v, const std::string& at) { return JSONValue::signed64(v, at); });
  e.proof = RideProof::read(*proof);
  return e;
}

using Keyed = std::pair<std::string, CourseLog::Entry>;

// Oldest proof first, then key: the order in which trimming removes.
bool staler(const Keyed& a, const Keyed& b) {
  if (a.second.proof.at != b.second.proof.at) return a.second.proof.at < b.second.proof.at;
  return a.first < b.first;
}

}  // namespace

std::string CourseLog::Entry::key() const {
  return LedgerWire::riddenKey(map, course, version);
}

RiddenMsg CourseLog::Entry::message() const {
  return RiddenMsg{map, course, version, rides, laps, metres, days, proof, std::nullopt};
}

CourseLog::CourseLog(const std::vector<Entry>& entries) {
  for (const Entry& e : entries) entries_.insert_or_assign(e.key(), e);
  trim();
}

std::vector<std::int64_t> CourseLog::days(std::vector<std::int64_t> days) {
  std::sort(days.begin(), days.end(), std::greater<>());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  if (days.size() > RiddenMsg::maxDays) days.resize(RiddenMsg::maxDays);
  return days;
}

std::optional<CourseLog::Applied> CourseLog::apply(const CourseRide& ride) {
  if (!acceptable(ride)) return std::nullopt;
  const std::int64_t day = RatingWitness::day(ride.date);
  const auto metres = static_cast<std::int64_t>(std::round(std::min(ride.metres, 10'000'000.0)));
  const std::string key = LedgerWire::riddenKey(ride.map, ride.course, ride.version);
  Entry e;
  if (auto at = entries_.find(key); at != entries_.end()) {
    e = at->second;
  } else {
    e = Entry{ride.map, ride.course, ride.version, 0, 0, 0, {}, ride.proof};
  }
  if (!addInto(e.rides, 1) || !addInto(e.laps, ride.laps) || !addInto(e.metres, metres)) return std::nullopt;
  e.days.push_back(day);
  e.days = days(std::move(e.days));
  if (ride.proof.at >= e.proof.at) e.proof = ride.proof;
  RiddenMsg message = e.message();
  if (!message.isPlausible()) return std::nullopt;
  entries_.insert_or_assign(key, e);
  trim();
  return Applied{std::move(e), std::move(message)};
}

void CourseLog::merge(const CourseLog& other) {
  for (const auto& [key, theirs] : other.entries_) {
    auto at = entries_.find(key);
    if (at == entries_.end()) {
      entries_.emplace(key, theirs);
      continue;
    }
    Entry& mine = at->second;
    std::vector<std::int64_t> all = mine.days;
    all.insert(all.end(), theirs.days.begin(), theirs.days.end());
    mine.days = days(std::move(all));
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

std::optional<CourseLog::Entry> CourseLog::entry(const std::string& map, const std::string& course,
                                                 const std::string& version) const {
  auto at = entries_.find(LedgerWire::riddenKey(map, course, version));
  if (at == entries_.end()) return std::nullopt;
  return at->second;
}

CourseLog::Totals CourseLog::totals(const std::string& map, const std::string& course) const {
  Totals t;
  for (const auto& [key, e] : entries_) {
    if (e.map != map || e.course != course) continue;
    t.rides = saturatingAdd(t.rides, e.rides);
    t.laps = saturatingAdd(t.laps, e.laps);
    t.metres = saturatingAdd(t.metres, e.metres);
  }
  return t;
}

std::vector<RiddenMsg> CourseLog::messages() const {
  std::vector<RiddenMsg> out;  // the map is ordered by key bytes already
  out.reserve(entries_.size());
  for (const auto& [key, e] : entries_) out.push_back(e.message());
  return out;
}

CourseLog CourseLog::keeping(std::int64_t count) const {
  if (count >= static_cast<std::int64_t>(entries_.size())) return *this;
  if (count <= 0) return CourseLog();
  std::vector<Keyed> all(entries_.begin(), entries_.end());
  std::stable_sort(all.begin(), all.end(), [](const Keyed& a, const Keyed& b) {
    if (a.second.proof.at != b.second.proof.at) return a.second.proof.at > b.second.proof.at;
    return a.first < b.first;
  });
  std::vector<Entry> kept;
  for (std::int64_t i = 0; i < count; ++i) kept.push_back(all[static_cast<std::size_t>(i)].second);
  return CourseLog(kept);
}

void CourseLog::trim() {
  if (entries_.size() <= maxEntries) return;
  std::vector<Keyed> all(entries_.begin(), entries_.end());
  std::stable_sort(all.begin(), all.end(), staler);
  for (std::size_t i = 0; i < all.size() - maxEntries; ++i) entries_.erase(all[i].first);
}

JSONValue CourseLog::json() const {
  JSONObject entries;
  for (const auto& [key, e] : entries_) entries.set(key, entryJSON(e));
  return JSONValue::object({{"entries", JSONValue::object(std::move(entries))}});
}

CourseLog CourseLog::read(const JSONValue& json) {
  const JSONObject* o = json.asObject();
  if (!o) throw MapDecodeError("", "expected an object");
  const JSONValue* entries = o->find("entries");
  if (!entries || !entries->asObject()) throw MapDecodeError("entries", "is missing");
  CourseLog log;
  for (const auto& m : entries->asObject()->members())
    log.entries_.insert_or_assign(m.key, readEntry(m.value));
  return log;
}

}  // namespace tavik
