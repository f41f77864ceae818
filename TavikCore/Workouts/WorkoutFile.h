#pragma once
// The system's own shareable workout file: one JSON object with "format":
// "tavik-workout". The reader is strict and refuses a file at its first fault
// with one plain English sentence naming the place; the writer lays the file
// out for people to read and edit, and reads back to the same workout.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Workouts/Workout.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct WorkoutFile {
  struct Entry {
    Workout workout;
    std::optional<std::int64_t> order;  // a sort position for lists
  };

  // The reader's only error; its text is `message`.
  struct Problem : std::exception {
    explicit Problem(std::string message) : message(std::move(message)) {}
    std::string message;
    const char* what() const noexcept override { return message.c_str(); }
    friend bool operator==(const Problem& a, const Problem& b) { return a.message == b.message; }
  };

  static constexpr std::string_view format = "tavik-workout";
  static constexpr std::int64_t version = 1;
  static constexpr std::size_t titleLimit = 40;
  static constexpr std::size_t detailLimit = 100;
  static constexpr std::size_t spokenLimit = 240;
  static constexpr double powerLow = 20, powerHigh = 300;  // percent of FTP
  static constexpr std::int64_t cadenceLow = 30, cadenceHigh = 200;
  static constexpr std::int64_t heartZoneLow = 1, heartZoneHigh = 5;
  static constexpr double longest = 21600;  // six hours
  static constexpr std::int64_t mostReps = 50;

  static const std::vector<std::string>& stepTypes();
  static const std::vector<std::string>& cues();
  // Every key the reader reads, by kind of object: "workout", "step", "set", "call", "finish".
  static const std::vector<std::string>& fields(std::string_view kind);

  static Entry decode(ByteView bytes, Workout::Origin origin);
  static Bytes encode(const Workout& workout, std::optional<std::int64_t> order = std::nullopt);

  static std::string focusName(Workout::Focus focus);
  static std::optional<Workout::Focus> focusNamed(std::string_view text);
  // Two decimals, halves away from zero: 95, 87.5, 0.95.
  static std::string number(double x);
  static std::string defaultLabel(WorkoutStep::Role role, WorkoutStep::Cue cue, std::int64_t ramp);
  static CoachCall::Style defaultStyle(WorkoutStep::Role role, const ScriptLine::Anchor& anchor);
};

}  // namespace tavik
