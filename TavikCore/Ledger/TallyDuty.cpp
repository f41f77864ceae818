#include "TavikCore/Ledger/TallyDuty.h"

#include <algorithm>
#include <set>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikNet/Gossip/GossipStore.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

// The day tallies and attestations of the ledger. Their signatures are
// always checked, whatever the count does: these records steer the duty, and
// a forged own day tally for a later day would stop this server's tallies.
std::vector<TallyRecord> tallyRecords(const std::vector<Bytes>& records) {
  std::vector<TallyRecord> out;
  for (const Bytes& raw : records) {
    auto opened = GossipItem::peek(raw);
    if (!opened || opened->item.topic != GameTopics::raw(GameTopic::tally)) continue;
    auto msg = TallyMsg::from(opened->item.body);
    if (!msg || !(msg->as<DayTally>() || msg->as<AttestTally>())) continue;
    if (!GossipItem::open(raw)) continue;
    out.push_back({std::move(opened->writer), opened->time, std::move(*msg), raw});
  }
  return out;
}

}  // namespace

TallyDuty::Count::Count(const LedgerTally::Result& r)
    : day(r.day),
      root(hex(r.root)),
      records(static_cast<std::int64_t>(r.counted.size())),
      totals(hex(r.totals)),
      issued(r.issued) {}

AttestTally TallyDuty::Count::attest(const DayTally& theirs, ByteView id, ByteView signer) const {
  AttestTally a;
  a.day = day;
  a.signer = hex(signer).substr(0, 16);
  a.of = hex(id);
  a.agrees = theirs.day == day && theirs.root == root && theirs.records == records && theirs.totals == totals;
  a.root = root;
  a.records = records;
  a.totals = totals;
  a.issued = issued;
  return a;
}

JSONValue TallyDuty::Count::json() const {
  return JSONWire::Writer()
      .whole("day", day)
      .text("root", root)
      .whole("records", records)
      .text("totals", totals)
      .whole("issued", issued)
      .done();
}

TallyDuty::Count TallyDuty::Count::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  return {r.whole("day"), r.text("root"), r.whole("records"), r.text("totals"), r.whole("issued")};
}

std::int64_t TallyDuty::dueDay(double at) {
  const std::int64_t today = LedgerDay::of(at);
  const bool past = at - LedgerDay::start(today) >= after;
  return saturatingAdd(today, past ? -1 : -2);
}

TallyDuty::Work TallyDuty::work(const std::vector<Bytes>& records, const Bytes& me, const TallyTrust& trust,
                                double now, const RatingWitness& witness, const LedgerTally::Authors& authors,
                                const std::map<std::int64_t, Count>& counts, std::optional<std::int64_t> day,
                                bool checkSignatures, int ratingWorkBits) {
  Work work;
  if (!trust.trusts(me)) return work;
  const std::vector<TallyRecord> held = tallyRecords(records);

  // This server's own records: what it attested, and its latest day tally of each day.
  std::set<std::string> attestedIDs;
  std::map<std::int64_t, const TallyRecord*> ownDays;
  for (const TallyRecord& r : held) {
    if (r.writer != me) continue;
    if (const AttestTally* a = r.msg.as<AttestTally>()) attestedIDs.insert(a->of);
    if (const DayTally* t = r.msg.as<DayTally>()) {
      const TallyRecord*& latest = ownDays[t->day];
      if (!latest || r.time > latest->time) latest = &r;
    }
  }

  const std::int64_t target = day ? *day : dueDay(now);
  std::map<std::int64_t, Count> known = counts;
  auto tallyDay = [&](std::int64_t d) {
    LedgerTally::Result result =
        LedgerTally::tally(records, witness, d, std::nullopt, authors, checkSignatures, ratingWorkBits);
    known[d] = work.counts[d] = Count(result);
    return result;
  };

  // The chain never goes back: no tally for a day at or before one already sealed.
  if (ownDays.lower_bound(target) == ownDays.end()) {
    LedgerTally::Result result = tallyDay(target);
    std::optional<Bytes> prev;
    if (!ownDays.empty()) prev = ownDays.rbegin()->second->id();
    work.records.push_back({result.dayTally(prev)});
    for (const TallyMsg& t : result.tallies) work.records.push_back(t);
    work.tallied = std::move(result);
  }

  // The newest day tally of each other trusted server and day in the window,
  // not attested yet, by day and then writer.
  std::map<std::pair<std::int64_t, std::string>, const TallyRecord*> due;
  for (const TallyRecord& r : held) {
    const DayTally* t = r.msg.as<DayTally>();
    if (!t || r.writer == me || !trust.trusts(r.writer)) continue;
    if (t->day <= saturatingAdd(target, -attestWithin) || t->day > target) continue;
    if (attestedIDs.contains(hex(r.id()))) continue;
    const TallyRecord*& latest = due[{t->day, hex(r.writer)}];
    if (!latest || r.time > latest->time) latest = &r;
  }
  for (const auto& [key, r] : due) {
    const DayTally& theirs = *r->msg.as<DayTally>();
    auto count = known.find(theirs.day);
    if (count == known.end()) {
      tallyDay(theirs.day);
      count = known.find(theirs.day);
    }
    const AttestTally a = count->second.attest(theirs, r->id(), r->writer);
    work.records.push_back({a});
    work.attested.push_back({r->writer, theirs.day, a.agrees});
  }
  return work;
}

}  // namespace tavik
