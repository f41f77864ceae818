#pragma once
// Map packages the remote status file offers for the game to fetch and
// install by itself, with the network indexes some of their routes take.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikFoundation/Web/WebAddress.h"

namespace tavik {

struct MapOffer {
  // One element of the status file's "zaza" list as decoded, before any check.
  struct Raw {
    std::optional<std::string> id;
    std::optional<std::string> url;
    std::optional<std::map<std::string, std::int64_t>> indexes;
  };

  struct Reading {
    std::vector<MapOffer> offers;
    std::vector<std::string> problems;
  };

  static constexpr std::size_t maxCount = 20;
  static constexpr std::int64_t lowestIndex = 128;
  static constexpr std::int64_t highestIndex = 255;

  std::string id;                               // 64 lower-case hexadecimal digits
  WebAddress url;                               // https with a host
  std::map<std::string, std::int64_t> indexes;  // route id to its accepted network index

  // The accepted offers in list order, and the problems in the order found;
  // an absent element is one that could not be decoded.
  static Reading read(const std::vector<std::optional<Raw>>& raws);

  friend bool operator==(const MapOffer&, const MapOffer&) = default;
};

}  // namespace tavik
