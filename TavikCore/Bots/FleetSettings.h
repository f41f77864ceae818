#pragma once
// The operator's description of a fleet of network computer riders, and the
// per-bot plan it gives: each bot's style, whether it is a woman, the maps
// the fleet rides, a bot's strength and age, and counts for a settings screen.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Bots/BotStyle.h"
#include "TavikCore/Racing/AgeBand.h"
#include "TavikCore/Racing/RiderCategory.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct FleetSettings {
  struct Band {
    RiderCategory category;
    double low;
    double high;
    friend bool operator==(const Band&, const Band&) = default;
  };
  struct Ages {
    std::int64_t lower;
    std::int64_t upper;
  };

  std::int64_t count = 24;
  std::vector<std::string> zaza = defaultZaza();
  double wkgLow = 2.0;
  double wkgHigh = 4.2;
  std::map<std::string, double> mix = defaultMix();
  bool racing = true;
  double turnout = 0.7;
  std::string network = defaultNetwork();
  bool useDHT = false;
  bool useLAN = true;
  std::optional<bool> evenCategories;
  std::optional<double> womenShare;
  std::optional<std::int64_t> ageLow;
  std::optional<std::int64_t> ageHigh;
  std::optional<bool> fillRaces;
  std::optional<std::int64_t> fillMax;

  static std::vector<std::string> defaultZaza();
  static const std::map<std::string, double>& defaultMix();
  static std::string defaultNetwork();
  // Three bots for each of the four categories on every multiplayer map, at least 200.
  static std::int64_t maxBots();
  static constexpr std::int64_t botsPerCategory = 3;
  static constexpr double everyCategoryLow = 2.0;
  static constexpr double everyCategoryHigh = 4.6;
  static constexpr double defaultWomenShare = 0.3;
  static constexpr Ages defaultAges{20, 75};
  static constexpr Ages ages{16, 85};
  static constexpr std::int64_t maxFill = 96;

  bool fills() const { return fillRaces.value_or(true); }
  std::int64_t fillLimit() const;
  double womenFraction() const;
  std::int64_t youngest() const;
  std::int64_t oldest() const;
  bool spreadsCategories() const { return evenCategories.value_or(false); }
  std::vector<Band> categoryBands() const;
  std::int64_t botsPerMap() const;
  std::vector<std::string> mapIDs() const;
  // The fleet size: `count` within 0...maxBots.
  std::int64_t size() const;

  std::vector<BotStyle> styles() const;
  std::vector<bool> women() const;
  double weight(BotStyle style) const;
  double wkg(double seed, BotStyle style, std::int64_t slot) const;
  static double ageSeed(ByteView key);
  std::int64_t age(double seed) const;
  std::map<RiderCategory, std::int64_t> categoryPreview() const;
  std::map<RiderCategory, std::int64_t> categoryPreview(const std::string& map) const;
  std::map<AgeBand, std::int64_t> agePreview() const;

  JSONValue json() const;
  // Throws MapDecodeError when a required key is missing or mistyped.
  static FleetSettings read(const JSONValue& json);

  friend bool operator==(const FleetSettings&, const FleetSettings&) = default;
};

}  // namespace tavik
