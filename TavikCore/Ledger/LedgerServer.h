#pragma once
// The tally service of a node whose key the tally trust holds. Once a day is
// over (plus a margin) it tallies the day from the ledger in the node's
// archive, signs and records the tallies, attests the other trusted servers'
// days, keeps its daily counts in "tally-counts.json" and surveys the ledger
// to learn which trusted servers agree with its newest day. Runs happen one
// at a time on the server's own queue; the host ticks it and feeds it the
// node's archive events.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Community/RatingWitness.h"
#include "TavikCore/Ledger/LedgerNode.h"
#include "TavikCore/Ledger/LedgerSurvey.h"
#include "TavikCore/Ledger/TallyDuty.h"
#include "TavikCore/Ledger/TallyKeys.h"
#include "TavikCore/Peer/NetEvent.h"
#include "TavikFoundation/Runtime/SerialQueue.h"
#include "TavikNet/Archive/ArchiveStatus.h"

namespace tavik {

class LedgerServer {
 public:
  static constexpr double lookEvery = 1800;
  static constexpr double surveyEvery = 120;
  static constexpr double othersSpacing = 60;
  static constexpr std::int64_t keepDays = 30;
  static constexpr const char* countsFile = "tally-counts.json";
  static constexpr const char* queueLabel = "tavik.ledger.tally";

  struct Status {
    bool trusted = false;
    bool working = false;
    bool settling = false;
    std::optional<std::int64_t> lastDay;
    std::optional<double> lastRun;
    std::int64_t lastTallies = 0;
    std::int64_t lastRecords = 0;
    std::vector<std::string> agreedBy;
    std::vector<std::string> disagreedBy;
    std::int64_t attested = 0;
    std::int64_t agreed = 0;
    std::optional<std::string> problem;
    friend bool operator==(const Status&, const Status&) = default;
  };

  using Witness = std::function<RatingWitness()>;
  using Authors = std::function<LedgerTally::Authors()>;
  using Clock = std::function<double()>;

  LedgerServer(std::shared_ptr<LedgerNode> node, TallyKeys keys, std::optional<std::filesystem::path> folder,
               Witness witness, Authors authors, int ratingWorkBits, double settle, Clock clock);
  ~LedgerServer();
  LedgerServer(const LedgerServer&) = delete;
  LedgerServer& operator=(const LedgerServer&) = delete;

  Status status() const;
  std::optional<LedgerSurvey> survey() const;
  // Notes another writer's tally reaching the archive; every other event is
  // passed over.
  void take(const NetEvent& event);
  void take(const ArchiveEvent& event);
  // Starts a look or a survey when one is due; returns at once.
  void tick();
  // Runs at once as of `at` and returns when the run's survey is stored.
  // Refused (false) on the node's queue or the server's own queue, whose
  // work the run needs: waiting there would never end.
  bool runNow(double at);
  // Waits until no run is under way; refused (false) on the same threads.
  bool waitUntilIdle();

 private:
  struct State {
    Status status;
    std::optional<LedgerSurvey> survey;
    std::map<std::int64_t, TallyDuty::Count> counts;
    double lastLook = -std::numeric_limits<double>::infinity();
    double lastSurvey = -std::numeric_limits<double>::infinity();
    bool othersArrived = false;
    std::optional<std::int64_t> dueDone;
  };
  // Lets node callbacks that arrive after the server is gone do nothing.
  struct Alive {
    std::mutex lock;
    bool open = true;
  };
  using Done = std::function<void()>;

  bool mayWait() const;
  void noteArchived(const GossipItem& item, const Bytes& writer);
  void fetchThenRun(double now, bool look, std::int64_t due, Done done);
  void run(std::vector<Bytes> records, double now, bool look, std::int64_t due, Done done);
  void surveyAndFinish(const std::vector<Bytes>& records, const TallyTrust& trust, Done done);
  void finish(Done& done);
  void loadCounts();
  void saveCounts();

  const std::shared_ptr<LedgerNode> node_;
  const TallyKeys keys_;
  const std::optional<std::filesystem::path> folder_;
  const Witness witness_;
  const Authors authors_;
  const Clock clock_;
  const int ratingWorkBits_;
  const double settle_;
  const double startedAt_;
  mutable std::mutex lock_;
  std::condition_variable idle_;
  State state_;
  std::shared_ptr<Alive> alive_ = std::make_shared<Alive>();
  // Last, so it is destroyed first: it finishes its runs while the rest lives.
  SerialQueue work_{queueLabel};
};

}  // namespace tavik
