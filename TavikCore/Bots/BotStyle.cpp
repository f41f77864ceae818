#include "TavikCore/Bots/BotStyle.h"

#include <map>
#include <mutex>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {
namespace {

struct StyleRow {
  const char* title;
  const char* comment;
  const char* blurb;
  std::string_view symbol;
  BotStyles::Mass mass;
  double wPrime;
  std::optional<bool> likesHills;
};

const StyleRow& rowOf(BotStyle style) {
  static const std::array<StyleRow, 7> rows{{
      {"Climber",
       "A rider's specialty: best uphill. Short.",
       "Strong uphill, light, slower on the flat",
       "mountain.2.fill",
       {56, 64},
       18000,
       true},
      {"Sprinter",
       "A rider's specialty. Short.",
       "Surges at sprint banners and the finish, fades on long climbs",
       "bolt.fill",
       {74, 84},
       26000,
       false},
      {"Rouleur",
       "A rider's specialty: strong on flat and rolling roads. Short.",
       "Steady and strong on the flat",
       "wind",
       {72, 82},
       18000,
       false},
      {"Puncheur",
       "A rider's specialty: best on short, steep climbs. Short.",
       "Attacks short rises",
       "arrow.up.right",
       {62, 70},
       22000,
       true},
      {"Time-trialist",
       "A rider's specialty: strong against the clock. Short.",
       "Holds threshold, no surges",
       "stopwatch.fill",
       {70, 78},
       14000,
       false},
      {"All-rounder",
       "A rider's specialty: good everywhere. Short.",
       "Good everywhere, best nowhere",
       "circle.hexagongrid.fill",
       {64, 74},
       20000,
       std::nullopt},
      {"Pace",
       "A bot's style: holds a steady pace to follow. Short.",
       "Holds a steady W/kg all day, a wheel to follow",
       "metronome.fill",
       {68, 76},
       20000,
       std::nullopt},
  }};
  return rows[static_cast<std::size_t>(style)];
}

}  // namespace

BotStyle BotStyles::from(Specialty specialty) {
  switch (specialty) {
    case Specialty::climber:
      return BotStyle::climber;
    case Specialty::sprinter:
      return BotStyle::sprinter;
    case Specialty::allRounder:
      return BotStyle::allRounder;
    case Specialty::timeTrialist:
      return BotStyle::timeTrialist;
    case Specialty::puncheur:
      return BotStyle::puncheur;
    case Specialty::rouleur:
    case Specialty::diesel:
    case Specialty::breakaway:
      return BotStyle::rouleur;
  }
  return BotStyle::rouleur;
}

std::string BotStyles::title(BotStyle style) {
  return tr(rowOf(style).title, rowOf(style).comment);
}
std::string BotStyles::blurb(BotStyle style) {
  return tr(rowOf(style).blurb, nullptr);
}
std::string_view BotStyles::symbol(BotStyle style) {
  return rowOf(style).symbol;
}
BotStyles::Mass BotStyles::bodyMass(BotStyle style) {
  return rowOf(style).mass;
}
double BotStyles::wPrime(BotStyle style) {
  return rowOf(style).wPrime;
}
std::optional<bool> BotStyles::likesHills(BotStyle style) {
  return rowOf(style).likesHills;
}

BotTerrain BotTerrain::build(const MapLap& lap) {
  BotTerrain out;
  double pos = 0;
  std::optional<double> start;
  auto close = [&] {
    if (start && pos - *start >= shortestClimb) out.climbs.emplace_back(*start, pos);
    start.reset();
  };
  for (const Segment& segment : lap.course().segments) {
    if (segment.grade > climbGrade) {
      if (!start) start = pos;
    } else {
      close();
    }
    pos += segment.length;
  }
  close();
  for (const RaceSegment& segment : lap.segments()) {
    if (segment.kind == RaceSegment::Kind::sprint) out.sprints.emplace_back(segment.start, segment.end);
  }
  return out;
}

BotTerrain BotTerrain::of(const MapLap& lap) {
  // Every bot asks every step, so a lap's terrain is built once per process.
  static std::mutex lock;
  static std::map<std::string, BotTerrain, std::less<>> cache;
  const std::string& id = lap.design().id;
  {
    std::lock_guard guard(lock);
    if (auto found = cache.find(id); found != cache.end()) return found->second;
  }
  BotTerrain built = build(lap);
  std::lock_guard guard(lock);
  cache.insert_or_assign(id, built);
  return built;
}

std::optional<BotTerrain::Climb> BotTerrain::climb(double s) const {
  for (const auto& [lower, upper] : climbs) {
    if (lower <= s && upper >= s) return Climb{upper - lower, s - lower};
  }
  return std::nullopt;
}

bool BotTerrain::onSprint(double s) const {
  for (const auto& [lower, upper] : sprints) {
    if (lower <= s && s <= upper) return true;
  }
  return false;
}

}  // namespace tavik
