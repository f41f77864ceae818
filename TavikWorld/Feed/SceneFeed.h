#pragma once
// The contract between whatever owns a ride and the 3-D scene that draws it.
// The scene calls its feed only on the main thread and copies what its render
// thread needs; everything crossing is a plain value copied on each call.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Courses/Course.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Settings/AppSettings.h"
#include "TavikCore/SoloRides/WorkoutGantry.h"
#include "TavikCore/Theme/MapTheme.h"
#include "TavikWorld/Feed/RiderLook.h"
#include "TavikWorld/Feed/RouteDressing.h"

namespace tavik {

// One rider at one instant. Distances in metres, speeds in m/s.
struct RiderFrame {
  // A computer rider whose branch just left the course: drawn on the main
  // line, facing back toward the junction, until it reaches `junction`.
  struct WrongWay {
    double junction = 0;
    double baseJunction = 0;
  };

  double distance = 0;
  double speed = 0;
  double cadence = 0;  // 0: the scene makes one up
  bool drafting = false;
  std::optional<WrongWay> wrongWay;
  std::optional<std::int64_t> line;  // set: placed at (line, s) on the route map
  double s = 0;
  std::optional<float> lane;  // metres right of the road's centre
  bool visible = true;
  bool footDown = false;
  std::optional<std::uint32_t> reserve;
  std::int64_t who = 0;
};

// What one tick of the owner hands the scene.
struct SceneFrames {
  Course course;
  RiderFrame you;
  std::vector<RiderFrame> others;  // element i belongs to rider slot i
  double tickUptime = 0;           // seconds on the monotonic clock
  bool running = false;
};

struct SceneRiderSpec {
  RiderLook look;
  std::optional<RiderTag> tag;
};

struct SceneSlotUpdate {
  std::int64_t slot = 0;
  RiderLook look;
  std::optional<RiderTag> tag;
};

// The live text of the roadside video boards.
struct ScreenLive {
  std::string name;
  std::int64_t watts = 0;
  std::optional<std::int64_t> place;
  std::int64_t field = 0;
  double elapsed = 0;
  friend bool operator==(const ScreenLive&, const ScreenLive&) = default;
};

// Where the workout gantry stands: by course distance, or on a lap's line.
struct SceneGantry {
  WorkoutGantry::Kind kind = WorkoutGantry::Kind::tough;
  double mark = 0;
  double distance = 0;
  std::optional<std::int64_t> line;
  double s = 0;

  SceneGantry(WorkoutGantry::Kind k, double m, double d) : kind(k), mark(m), distance(d) {}
  SceneGantry(WorkoutGantry::Kind k, double m, std::int64_t l, double along)
      : kind(k), mark(m), line(l), s(along) {}
  friend bool operator==(const SceneGantry&, const SceneGantry&) = default;
};

// The time of day to show, as a minute of the 75-minute day.
struct DayClock {
  double minute = 0;
  bool shared = false;
  friend bool operator==(const DayClock&, const DayClock&) = default;
};

// Implemented by a ride's owner; the scene holds one for its whole life and
// writes `crowdLevel` back into it.
class SceneFeed {
 public:
  virtual ~SceneFeed() = default;

  virtual AppSettings settings() const = 0;
  virtual Kit kit() const = 0;
  virtual double crowdLevel() const = 0;
  virtual void setCrowdLevel(double level) = 0;
  virtual std::vector<SceneRiderSpec> sceneRiders() const = 0;
  virtual SceneFrames sceneFrames() = 0;
  // Slot -1 is the player; none means the rider's own kit.
  virtual std::optional<JerseyPattern> sceneJersey(std::int64_t slot) = 0;
  // Drains the queue of updates since the last call.
  virtual std::vector<SceneSlotUpdate> sceneSlotUpdates() = 0;
  virtual std::optional<DayClock> dayClock() const = 0;
  virtual RiderLook youLook() const = 0;

  virtual std::optional<ScreenLive> sceneLive() { return std::nullopt; }
  virtual void sceneMusic(std::optional<MapTheme::Music>) {}
  virtual std::optional<RouteDressing::Race> sceneRace() const { return std::nullopt; }
  virtual void sceneWorldBuilt() {}
  virtual bool sceneMarksStages() const { return false; }
  virtual std::optional<SceneGantry> sceneGantry() { return std::nullopt; }
};

}  // namespace tavik
