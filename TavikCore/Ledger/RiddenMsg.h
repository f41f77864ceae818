#pragma once
// A rider's running totals for one course version, as the ledger keeps them:
// rides, laps and metres, the recent riding days and the freshest ride proof.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Community/RideProof.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct RouteDesign;

struct RiddenMsg {
  static constexpr std::size_t maxDays = 14;

  std::string map;
  std::string course;
  std::string version;
  std::int64_t rides = 0;
  std::int64_t laps = 0;
  std::int64_t metres = 0;
  std::vector<std::int64_t> days;  // ledger days, newest first
  RideProof proof;
  std::optional<std::uint64_t> pow;  // the writer's proof-of-work nonce

  bool isPlausible() const;
  JSONValue json() const;
  static RiddenMsg read(const JSONValue& json);
  // The (map, course) the ledger counts a design's rides under: an installed
  // custom map's id and the design id up to its first "@"; a listed built-in
  // pack's name and the design id; otherwise the design id twice.
  static std::pair<std::string, std::string> names(const RouteDesign& design);

  friend bool operator==(const RiddenMsg&, const RiddenMsg&) = default;
};

// A map's ledger name: a map identifier or 64 lower-case hex digits.
bool isLedgerMapName(const std::string& map);

}  // namespace tavik
