#pragma once
// The figures shown for a map from the ratings of a rating book: a weighted
// mean of the stars, a score pulled towards three stars while ratings are
// few, counts per star, the riders' rides, and the same per route.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Community/RatingBook.h"

namespace tavik {

struct RatingTally {
  struct Figures {
    double weight = 0;
    double starWeight = 0;
    std::int64_t count = 0;
    std::vector<std::int64_t> stars = std::vector<std::int64_t>(5, 0);
    std::int64_t rides = 0;

    Figures() = default;
    // From published, possibly rounded numbers.
    Figures(double weight, double mean, std::int64_t count, const std::vector<std::int64_t>& stars,
            std::int64_t rides);

    double mean() const { return weight > 0 ? starWeight / weight : 0; }
    double score() const { return (starWeight + phantomVotes * phantomStars) / (weight + phantomVotes); }
    void add(std::int64_t stars, double weight, std::int64_t rides);
    Figures operator+(const Figures& other) const;
    friend bool operator==(const Figures&, const Figures&) = default;
  };

  struct MapFigures {
    Figures all;
    std::map<std::string, Figures> routes;
    MapFigures operator+(const MapFigures& other) const;
    friend bool operator==(const MapFigures&, const MapFigures&) = default;
  };

  using Weight = std::function<double(const Bytes& writer)>;

  static constexpr double phantomVotes = 3;
  static constexpr double phantomStars = 3;
  static constexpr std::int64_t maxRides = 20;

  static double rounded(double x);
  static MapFigures tally(const std::vector<RatingBook::Entry>& entries, const Weight& weight);
  // Maps whose ratings signed within [from, to] count; no set means every map.
  static std::map<std::string, MapFigures> tally(const RatingBook& book,
                                                 const std::optional<std::set<std::string>>& maps,
                                                 double from, double to, const Weight& weight);
};

}  // namespace tavik
