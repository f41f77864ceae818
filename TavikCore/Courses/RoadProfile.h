#pragma once
// The height of a road along its length: samples every 5 m of the road's
// constant-grade runs, smoothed, kept from 20 m before the start to 20 m past
// the end. A loop continues into its next lap seamlessly.
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct RoadProfile {
  static constexpr double step = 5;
  static constexpr double reach = 80;
  static constexpr double halfSpan = 10;

  struct Run {
    double length = 0;
    double grade = 0;
    friend bool operator==(const Run&, const Run&) = default;
    JSONValue toJSON() const;
    static Run fromJSON(const JSONValue& json, const std::string& path = "");
  };

  double length = 0;
  bool isLoop = false;
  std::vector<double> heights;  // heights[i] lies at (i - 4) * 5 m
  double rise = 0;              // net rise of one pass

  RoadProfile() = default;
  // `before` and `after` are the roads leading in and out of a road that is not a loop.
  RoadProfile(const std::vector<Run>& runs, bool loop,
              const std::optional<std::vector<Run>>& before = std::nullopt,
              const std::optional<std::vector<Run>>& after = std::nullopt);

  // Height in metres; a distance that is not a finite number reads as 0.
  double elevation(double s) const;
  // Grade in percent over the 20 m around `s`.
  double grade(double s) const;

  // The runs of a loop that cover [from, to), wrapping as often as needed;
  // empty for an empty, reversed or non-finite range.
  static std::vector<Run> runs(const std::vector<Run>& loop, double from, double to);
  // A fork's alternative joined to the main road in height and slope at both ends.
  static RoadProfile branch(const std::vector<Run>& runs, const std::vector<Run>& main,
                            const RoadProfile& profile, double start, double rejoin);

  JSONValue toJSON() const;
  // Fails on a missing key, a wrong type, or fewer than two heights.
  static RoadProfile fromJSON(const JSONValue& json, const std::string& path = "");
  friend bool operator==(const RoadProfile&, const RoadProfile&) = default;
};

}  // namespace tavik
