#pragma once
// One rider's race second by second, and the story told from it at the end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Race/Standing.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct RaceLog {
  struct Second {
    double t = 0;        // race time, s
    double at = 0;       // metres ridden
    double matches = 0;  // W' left as a share, 0 to 1
    bool drafting = false;
    bool front = false;
    std::int64_t group = 0;
    std::int64_t lead = 0;
    std::optional<double> gapAhead;  // seconds to the group ahead; none in the leading group

    friend bool operator==(const Second&, const Second&) = default;
  };

  std::vector<Second> seconds;

  void add(const Second& second) { seconds.push_back(second); }

  JSONValue json() const;
  static RaceLog read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const RaceLog&, const RaceLog&) = default;
};

struct RaceStory {
  struct Line {
    std::string symbol;
    std::string text;
    friend bool operator==(const Line&, const Line&) = default;
  };
  struct Telling {
    std::vector<Line> lines;
    std::optional<std::string> tip;
    friend bool operator==(const Telling&, const Telling&) = default;
  };

  // `me` is the rider's id in the standings; the rest comes from the log and
  // the standing marked as the rider's.
  static Telling tell(const RaceLog& log, const std::vector<Standing>& standings, const std::string& me);
};

}  // namespace tavik
