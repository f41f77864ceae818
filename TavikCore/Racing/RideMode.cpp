#include "TavikCore/Racing/RideMode.h"

#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

struct ModeText {
  std::string_view wire;
  std::string_view symbol;
  const char* comment;
};

constexpr std::array<ModeText, 11> texts{{
    {"Free ride", "bicycle", "Ride mode: ride laps with whoever is out there."},
    {"Group ride", "person.3.fill", "Ride mode: a no-drop ride led at a set pace."},
    {"Group workout", "waveform.path.ecg", "Ride mode: everyone rides the same workout together."},
    {"Scratch race", "flag.checkered", "Ride mode: a race where the first across the line wins."},
    {"Points race", "star.circle.fill", "Ride mode: a race scored by points at sprints, summits and finish."},
    {"Elimination", "xmark.circle.fill", "Ride mode: a race where the last rider each lap is out."},
    {"Time trial", "stopwatch.fill", "Ride mode: a race against the clock without drafting."},
    {"Hill climb", "mountain.2.fill", "Ride mode: a race from valley to summit."},
    {"Crit", "bolt.fill", "Ride mode: a criterium, a race of short laps."},
    {"Chase", "hare.fill", "Ride mode: a handicap race with start times by category."},
    {"Ghost race", "figure.outdoor.cycle", "Ride mode: racing one's own best lap."},
}};

const ModeText& text(RideMode mode) {
  return texts[RideModes::raw(mode)];
}

}  // namespace

std::optional<RideMode> RideModes::fromRaw(std::int64_t raw) {
  if (raw < 0 || raw > 10) return std::nullopt;
  return static_cast<RideMode>(raw);
}

std::optional<RideMode> RideModes::fromWireName(std::string_view name) {
  for (RideMode mode : allCases)
    if (wireName(mode) == name) return mode;
  return std::nullopt;
}

std::string_view RideModes::wireName(RideMode mode) {
  return text(mode).wire;
}

std::string_view RideModes::symbol(RideMode mode) {
  return text(mode).symbol;
}

std::string RideModes::title(RideMode mode) {
  return tr(text(mode).wire, text(mode).comment);
}

std::string RideModes::blurb(RideMode mode) {
  switch (mode) {
    case RideMode::freeRide:
      return tr("Ride laps of the map with whoever's out there.", "Blurb of the free ride mode.");
    case RideMode::groupRide:
      return tr("No-drop: a ride leader sets the pace and everyone stays together.",
                "Blurb of the group ride mode.");
    case RideMode::groupWorkout:
      return tr("Everyone rides the same session at their own FTP, together.",
                "Blurb of the group workout mode.");
    case RideMode::scratch:
      return tr("First across the line after the last lap wins.", "Blurb of the scratch race mode.");
    case RideMode::points:
      return tr("Points at every sprint banner and summit, and at the finish.",
                "Blurb of the points race mode.");
    case RideMode::elimination:
      return tr("The last rider over the line each lap is out.", "Blurb of the elimination race mode.");
    case RideMode::timeTrial:
      return tr("No drafting. Just you, the clock and the road.", "Blurb of the time trial mode.");
    case RideMode::hillClimb:
      return tr("Valley to summit. Climbers' day.", "Blurb of the hill climb mode.");
    case RideMode::crit:
      return tr("Short laps, prime sprints, elbows out.", "Blurb of the crit mode.");
    case RideMode::chase:
      return tr("Handicap start by category: everyone's in it at the end.", "Blurb of the chase mode.");
    case RideMode::ghost:
      return tr("Race your own best lap.", "Blurb of the ghost race mode.");
  }
  return {};
}

JSONValue RideModes::json(RideMode mode) {
  return JSONValue::number(raw(mode));
}

RideMode RideModes::read(const JSONValue& json, const std::string& path) {
  const double* n = json.asNumber();
  for (RideMode mode : allCases)
    if (n && *n == raw(mode)) return mode;
  throw MapDecodeError(path, "expected a ride mode number from 0 to 10");
}

}  // namespace tavik
