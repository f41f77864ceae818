#include "TavikCore/Ledger/TallyDuty.h"

#include <algorithm>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikNet/Gossip/GossipStore.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

// A day or attest tally of the ledger with its record's writer, time and id.
struct Held {
  Bytes writer;
  std::uint64_t time = 0;
  Bytes id;
  TallyMsg msg;
};

std::vector<Held> heldTallies(const std::vector<Bytes>& records, bool verify) {
  std::vector<Held> out;
  for (const Bytes& raw : records) {
    auto opened = GossipItem::peek(raw);
    if (!opened || opened->item.topic != GameTopics::raw(GameTopic::tally)) continue;
    auto msg = TallyMsg::from(opened->item.body);
    if (!msg || !(msg->as<DayTally>() || msg->as<AttestTally>())) continue;
    if (verify && !GossipItem::open(raw)) continue;
    out.push_back({std::move(opened->writer), opened->time, GossipStore::id(raw), std::move(*msg)});
  }
  return out;
}

AttestTally attestation(const Held& record, const DayTally& theirs, const TallyDuty::Count& mine) {
  AttestTally a;
  a.day = mine.day;
  a.signer = LedgerTally::riderKey(record.writer);
  a.of = hex(record.id);
  a.root = mine.root;
  a.records = mine.records;
  a.totals = mine.totals;
  a.issued = mine.issued;
  a.agrees = theirs.day == mine.day && theirs.root == mine.root && theirs.records == mine.records &&
             theirs.totals == mine.totals;
  return a;
}

}  // namespace

TallyDuty::Count::Count(const LedgerTally::Result& r)
    : day(r.day),
      root(hex(r.root)),
      records(static_cast<std::int64_t>(r.counted.size())),
      totals(hex(r.totals)),
      issued(r.issued) {}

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
  if (!trust.holds(me)) return work;
  const std::int64_t due = day ? *day : dueDay(now);
  const std::vector<Held> held = heldTallies(records, checkSignatures);

  // This server's own day records: is the day done, and which one came before it?
  bool done = false;
  const Held* prev = nullptr;
  for (const Held& h : held) {
    const DayTally* t = h.msg.as<DayTally>();
    if (!t || h.writer != me) continue;
    if (t->day == due) done = true;
    if (t->day < due) {
      const DayTally* p = prev ? prev->msg.as<DayTally>() : nullptr;
      if (!p || t->day > p->day || (t->day == p->day && h.time > prev->time)) prev = &h;
    }
  }
  auto tallyDay = [&](std::int64_t d) {
    LedgerTally::Result result =
        LedgerTally::tally(records, witness, d, std::nullopt, authors, checkSignatures, ratingWorkBits);
    work.counts[d] = Count(result);
    return result;
  };
  if (!done) {
    LedgerTally::Result result = tallyDay(due);
    work.records.push_back({result.dayTally(prev ? std::optional<Bytes>(prev->id) : std::nullopt)});
    for (const TallyMsg& t : result.tallies) work.records.push_back(t);
    work.tallied = std::move(result);
  }

  for (const Held& h : held) {
    const DayTally* theirs = h.msg.as<DayTally>();
    if (!theirs || h.writer == me || !trust.holds(h.writer)) continue;
    if (theirs->day <= saturatingAdd(due, -attestWithin)) continue;
    const std::string of = hex(h.id);
    const bool already = std::any_of(held.begin(), held.end(), [&](const Held& a) {
      const AttestTally* t = a.msg.as<AttestTally>();
      return t && a.writer == me && t->of == of;
    });
    if (already) continue;
    const Count* mine = nullptr;
    if (auto c = work.counts.find(theirs->day); c != work.counts.end()) {
      mine = &c->second;
    } else if (auto k = counts.find(theirs->day); k != counts.end()) {
      mine = &k->second;
    } else {
      tallyDay(theirs->day);
      mine = &work.counts.at(theirs->day);
    }
    const AttestTally a = attestation(h, *theirs, *mine);
    work.records.push_back({a});
    work.attested.push_back({h.writer, theirs->day, a.agrees});
  }
  return work;
}

}  // namespace tavik
