#pragma once
// The document the workout builder edits: a short list of blocks, each set
// with a few numbers, that builds into a workout.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Workouts/Workout.h"
#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikNet/Bytes/UUID.h"

namespace tavik {

struct WorkoutDraft {
  struct Block {
    enum class Kind { warmup, steady, intervals, sprints, ramp, freeRide, cooldown };
    enum class Target { ftp, watts, heart };

    UUID id = UUID::random();
    Kind kind = Kind::steady;
    double seconds = 300;
    double pct = 0.7;
    double fromPct = 0.6;
    std::int64_t reps = 4;
    double onSeconds = 240;
    double offSeconds = 180;
    double offPct = 0.5;
    std::int64_t cadence = 0;  // 0: none
    Target target = Target::ftp;
    std::int64_t watts = 200;
    std::int64_t fromWatts = 150;
    std::int64_t heartZone = 2;
    std::int64_t sets = 1;
    double setRestSeconds = 300;

    // A block of the kind with the values the builder starts it with.
    static Block make(Kind kind);

    double duration() const;
    double level(double ftp) const;
    double fromLevel(double ftp) const;
    // Switches the target kind, converting the level; a kind the block does
    // not offer changes nothing.
    void setTarget(Target target, double ftp);
    std::string levelText(double ftp) const;
    std::string summary(double ftp) const;

    static const std::vector<Target>& targets(Kind kind);
    static bool takesCadence(Kind kind);
    static double heartLevel(std::int64_t zone);

    JSONValue toJSON() const;
    static Block fromJSON(const JSONValue& json, const std::string& path = "");

    friend bool operator==(const Block&, const Block&) = default;
  };

  // Building stops adding steps past this many, whatever counts a synced
  // draft carries.
  static constexpr std::size_t mostSteps = 10'000;

  std::string name = "My workout";
  std::vector<Block> blocks{Block::make(Block::Kind::warmup), Block::make(Block::Kind::intervals),
                            Block::make(Block::Kind::cooldown)};

  double duration() const;
  Workout build(const std::string& id, double ftp) const;

  JSONValue toJSON() const;
  static WorkoutDraft fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const WorkoutDraft&, const WorkoutDraft&) = default;
};

std::string title(WorkoutDraft::Block::Kind kind);
std::string_view symbol(WorkoutDraft::Block::Kind kind);
std::string title(WorkoutDraft::Block::Target target);

template <>
struct EnumTraits<WorkoutDraft::Block::Kind> {
  using K = WorkoutDraft::Block::Kind;
  static constexpr std::string_view what = "block kind";
  static constexpr std::array<EnumCase<K>, 7> cases{{{K::warmup, "warmup"},
                                                     {K::steady, "steady"},
                                                     {K::intervals, "intervals"},
                                                     {K::sprints, "sprints"},
                                                     {K::ramp, "ramp"},
                                                     {K::freeRide, "freeRide"},
                                                     {K::cooldown, "cooldown"}}};
};

template <>
struct EnumTraits<WorkoutDraft::Block::Target> {
  using T = WorkoutDraft::Block::Target;
  static constexpr std::string_view what = "block target";
  static constexpr std::array<EnumCase<T>, 3> cases{
      {{T::ftp, "ftp"}, {T::watts, "watts"}, {T::heart, "heart"}}};
};

}  // namespace tavik
