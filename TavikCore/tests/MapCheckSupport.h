#pragma once
// A small valid map and helpers for the validator's tests.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Model/HeightGrid.h"

namespace tavik {

inline void PrintTo(const MapIssue& issue, std::ostream* out) {
  *out << issue.description();
}

inline MapFile::Leg leg(double length, double grade, std::string kind = "road") {
  return {length, grade, std::nullopt, std::move(kind)};
}

// A 10 km world with one 1 km square loop of one flat leg.
inline MapFile checkedMap() {
  MapFile map;
  map.id = "hill-loop";
  map.name = "Hill Loop";
  map.blurb = "Round the hill.";
  map.author.name = "Ann";
  map.world.box = {{0, 0}, 10'000};
  MapFile::Route route;
  route.id = "main";
  route.name = "Main";
  route.points = {{1000, 1000}, {2000, 1000}, {2000, 2000}, {1000, 2000}};
  route.legs = {leg(4200, 0)};  // the smoothed square measures 4.2 km
  map.routes = {route};
  return map;
}

inline std::vector<MapIssue> issuesOf(const MapFile& map, bool bundled = false, bool maintainerSigned = false,
                                      const MapValidation::Kinds& landmarkKinds = std::nullopt,
                                      const MapValidation::Kinds& villageKinds = std::nullopt,
                                      const MapLimits& limits = MapLimits::standard) {
  return MapValidation::validate(map, std::nullopt, limits, bundled, maintainerSigned, landmarkKinds,
                                 villageKinds)
      .issues;
}

inline std::vector<MapIssue> issuesUnder(const MapFile& map, const MapLimits& limits) {
  return issuesOf(map, false, false, std::nullopt, std::nullopt, limits);
}

// The issues whose path holds `part`, in order.
inline std::vector<MapIssue> about(const std::vector<MapIssue>& issues, const std::string& part) {
  std::vector<MapIssue> out;
  for (const auto& issue : issues)
    if (issue.path.find(part) != std::string::npos) out.push_back(issue);
  return out;
}

// A flat grey picture of the given size, as a PNG file.
inline Bytes png(std::int64_t width, std::int64_t height) {
  return HeightGrid::encodePNG(width, height,
                               std::vector<std::uint16_t>(static_cast<std::size_t>(width * height), 0));
}

inline MapIssue error(std::string path, std::string message) {
  return MapIssue::error(std::move(path), std::move(message));
}
inline MapIssue warning(std::string path, std::string message) {
  return MapIssue::warning(std::move(path), std::move(message));
}

inline const std::string farOutside = "is far outside the world's box";

}  // namespace tavik
