#pragma once
// A rider entered in a race with live progress, and one row of the race's
// ordered standings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Racing/AgeBand.h"
#include "TavikCore/Racing/RiderGender.h"
#include "TavikWire/Messages/CrossingMsg.h"

namespace tavik {

struct Entrant {
  std::string id;
  std::string name;
  std::string flag;
  std::string category;  // "A" to "D"; another text is allowed
  bool isYou = false;
  bool isBot = false;
  double progress = 0;  // metres covered in the race
  std::vector<CrossingMsg> crossings;
  std::optional<RiderGender> gender;
  std::optional<AgeBand> ageBand;
  std::optional<std::string> host;  // a computer rider's host
  bool genuine = true;
};

struct Standing {
  std::string id;
  std::string name;
  std::string flag;
  std::string category;
  bool isYou = false;
  bool isBot = false;
  std::int64_t position = 0;
  std::int64_t points = 0;
  std::optional<double> time;  // race clock at the finish
  double progress = 0;
  std::optional<std::int64_t> eliminatedOnLap;
  std::optional<std::string> note;
  std::optional<RiderGender> gender;
  std::optional<AgeBand> ageBand;
  std::optional<std::string> host;

  friend bool operator==(const Standing&, const Standing&) = default;
};

}  // namespace tavik
