#pragma once
// A computer rider a map brings in "cast.json": a named character with an
// emoji, a specialty, a personality, numbers, a bio, an optional skin of the
// map and its own lines for the moments of a ride.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikCore/Container/MapWadLimits.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Roster/BotProfile.h"
#include "TavikCore/Theme/MapSkin.h"

namespace tavik {

struct MapCastRider {
  static constexpr int linesPerEvent = 20;
  static constexpr int lineLength = 140;  // characters
  static constexpr int bioLength = 200;   // characters
  static constexpr int maxEvents = 64;    // keys of a rider's "lines"
  static constexpr JSONValue::ParseLimits parseLimits{6, 100'000, 1'024};

  // The book's spellings of the specialties, in the order of the cases.
  static constexpr std::array<std::pair<std::string_view, Specialty>, 8> specialties = {{
      {"climber", Specialty::climber},
      {"rouleur", Specialty::rouleur},
      {"sprinter", Specialty::sprinter},
      {"all-rounder", Specialty::allRounder},
      {"diesel", Specialty::diesel},
      {"time-trialist", Specialty::timeTrialist},
      {"puncheur", Specialty::puncheur},
      {"breakaway", Specialty::breakaway},
  }};
  // The moments of a ride a rider may have lines for.
  static constexpr std::array<std::string_view, 20> events = {
      "warmup",       "start",       "passedYou", "youPassed", "climbAhead", "attack",  "coverAttack",
      "cracked",      "leading",     "trailing",  "halfway",   "finalKm",    "beatYou", "lostToYou",
      "segmentTaken", "segmentLost", "powerUp",   "leadOut",   "forkAhead",  "idle"};
  // What a line may fill in, each written in braces.
  static constexpr std::array<std::string_view, 6> placeholders = {"user", "gap", "grade",
                                                                   "len",  "cad", "left"};
  // Emoji no rider may have: the raised middle finger and no-one-under-eighteen.
  static constexpr std::array<char32_t, 2> rudeEmoji = {U'\U0001F595', U'\U0001F51E'};

  std::string id;
  std::string name;
  std::string emoji;
  std::optional<std::string> skin;
  Specialty specialty = Specialty::allRounder;
  Personality personality = Personality::friendly;
  double strength = 1;
  double aggression = 0.5;
  double chattiness = 0.5;
  std::string bio;
  std::map<std::string, std::vector<std::string>> lines;  // event to lines, in book order

  using SkinIDs = std::set<std::string, std::less<>>;
  struct ReadResult {
    std::vector<MapCastRider> riders;  // empty when the book has an error
    std::vector<MapIssue> issues;      // warnings, then at most one error
  };
  // Reads "cast.json" against the ids of the map's skin books. Never throws.
  static ReadResult read(ByteView bytes, const SkinIDs& skins, const MapWadLimits& limits);

  // The rider-name rules, with a rude name refused only when the map text
  // rules agree.
  static std::optional<std::string> riderNameProblem(std::string_view name);
  // Exactly one emoji.
  static bool isEmoji(std::string_view text);
  static bool isRude(std::string_view text);
  static std::optional<std::string> lineProblem(std::string_view line);

  // "cast-" and the id: the id of the computer rider made from this one.
  std::string botID() const { return "cast-" + id; }
  // The computer rider this one becomes at position `index` of a ride's
  // field, dressed in `skin` when it has one.
  BotProfile bot(const std::optional<MapSkin>& skin, std::size_t index) const;

  friend bool operator==(const MapCastRider&, const MapCastRider&) = default;
};

struct MapCastRiderHash {
  std::size_t operator()(const MapCastRider& rider) const;
};

}  // namespace tavik
