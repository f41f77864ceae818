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

#include "TavikCore/Community/GalleryRatings.h"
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
    MapFigures() = default;
    MapFigures(Figures all, std::map<std::string, Figures> routes)
        : all(std::move(all)), routes(std::move(routes)) {}
    // From a published summary's record.
    explicit MapFigures(const GalleryRatings::Map& published);
    // The record a summary publishes, rounded to two decimals.
    GalleryRatings::Map published() const;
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
  // An unsigned summary of the book's ratings signed up to `issued`, leaving
  // out an author's ratings of their own map.
  static GalleryRatings summary(const RatingBook& book, const std::set<std::string>& maps, double issued,
                                const std::map<std::string, std::string>& authors, const Weight& weight);
  // The published summary plus the ratings signed after it, never counting one twice.
  static std::optional<MapFigures> merged(const std::optional<GalleryRatings>& summary,
                                          const RatingBook& book, const std::string& map,
                                          const Weight& weight);
};

}  // namespace tavik
