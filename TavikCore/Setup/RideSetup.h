#pragma once
// What the next solo ride is: the course to build, the computer riders to
// ride against, how strong they are, and the scenery.
#include <string>
#include <vector>

#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Courses/SceneryChoice.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

// How strong the computer riders of a solo ride are.
enum class Difficulty { chill, matched, spicy, brutal };

std::string title(Difficulty difficulty);
std::string blurb(Difficulty difficulty);
// Multiplies every computer rider's target power; matched is 0.98.
double scale(Difficulty difficulty);

template <>
struct EnumTraits<Difficulty> {
  using D = Difficulty;
  static constexpr std::string_view what = "difficulty";
  static constexpr std::array<EnumCase<D>, 4> cases{
      {{D::chill, "chill"}, {D::matched, "matched"}, {D::spicy, "spicy"}, {D::brutal, "brutal"}}};
};

struct RideSetup {
  CourseRequest request = defaultRequest();
  std::vector<std::string> opponentIDs = everyone();
  Difficulty difficulty = Difficulty::matched;
  SceneryChoice scenery;

  // A hilly 45-minute course with a fresh solo plan.
  static CourseRequest defaultRequest();
  // Every roster rider's id, in roster order.
  static std::vector<std::string> everyone();
  // The opponents earlier versions stored by default; read as everyone.
  static const std::vector<std::string>& oldDefault();

  JSONValue toJSON() const;
  // Fails on a bad "request", "opponentIDs" or "difficulty"; a bad
  // "scenery" is dropped for the default.
  static RideSetup fromJSON(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const RideSetup&, const RideSetup&) = default;
};

}  // namespace tavik
