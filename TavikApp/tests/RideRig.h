#pragma once
// A ride's world for tests: one fake clock under the main queue, the trainer
// hub (its demo trainer or samples fed by hand) and the user defaults in a
// file of their own. Nothing sleeps; time moves when a test moves it.
#include <filesystem>
#include <memory>
#include <random>

#include "TavikApp/RideEngine/MainQueueScheduler.h"
#include "TavikApp/RideEngine/RideEngine.h"
#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/ManualLoop.h"
#include "TavikTrainers/Hub/TrainerHub.h"
#include "TavikTrainers/Platform/KeyValueStore.h"

namespace tavik::testing {

inline std::filesystem::path freshDefaultsFile() {
  static std::mt19937_64 random{std::random_device{}()};
  auto folder = std::filesystem::temp_directory_path() / ("tavik-ride-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  return folder / "defaults.json";
}

struct RideRig {
  FakeClock clock;
  ManualLoop loop{clock};
  MainQueueScheduler scheduler{loop};
  MemoryKeyValueStore trainerDefaults;
  std::filesystem::path defaultsFile = freshDefaultsFile();
  UserDefaults defaults{defaultsFile};
  std::unique_ptr<TrainerHub> hub;
  double uptime = 100;  // the engine's uptime when a test drives ticks by hand
  bool handUptime = false;
  RideEngine::Launch launch;
  RideSounds* sounds = nullptr;

  RideRig() {
    TrainerHub::Environment environment;
    environment.ble.scheduler = &scheduler;
    environment.ble.defaults = &trainerDefaults;
    environment.ble.timeOfDay = [] { return std::string("12:00:00"); };
    environment.dc.scheduler = &scheduler;
    environment.dc.defaults = &trainerDefaults;
    environment.shifters.scheduler = &scheduler;
    environment.shifters.defaults = &trainerDefaults;
    environment.scheduler = &scheduler;
    environment.defaults = &trainerDefaults;
    hub = std::make_unique<TrainerHub>(environment);
  }
  ~RideRig() { std::filesystem::remove_all(defaultsFile.parent_path()); }

  RideEngine::Environment environment(std::uint64_t seed = 42) {
    RideEngine::Environment e;
    e.queue = &loop;
    if (handUptime) e.uptime = [this] { return uptime; };
    e.defaults = &defaults;
    e.seed = seed;
    e.launch = launch;
    e.sounds = sounds;
    return e;
  }

  // A trainer sample as a connected trainer would send it.
  void sample(double power, double cadence) { hub->ble().onBikeData(BikeData{power, cadence}); }
  void advance(double seconds) { loop.advance(tavik::seconds(seconds)); }
};

// A solo course on a shipped map, made by the course generator.
inline Course soloCourse(SoloPlan plan, const std::string& mapID, double ftp = 250, double mass = 84) {
  CourseRequest request;
  request.mapID = mapID;
  request.isLap = true;
  request.solo = plan;
  return CourseGenerator::makeSolo(request, plan, ftp, mass);
}

inline SoloPlan racePlan(RaceFormat format = RaceFormat::road, std::int64_t laps = 1) {
  SoloPlan plan;
  plan.mode = SoloMode::race;
  plan.raceFormat = format;
  plan.raceLaps = laps;
  return plan;
}

inline std::vector<BotProfile> opponents(std::size_t n) {
  const auto& roster = BotProfile::roster();
  std::vector<BotProfile> bots;
  for (std::size_t i = 0; i < n; ++i) {
    BotProfile p = roster[i % roster.size()];
    if (i >= roster.size()) p.id += "-" + std::to_string(i);
    bots.push_back(p);
  }
  return bots;
}

inline std::unique_ptr<RideEngine> makeRide(RideRig& rig, Course course, std::vector<BotProfile> bots = {},
                                            RiderProfile profile = {}, AppSettings settings = {},
                                            std::map<std::string, double> priorSegments = {}) {
  return std::make_unique<RideEngine>(std::move(course), profile, settings, Difficulty::matched,
                                      std::move(bots), *rig.hub, std::nullopt, Kit{},
                                      std::map<std::string, double>{}, std::map<std::int64_t, double>{},
                                      std::move(priorSegments), rig.environment());
}

}  // namespace tavik::testing
