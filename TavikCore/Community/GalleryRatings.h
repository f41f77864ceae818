#pragma once
// The signed summary of map ratings that the gallery publishes: one record
// of figures per map, read leniently (every figure clamped into range),
// written from its fields, signed and checked against trusted keys.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

struct GalleryRatings {
  struct Map {
    struct Route {
      double mean = 0;
      std::int64_t count = 0;
      double weight = 0;
      friend bool operator==(const Route&, const Route&) = default;
    };
    double mean = 0;
    double score = 0;
    std::int64_t count = 0;
    double weight = 0;
    std::vector<std::int64_t> stars;
    std::int64_t rides = 0;
    std::map<std::string, Route> routes;
    friend bool operator==(const Map&, const Map&) = default;
  };

  double issued = 0;
  std::map<std::string, Map> zaza;
  std::string by;
  std::string signature;

  static constexpr std::string_view signedPrefix = "tavik-gallery-ratings-v1:";
  static constexpr std::size_t maxZaza = 4000;
  static constexpr std::size_t maxRoutes = 32;
  static constexpr double prior = 3;

  GalleryRatings() = default;
  GalleryRatings(double issued, std::map<std::string, Map> zaza, std::string by, std::string signature)
      : issued(issued), zaza(std::move(zaza)), by(std::move(by)), signature(std::move(signature)) {}

  // Throws MapDecodeError (paths beginning "ratings") for a top level that
  // isn't an object, a missing or mistyped "issued", "by", "signature" or "zaza".
  static GalleryRatings read(const JSONValue& json);
  JSONValue json() const;
  Bytes signedBytes() const;
  bool isValid(const std::vector<std::string>& trusting) const;
  GalleryRatings signedBy(const Identity& identity) const;

  friend bool operator==(const GalleryRatings& a, const GalleryRatings& b) {
    return a.issued == b.issued && a.zaza == b.zaza && a.by == b.by && a.signature == b.signature;
  }

 private:
  std::optional<JSONValue> raw_;  // the object as read, for its signature
};

}  // namespace tavik
