#include "TavikCore/Ledger/LedgerSurvey.h"

#include <algorithm>
#include <set>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikCore/Ledger/LedgerTally.h"
#include "TavikNet/Gossip/GossipStore.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/LedgerWire.h"

namespace tavik {
namespace {

bool inDayOrder(const TallyRecord& a, const TallyRecord& b) {
  const std::int64_t da = LedgerSurvey::messageDay(a.msg);
  const std::int64_t db = LedgerSurvey::messageDay(b.msg);
  if (da != db) return da < db;
  return a.time < b.time;
}

std::string hexID(const TallyRecord& r) {
  return hex(GossipStore::id(r.raw));
}

std::optional<std::string> linkProblem(const TallyRecord* previous, const TallyRecord& record,
                                       const std::optional<std::string>& prev) {
  if (!previous) {
    if (!prev) return std::nullopt;
    return "names " + *prev + " as the day before, which isn't here";
  }
  const std::int64_t before = LedgerSurvey::messageDay(previous->msg);
  if (LedgerSurvey::messageDay(record.msg) == before) return "a second record for this day";
  if (!prev) return "names no previous day, but " + LedgerDay::name(before) + " came before";
  if (*prev == hexID(*previous)) return std::nullopt;
  return "names " + *prev + " as the day before, not " + LedgerDay::name(before) + "'s " + hexID(*previous);
}

// Of the trusted tallies of one kind, the one with the greatest issue time per key.
template <class Tally, class Key>
std::vector<Tally> newest(const TallyBook& book, Key key) {
  std::map<std::string, Tally> kept;
  for (const TallyRecord& r : book.records()) {
    const Tally* t = r.msg.as<Tally>();
    if (!t) continue;
    auto [at, fresh] = kept.try_emplace(key(*t), *t);
    if (!fresh && t->issued > at->second.issued) at->second = *t;
  }
  std::vector<Tally> out;
  for (auto& [k, t] : kept) out.push_back(std::move(t));
  return out;
}

}  // namespace

std::int64_t LedgerSurvey::messageDay(const TallyMsg& msg) {
  if (const auto* t = msg.as<DayTally>()) return t->day;
  if (const auto* t = msg.as<AttestTally>()) return t->day;
  return LedgerDay::of(static_cast<double>(msg.issued()) - 1);
}

LedgerSurvey::LedgerSurvey(const std::vector<Bytes>& raws, TallyTrust trust, bool verify)
    : trust_(std::move(trust)) {
  trusted.maxRecords = 1'000'000;
  std::set<Bytes> keys;
  for (const Bytes& raw : raws) {
    auto opened = GossipItem::peek(raw);
    if (!opened) continue;
    ++records;
    bytes = saturatingAdd(bytes, static_cast<std::int64_t>(raw.size()));
    ++byTopic[opened->item.topic];
    keys.insert(opened->writer);
    if (opened->item.topic != GameTopics::raw(GameTopic::tally)) continue;
    auto msg = TallyMsg::from(opened->item.body);
    if (!msg || msg->as<RiderTally>()) continue;
    if (verify && !GossipItem::open(raw)) {
      ++forged;
      continue;
    }
    TallyRecord record{opened->writer, opened->time, std::move(*msg), raw};
    if (record.msg.as<AttestTally>()) attests.push_back(record);
    if (record.msg.as<DayTally>()) days.push_back(record);
    if (trust_.holds(record.writer)) trusted.take(record);
  }
  writers = static_cast<std::int64_t>(keys.size());
  std::stable_sort(days.begin(), days.end(), inDayOrder);
}

std::vector<LedgerSurvey::Chain> LedgerSurvey::chains() const {
  std::map<Bytes, std::vector<const TallyRecord*>> byWriter;  // keys in byte order
  for (const TallyRecord& r : days) byWriter[r.writer].push_back(&r);
  std::vector<Chain> out;
  for (auto& [writer, list] : byWriter) {
    // `days` is in day order already, and the grouping keeps that order.
    Chain chain{writer, {}};
    const TallyRecord* previous = nullptr;
    for (const TallyRecord* r : list) {
      const DayTally& t = *r->msg.as<DayTally>();
      auto problem = linkProblem(previous, *r, t.prev);
      chain.links.push_back({t.day, GossipStore::id(r->raw), t.prev, !problem, problem});
      previous = r;
    }
    out.push_back(std::move(chain));
  }
  return out;
}

std::vector<LedgerSurvey::Attestation> LedgerSurvey::attestations(const TallyRecord& record) const {
  const std::string signer = LedgerTally::riderKey(record.writer);
  const std::string of = hexID(record);
  const std::int64_t day = messageDay(record.msg);
  std::vector<Attestation> out;
  for (const TallyRecord& a : attests) {
    if (a.writer == record.writer) continue;
    const AttestTally& t = *a.msg.as<AttestTally>();
    if (t.day == day && t.signer == signer && t.of == of) out.push_back({a, t});
  }
  return out;
}

bool LedgerSurvey::isChecked(const TallyRecord& record) const {
  const auto list = attestations(record);
  return std::any_of(list.begin(), list.end(),
                     [&](const Attestation& a) { return trust_.holds(a.record.writer) && a.attest.agrees; });
}

std::optional<TallyRecord> LedgerSurvey::latestDay() const {
  const TallyRecord* best = nullptr;
  for (const TallyRecord& r : days) {
    if (!trust_.holds(r.writer)) continue;
    if (!best) {
      best = &r;
      continue;
    }
    const std::int64_t d = messageDay(r.msg), bd = messageDay(best->msg);
    if (d > bd || (d == bd && r.time > best->time)) best = &r;
  }
  if (!best) return std::nullopt;
  return *best;
}

std::vector<CourseTally> LedgerSurvey::courses() const {
  auto out = newest<CourseTally>(trusted, [](const CourseTally& t) {
    return "course:" + LedgerWire::riddenKey(t.map, t.course, t.version);
  });
  std::sort(out.begin(), out.end(), [](const CourseTally& a, const CourseTally& b) {
    return std::tie(a.map, a.course, a.version) < std::tie(b.map, b.course, b.version);
  });
  return out;
}

std::vector<MapTally> LedgerSurvey::zaza() const {
  return newest<MapTally>(trusted, [](const MapTally& t) { return t.map; });
}

std::string LedgerSurvey::topicName(std::uint8_t topic) {
  static const char* names[] = {"crossing", "thumbs", "report", "hideList", "result",
                                "lap",      "start",  "rating", "ridden",   "tally"};
  if (topic >= 1 && topic <= 10) return names[topic - 1];
  return "topic " + std::to_string(topic);
}

}  // namespace tavik
