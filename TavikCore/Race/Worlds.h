#pragma once
// The monthly World Championships: a scratch race of about 36 km on a home
// map on the last Saturday of the month at 18:00 UTC. The category winners
// take the month's world titles, worn until the next month's championship.
// Everything follows from the clock, so every device agrees without asking.
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Race/Standing.h"
#include "TavikCore/Racing/RiderCategory.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct Worlds {
  static constexpr std::int64_t hour = 18;
  static constexpr double km = 36.0;

  // "%04d-%02d" of the UTC month holding the moment.
  static std::string month(double date);
  // (year, month) of a valid month code: years 2000 to 9999.
  static std::optional<std::pair<std::int64_t, std::int64_t>> parts(const std::string& code);
  static std::optional<std::string> after(const std::string& code);
  static std::optional<std::string> before(const std::string& code);

  // The last Saturday of the month at 18:00 UTC.
  static double start(std::int64_t year, std::int64_t month);
  static std::optional<double> start(const std::string& code);
  // The start of the following month's championship.
  static std::optional<double> until(const std::string& code);
  static bool isSlot(double date);
  static std::string latest(double atOrBefore);
  static double next(double after);

  static EventSpec event(double at);
  static std::optional<EventSpec> event(const std::string& code);
  // The best-placed person with a finishing time.
  static std::optional<Standing> champion(const std::vector<Standing>& standings);
};

struct WorldTitle {
  static constexpr std::size_t maxClaims = 8;

  std::string month;
  RiderCategory category = RiderCategory::a;

  static std::optional<WorldTitle> fromCode(const std::string& code);
  std::string code() const;
  std::optional<double> start() const { return Worlds::start(month); }
  std::optional<double> until() const { return Worlds::until(month); }
  bool isWorn(double date) const;
  std::optional<EventSpec> race() const;
  // The valid codes, latest first, at most eight; absent when none is valid.
  static std::optional<std::vector<std::string>> claims(const std::vector<std::string>& codes);

  friend bool operator==(const WorldTitle&, const WorldTitle&) = default;
  // By month, then by letter ("A" before "D").
  friend std::strong_ordering operator<=>(const WorldTitle& x, const WorldTitle& y);
};

struct WornTitles {
  std::optional<WorldTitle> neon;  // the title worn now
  bool cuffs = false;              // any title at all

  static WornTitles none() { return {}; }
  static WornTitles of(const std::vector<WorldTitle>& titles, double now);
  static WornTitles mine(const std::vector<std::string>& codes, double now);
  // Only the claims this device saw the claimant win count.
  static WornTitles verified(const std::optional<std::vector<std::string>>& claims, const std::string& key,
                             const struct WorldsWitness& witness, double now);

  friend bool operator==(const WornTitles&, const WornTitles&) = default;
};

struct WorldsWitness {
  static constexpr std::size_t limit = 96;

  std::map<std::string, std::string> winners;  // title code to the winner's key, lower case

  void note(const WorldTitle& title, const std::string& winner);
  bool saw(const WorldTitle& title, const std::string& key) const;
  std::optional<std::string> winner(const WorldTitle& title) const;

  // {"winners": {code: key}}; reading needs "winners" with text values.
  JSONValue json() const;
  static WorldsWitness read(const JSONValue& json, const std::string& path = "");
};

}  // namespace tavik
