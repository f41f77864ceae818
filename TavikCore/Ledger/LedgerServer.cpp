#include "TavikCore/Ledger/LedgerServer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <semaphore>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikFoundation/Files/AtomicFile.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikWire/Messages/GameTopic.h"
#include "TavikWire/Messages/JSONWire.h"

namespace tavik {

LedgerServer::LedgerServer(std::shared_ptr<LedgerNode> node, TallyKeys keys,
                           std::optional<std::filesystem::path> folder, Witness witness, Authors authors,
                           int ratingWorkBits, double settle, Clock clock)
    : node_(std::move(node)),
      keys_(std::move(keys)),
      folder_(std::move(folder)),
      witness_(std::move(witness)),
      authors_(std::move(authors)),
      clock_(std::move(clock)),
      ratingWorkBits_(ratingWorkBits),
      settle_(settle),
      startedAt_(clock_()) {
  loadCounts();
}

LedgerServer::~LedgerServer() {
  std::lock_guard guard(alive_->lock);
  alive_->open = false;
}

LedgerServer::Status LedgerServer::status() const {
  std::lock_guard guard(lock_);
  return state_.status;
}

std::optional<LedgerSurvey> LedgerServer::survey() const {
  std::lock_guard guard(lock_);
  return state_.survey;
}

void LedgerServer::take(const NetEvent& event) {
  if (const auto* archived = event.as<NetEvent::Archived>()) noteArchived(archived->item, archived->writer);
}

void LedgerServer::take(const ArchiveEvent& event) {
  if (event.kind == ArchiveEvent::Kind::archived && event.item) noteArchived(*event.item, event.writer);
}

void LedgerServer::noteArchived(const GossipItem& item, const Bytes& writer) {
  if (item.topic != GameTopics::raw(GameTopic::tally) || writer == node_->publicKey()) return;
  std::lock_guard guard(lock_);
  state_.othersArrived = true;
}

void LedgerServer::tick() {
  const double now = clock_();
  const bool trusted = keys_.trusts(node_->publicKey());
  const std::int64_t due = TallyDuty::dueDay(now);
  bool look = false, survey = false;
  {
    std::lock_guard guard(lock_);
    State& s = state_;
    s.status.trusted = trusted;
    const bool surveyDue = now - s.lastSurvey >= surveyEvery;
    if (!trusted) {
      s.status.settling = false;
      survey = !s.status.working && surveyDue;
    } else {
      s.status.settling = now - startedAt_ < settle_;
      if (s.status.working) {
      } else if (s.status.settling) {
        survey = surveyDue;
      } else if (!s.dueDone || *s.dueDone != due || (s.othersArrived && now - s.lastLook >= othersSpacing)) {
        look = true;
      } else if (now - s.lastLook >= lookEvery) {
        look = true;
      } else {
        survey = surveyDue;
      }
    }
    if (look) {
      s.othersArrived = false;
      s.lastLook = now;
    }
    if (look || survey) {
      s.status.working = true;
      s.lastSurvey = now;
    }
  }
  if (look || survey) fetchThenRun(now, look, due, [] {});
}

bool LedgerServer::mayWait() const {
  return !node_->onNodeQueue() && !work_.isCurrent();
}

bool LedgerServer::runNow(double at) {
  if (!mayWait()) return false;
  {
    std::lock_guard guard(lock_);
    state_.status.working = true;
  }
  std::binary_semaphore finished(0);
  node_->archivedRecords([this, alive = alive_, at, &finished](std::vector<Bytes> records) {
    std::lock_guard guard(alive->lock);
    if (!alive->open) return;
    work_.async([this, records = std::move(records), at, &finished]() mutable {
      const bool trusted = keys_.trusts(node_->publicKey());
      run(std::move(records), at, trusted, TallyDuty::dueDay(at), [&finished] { finished.release(); });
    });
  });
  finished.acquire();
  return true;
}

bool LedgerServer::waitUntilIdle() {
  if (!mayWait()) return false;
  std::unique_lock guard(lock_);
  idle_.wait(guard, [this] { return !state_.status.working; });
  return true;
}

void LedgerServer::fetchThenRun(double now, bool look, std::int64_t due, Done done) {
  node_->archivedRecords(
      [this, alive = alive_, now, look, due, done = std::move(done)](std::vector<Bytes> records) {
        std::lock_guard guard(alive->lock);
        if (!alive->open) return;
        work_.async([this, records = std::move(records), now, look, due, done]() mutable {
          run(std::move(records), now, look, due, std::move(done));
        });
      });
}

void LedgerServer::run(std::vector<Bytes> records, double now, bool look, std::int64_t due, Done done) {
  const Bytes& me = node_->publicKey();
  const TallyTrust trust = keys_.trust();
  if (!look) return surveyAndFinish(records, trust, std::move(done));

  std::map<std::int64_t, TallyDuty::Count> counts;
  {
    std::lock_guard guard(lock_);
    counts = state_.counts;
  }
  const TallyDuty::Work work = TallyDuty::work(records, me, trust, now, witness_(), authors_(), counts,
                                               std::nullopt, false, ratingWorkBits_);
  std::int64_t refused = 0;
  for (const TallyMsg& msg : work.records) {
    GossipItem item;
    item.topic = GameTopics::raw(GameTopic::tally);
    item.body = JSONWire::encode(msg);
    if (!node_->record(item)) ++refused;
  }
  {
    std::lock_guard guard(lock_);
    State& s = state_;
    for (const auto& [day, count] : work.counts) s.counts[day] = count;
    std::erase_if(s.counts,
                  [due](const auto& entry) { return entry.first <= saturatingAdd(due, -keepDays); });
    s.dueDone = due;
    if (work.tallied) {
      s.status.lastDay = work.tallied->day;
      s.status.lastRun = now;
      s.status.lastTallies = static_cast<std::int64_t>(work.tallied->tallies.size());
      s.status.lastRecords = static_cast<std::int64_t>(work.tallied->counted.size());
    }
    s.status.attested = saturatingAdd(s.status.attested, static_cast<std::int64_t>(work.attested.size()));
    const auto agreeing = std::count_if(work.attested.begin(), work.attested.end(),
                                        [](const TallyDuty::Attested& a) { return a.agrees; });
    s.status.agreed = saturatingAdd(s.status.agreed, static_cast<std::int64_t>(agreeing));
    s.status.problem.reset();
    if (refused > 0)
      s.status.problem = std::to_string(refused) + " of " + std::to_string(work.records.size()) +
                         " records couldn't be signed";
  }
  if (!work.counts.empty()) saveCounts();
  if (static_cast<std::size_t>(refused) == work.records.size())
    return surveyAndFinish(records, trust, std::move(done));
  // Survey the ledger with the records just made in it.
  node_->archivedRecords([this, alive = alive_, trust, done = std::move(done)](std::vector<Bytes> fresh) {
    std::lock_guard guard(alive->lock);
    if (!alive->open) return;
    work_.async([this, fresh = std::move(fresh), trust, done]() mutable {
      surveyAndFinish(fresh, trust, std::move(done));
    });
  });
}

void LedgerServer::surveyAndFinish(const std::vector<Bytes>& records, const TallyTrust& trust, Done done) {
  LedgerSurvey survey(records, trust, false);
  const Bytes& me = node_->publicKey();
  const TallyRecord* newest = nullptr;
  for (const TallyRecord& r : survey.days)
    if (r.writer == me &&
        (!newest || LedgerSurvey::messageDay(r.msg) > LedgerSurvey::messageDay(newest->msg)))
      newest = &r;
  std::vector<std::string> agreed, disagreed;
  if (newest) {
    for (const auto& a : survey.attestations(*newest)) {
      if (!trust.holds(a.record.writer)) continue;
      (a.attest.agrees ? agreed : disagreed).push_back(Identity::shortID(a.record.writer));
    }
    std::sort(agreed.begin(), agreed.end());
    std::sort(disagreed.begin(), disagreed.end());
  }
  std::optional<std::int64_t> newestDay;
  if (newest) newestDay = LedgerSurvey::messageDay(newest->msg);
  {
    std::lock_guard guard(lock_);
    State& s = state_;
    s.survey = std::move(survey);
    s.status.trusted = trust.holds(me);
    if (newestDay) {
      s.status.lastDay = s.status.lastDay ? std::max(*s.status.lastDay, *newestDay) : *newestDay;
      s.status.agreedBy = std::move(agreed);
      s.status.disagreedBy = std::move(disagreed);
    }
  }
  finish(done);
}

void LedgerServer::finish(Done& done) {
  {
    std::lock_guard guard(lock_);
    state_.status.working = false;
  }
  idle_.notify_all();
  done();
}

void LedgerServer::loadCounts() {
  if (!folder_) return;
  std::ifstream in(*folder_ / countsFile, std::ios::binary);
  if (!in) return;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    const JSONValue json = JSONValue::parse(text);
    for (const JSONValue& v : JSONValue::array(json, "counts")) {
      const TallyDuty::Count count = TallyDuty::Count::read(v);
      state_.counts.try_emplace(count.day, count);  // the first of a day wins
    }
  } catch (const std::exception&) {
    state_.counts.clear();
  }
}

void LedgerServer::saveCounts() {
  if (!folder_) return;
  JSONArray list;
  {
    std::lock_guard guard(lock_);
    for (const auto& [day, count] : state_.counts) list.push_back(count.json());
  }
  std::error_code ignored;
  std::filesystem::create_directories(*folder_, ignored);
  try {
    AtomicFile::write(*folder_ / countsFile,
                      JSONValue::array(std::move(list)).canonicalDataEscapingSlashes());
  } catch (const std::exception&) {
    // The counts stay in memory; the next save tries again.
  }
}

}  // namespace tavik
