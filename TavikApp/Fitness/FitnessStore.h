#pragma once
// One training analysis for every saved ride with samples, kept in
// "fitness-analyses.json", and the fitness questions answered from the ride
// history: training rides, the fitness model, a ride's stress, power curves,
// the threshold history, the rise to offer and a ride's new power bests.
// State on the main thread; samples files are analysed on a background
// queue in batches of ten, each batch's results applied on the main thread.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikApp/Progress/ProgressStore.h"
#include "TavikApp/RideHistory/RideRecord.h"
#include "TavikCore/Plans/FitnessModel.h"
#include "TavikCore/Plans/RideAnalysis.h"
#include "TavikCore/Racing/HeartTrace.h"
#include "TavikCore/Workouts/WorkoutAdvisor.h"
#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/MainQueue.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikFoundation/Runtime/SerialQueue.h"

namespace tavik {

class FitnessStore {
 public:
  static constexpr const char* fileName = "fitness-analyses.json";
  static constexpr const char* declinedKey = "tavik.ftpRiseDeclined";
  static constexpr std::size_t batchSize = 10;
  // Samples files larger than this are not read.
  static constexpr std::uintmax_t maxSamplesBytes = 64 * 1024 * 1024;

  // What the store needs of the ride history.
  class Rides {
   public:
    virtual ~Rides() = default;
    // The saved rides, in the history's order.
    virtual std::vector<RideRecord> rides() const = 0;
    // The ride's samples file when the history has one.
    virtual std::optional<std::filesystem::path> samplesFile(const UUID& ride) const = 0;
  };

  // A ride's traces, one value a second: power, and heart rate where read.
  struct Trace {
    std::vector<double> power;
    HeartTrace::Samples heart;
  };

  struct NewBest {
    std::int64_t duration = 0;
    double watts = 0;
    std::optional<double> previous;
    bool allTime = false;
    friend bool operator==(const NewBest&, const NewBest&) = default;
  };

  // `folder` none: "tavik" in the data folder. `background` runs the batches.
  FitnessStore(const Rides& history, ProgressStore& progress, std::optional<std::filesystem::path> folder,
               UserDefaults& defaults, MainQueue& main, SerialQueue& background);
  ~FitnessStore();
  FitnessStore(const FitnessStore&) = delete;
  FitnessStore& operator=(const FitnessStore&) = delete;

  Observable<std::map<std::string, RideAnalysis>> analyses;  // by ride UUID text
  Observable<bool> catchingUp{false};
  Observable<std::optional<double>> declinedRise;
  // The rider's profile; by default the saved one, else the default profile.
  std::function<RiderProfile()> profile;

  const std::filesystem::path& url() const { return url_; }

  void analyse(const RideRecord& record, const Trace& trace);
  void catchUp();
  void ftpChanged(double watts, FTPSource source, Date at);
  void decline(const FTPRise& rise);
  std::optional<FTPRise> rise(Date now) const;
  std::optional<RideAnalysis> analysis(const UUID& ride) const;
  static RideAnalysis analysis(const Trace& trace, double ftp, double maxHR);
  RideStress stress(const RideRecord& record) const;
  std::vector<TrainingRide> trainingRides() const;
  std::vector<RideBests> rideBests() const;
  FTPHistory ftpHistory() const;
  FitnessModel model(Date now, const Calendar& calendar) const;
  std::map<std::int64_t, PowerCurve::Point> curve(std::optional<double> days, Date now) const;
  std::vector<NewBest> newBests(const RideRecord& record, const std::map<std::int64_t, double>& bests) const;

  // The "p" and "hr" of a samples file (a JSON array of samples); none when
  // it can't be read or holds no sample.
  static std::optional<Trace> readTrace(const std::filesystem::path& file);

 private:
  struct Due {
    std::string id;
    std::filesystem::path file;
    double ftp = 0;
  };
  void runBatch(std::vector<Due> due, std::size_t from, double maxHR);
  void finishCatchUp();
  bool prune();
  void save() const;

  const Rides& history_;
  ProgressStore& progress_;
  UserDefaults& defaults_;
  MainQueue& main_;
  SerialQueue& background_;
  std::filesystem::path url_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavik
