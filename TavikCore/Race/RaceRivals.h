#pragma once
// Head-to-head records against rivals met in network races: who the rider
// beat, which rivals are worth showing, and one line for a record.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Race/Standing.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct HeadToHead {
  std::int64_t wins = 0;
  std::int64_t losses = 0;

  JSONValue json() const;
  static HeadToHead read(const JSONValue& json, const std::string& path = "");

  friend bool operator==(const HeadToHead&, const HeadToHead&) = default;
};

struct RaceRivals {
  static constexpr std::string_view prefix = "race:";

  static std::string id(const std::optional<std::string>& cast, const std::string& key);
  // Rival id to true when the rider beat that rival, false when beaten.
  static std::map<std::string, bool> outcomes(
      const std::vector<Standing>& standings, const std::string& me,
      const std::function<std::optional<std::string>(const std::string&)>& cast);
  // Closest rivalries first, then the longest, then by key.
  static std::vector<std::string> pick(const std::map<std::string, HeadToHead>& records, std::size_t count);
  static std::string line(const HeadToHead& record, const std::string& name);
};

}  // namespace tavik
