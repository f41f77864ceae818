#pragma once
// A rider's result when a race ends, as peers send it and the ledger keeps it.
#include <cstdint>
#include <optional>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct ResultMsg {
  std::uint64_t race = 0;
  std::string map;   // the map's wire name
  std::string mode;  // the ride mode's wire name
  std::string name;
  std::string flag;
  std::string category;
  std::optional<double> time;  // finish time; none when the rider didn't finish
  std::int64_t laps = 0;
  std::optional<std::int64_t> place;  // finishing place, 1 for the winner
  std::int64_t points = 0;
  std::int64_t avgPower = 0;
  std::int64_t best20 = 0;
  std::int64_t best5 = 0;
  std::optional<std::string> series;
  std::optional<bool> bot;  // the result is a computer rider's
  std::optional<std::string> ageBand;
  std::optional<std::string> gender;

  bool isPlausible() const;
  JSONValue json() const;
  static ResultMsg read(const JSONValue& json);

  friend bool operator==(const ResultMsg&, const ResultMsg&) = default;
};

}  // namespace tavik
