#pragma once
// The crowds book ("crowds.json"): which models stand along the road, crowd
// by crowd. Only the fields that other books' checks read are here so far.
#include <map>
#include <string>
#include <vector>

namespace tavik {

struct CrowdBook {
  struct Crowd {
    // Model references, in the book's order.
    std::vector<std::string> models;
    friend bool operator==(const Crowd&, const Crowd&) = default;
  };
  // By crowd key: a country's name or "all".
  std::map<std::string, Crowd> crowds;
  friend bool operator==(const CrowdBook&, const CrowdBook&) = default;
};

}  // namespace tavik
