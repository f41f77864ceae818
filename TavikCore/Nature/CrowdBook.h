#pragma once
// The crowds book ("crowds.json"): the spectators of a map country by
// country: which models the people are, how their copies vary, what share
// wave flags, and how race crowds gather at the map's set pieces.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikCore/Models/ModelVariation.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct CrowdBook {
  // How a country's race crowds gather at set pieces.
  struct Gather {
    std::vector<std::string> at;  // 1 to 8 kinds of landmarks.json's sites
    float within = 600;           // metres around the set pieces
    float watch = 200;            // metres: where people watch, 0 to within
    float turnout = 1;            // share of the crowd
    // Vehicle model references, one a spot in turn. Like `models`, resolved
    // only through the model library, never as a file path.
    std::vector<std::string> parked;
    std::int64_t groups = 2;                          // on each climb
    std::vector<std::map<std::string, Vec3f>> tints;  // one set a spot in turn
    friend bool operator==(const Gather&, const Gather&) = default;

    // Throws MapDecodeError at the first problem.
    static Gather read(const JSONValue& value, const std::string& path);
  };

  struct Crowd {
    // Model references in the book's order: a name of the map's models/, or
    // "<library>:<name>". Only the name after the last ":" is checked when
    // read, so a reference is resolved through the model library alone.
    std::vector<std::string> models;
    ModelVary vary;
    float flags = 0;  // share of the people holding a flag
    std::optional<Gather> gather;
    friend bool operator==(const Crowd&, const Crowd&) = default;
  };

  static constexpr std::int64_t maxBytes = 1'048'576;
  static const BookFile file;

  // By crowd name: a biome's file name or "all".
  std::map<std::string, Crowd> crowds;
  friend bool operator==(const CrowdBook&, const CrowdBook&) = default;

  // Throws MapDecodeError at the first problem.
  static CrowdBook read(ByteView data);
};

}  // namespace tavik
