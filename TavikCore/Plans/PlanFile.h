#pragma once
// The "tavik-plan" file: one training plan as JSON, written by hand by riders
// and coaches. The reader stops at the first problem with one English message
// for the author that says where it is and what to write instead; then the
// whole plan is held to the rules of training (an easier week in every four,
// threshold tests every 4 to 6 weeks).
#include <cstdint>
#include <stdexcept>
#include <string>

#include "TavikCore/Plans/TrainingPlan.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct PlanFile {
  static constexpr std::string_view format = "tavik-plan";
  static constexpr std::int64_t version = 1;
  static constexpr std::size_t mostWeeks = 24;
  static constexpr std::int64_t testGapLeast = 4;
  static constexpr std::int64_t testGapMost = 6;
  static constexpr std::size_t mostBytes = 1 << 20;  // the largest plan file read

  struct Problem : std::runtime_error {
    explicit Problem(const std::string& message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
    friend bool operator==(const Problem& a, const Problem& b) { return a.message() == b.message(); }
  };

  static TrainingPlan decode(ByteView bytes, TrainingPlan::Origin origin);
  static void check(const TrainingPlan& plan);
};

}  // namespace tavik
