#pragma once
// The rankings held in one set of standings (the whole race, and each age
// band), a rider's places in them, and the words for them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Race/Standing.h"
#include "TavikCore/Racing/RiderCategory.h"

namespace tavik {

struct Ranking {
  std::optional<AgeBand> band;  // none: the whole race

  static Ranking race() { return {}; }
  static Ranking age(AgeBand band) { return {band}; }

  std::string title(std::optional<RiderCategory> category) const;
  bool includes(std::optional<AgeBand> ageBand) const { return !band || (ageBand && *ageBand == *band); }

  friend bool operator==(const Ranking&, const Ranking&) = default;
};

struct RaceRankings {
  struct Place {
    Ranking ranking;
    std::int64_t place = 0;
    std::int64_t field = 0;
    friend bool operator==(const Place&, const Place&) = default;
  };
  struct SubsetPlace {
    std::int64_t place = 0;
    std::int64_t field = 0;
    friend bool operator==(const SubsetPlace&, const SubsetPlace&) = default;
  };

  static std::vector<Standing> ranking(const std::vector<Standing>& standings, const Ranking& ranking);
  static std::vector<Place> places(const std::string& id, const std::vector<Standing>& standings);
  static std::optional<std::string> summary(const std::string& id, const std::vector<Standing>& standings,
                                            std::optional<RiderCategory> category);
  static std::optional<SubsetPlace> peoplePlace(const std::string& id,
                                                const std::vector<Standing>& standings);
  // The local host's own computer riders neither take places nor swell the field.
  static std::optional<SubsetPlace> pointsPlace(const std::string& id, const std::vector<Standing>& standings,
                                                const std::optional<std::string>& ownHost);
  static std::optional<std::string> placesLine(const std::string& id, const std::vector<Standing>& standings);
  static std::vector<Ranking> choices(std::optional<AgeBand> ageBand);
};

}  // namespace tavik
