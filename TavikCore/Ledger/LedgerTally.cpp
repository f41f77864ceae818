#include "TavikCore/Ledger/LedgerTally.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikCore/Ledger/LedgerMerkle.h"
#include "TavikFoundation/Text/Unicode.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {
namespace {

constexpr double maxCutOff = 1e15;

std::uint64_t cutOffMs(double cutOff) {
  if (!std::isfinite(cutOff)) return 0;
  return static_cast<std::uint64_t>(std::clamp(cutOff, 0.0, maxCutOff) * 1000);
}

std::int64_t wholeSeconds(double cutOff) {
  if (!std::isfinite(cutOff)) return 0;
  return static_cast<std::int64_t>(std::floor(std::clamp(cutOff, -maxCutOff, maxCutOff)));
}

// The course, map and rider tallies of the counted records, sorted by subject.
std::vector<TallyMsg> talliesOf(const std::vector<LedgerRecord>& counted, const LedgerTally::People& people,
                                std::int64_t day, double cutOff, std::int64_t issued,
                                const LedgerTally::Authors& authors, int workBits) {
  LedgerTally::Courses courses(day, people);
  LedgerTally::RatingsByMap ratings;
  std::vector<LedgerTally::ResultPair> results;
  for (const LedgerRecord& r : counted) {
    switch (static_cast<GameTopic>(r.topic)) {
      case GameTopic::result:
        if (auto m = JSONWire::decode<ResultMsg>(r.body)) results.emplace_back(r, std::move(*m));
        break;
      case GameTopic::rating:
        if (auto m = JSONWire::decode<RatingMsg>(r.body))
          ratings[m->map].push_back({r.writer, r.signedAt(), *m, r.raw});
        break;
      case GameTopic::ridden:
        if (auto m = JSONWire::decode<RiddenMsg>(r.body)) courses.add(*m, r.writer);
        break;
      default:
        break;
    }
  }
  std::vector<TallyMsg> tallies;
  for (auto& t : courses.courseTallies(issued)) tallies.push_back({std::move(t)});
  for (auto& t : LedgerTally::mapTallies(courses, ratings, authors, people, cutOff, workBits, issued))
    tallies.push_back({std::move(t)});
  for (auto& t : LedgerTally::riderTallies(results, people, issued)) tallies.push_back({std::move(t)});

  std::vector<std::pair<std::string, std::size_t>> order;
  order.reserve(tallies.size());
  for (std::size_t i = 0; i < tallies.size(); ++i)
    order.emplace_back(unicode::nfc(tallies[i].subject().description()), i);
  std::sort(order.begin(), order.end());
  std::vector<TallyMsg> sorted;
  sorted.reserve(tallies.size());
  for (const auto& [subject, i] : order) sorted.push_back(std::move(tallies[i]));
  return sorted;
}

}  // namespace

LedgerTally::Result LedgerTally::tally(const std::vector<Bytes>& records, const RatingWitness& witness,
                                       std::int64_t day, std::optional<double> through,
                                       const Authors& authors, bool checkSignatures, int ratingWorkBits) {
  const double cutOff = through ? *through : LedgerDay::start(saturatingAdd(day, 1));
  const std::uint64_t limit = cutOffMs(cutOff);
  std::vector<LedgerRecord> retained;
  for (const Bytes& raw : records) {
    auto r = LedgerRecord::open(raw, checkSignatures, ratingWorkBits);
    if (r && r->time <= limit && r->topic != GameTopics::raw(GameTopic::tally))
      retained.push_back(std::move(*r));
  }
  const std::vector<LedgerRecord> counted = LedgerRecord::newestBySlot(std::move(retained));

  Result out;
  out.day = day;
  out.issued = wholeSeconds(cutOff);
  const People people{witness, cutOff};
  out.tallies = talliesOf(counted, people, day, cutOff, out.issued, authors, ratingWorkBits);
  std::vector<Bytes> leaves;
  leaves.reserve(counted.size());
  out.counted.reserve(counted.size());
  for (const LedgerRecord& r : counted) {
    out.counted.push_back(r.id);
    leaves.push_back(r.entry());
  }
  out.root = LedgerMerkle::root(leaves);
  std::vector<Bytes> bodies;
  bodies.reserve(out.tallies.size());
  for (const TallyMsg& t : out.tallies) bodies.push_back(JSONWire::encode(t));
  out.totals = LedgerMerkle::root(bodies);
  return out;
}

DayTally LedgerTally::Result::dayTally(const std::optional<Bytes>& prev) const {
  DayTally t;
  t.day = day;
  if (prev) t.prev = hex(*prev);
  t.root = hex(root);
  t.records = static_cast<std::int64_t>(counted.size());
  t.totals = hex(totals);
  t.tallies = static_cast<std::int64_t>(tallies.size());
  t.issued = issued;
  return t;
}

AttestTally LedgerTally::Result::attest(const DayTally& other, ByteView id, ByteView signer) const {
  AttestTally a;
  a.day = day;
  a.signer = riderKey(signer);
  a.of = hex(id);
  a.root = hex(root);
  a.records = static_cast<std::int64_t>(counted.size());
  a.totals = hex(totals);
  a.issued = issued;
  a.agrees =
      other.day == day && other.root == a.root && other.records == a.records && other.totals == a.totals;
  return a;
}

}  // namespace tavik
