#pragma once
// OpenStreetMap elements as the Overpass API gives them with full geometry,
// read from one JSON reply and joined over several without repeats.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

// x is the latitude and y the longitude, in degrees as the reply gives them.
using OSMTags = std::map<std::string, std::string>;

struct OSMNode {
  std::int64_t id = 0;
  OSMTags tags;
  Point2 at;
  friend bool operator==(const OSMNode&, const OSMNode&) = default;
};

struct OSMWay {
  std::int64_t id = 0;
  OSMTags tags;
  std::vector<std::int64_t> nodes;
  std::vector<Point2> geometry;  // without the gaps the reply marks
  // A ring: at least 4 points, and the same first and last node (or, without
  // node ids, the same first and last point).
  bool closed() const;
  friend bool operator==(const OSMWay&, const OSMWay&) = default;
};

struct OSMRelation {
  struct Member {
    std::string type;  // "node", "way" or "relation" as the reply writes it
    std::int64_t ref = 0;
    std::string role;
    std::vector<Point2> geometry;  // one point for a node member
    friend bool operator==(const Member&, const Member&) = default;
  };
  std::int64_t id = 0;
  OSMTags tags;
  std::vector<Member> members;
  friend bool operator==(const OSMRelation&, const OSMRelation&) = default;
};

struct OSMData {
  std::vector<OSMNode> nodes;
  std::vector<OSMWay> ways;
  std::vector<OSMRelation> relations;

  // Reads one reply; throws JSONParseError for text that isn't JSON and
  // MapDecodeError for JSON of the wrong shape. Nothing is given in part.
  static OSMData read(ByteView reply);
  // Appends the elements of `other` whose id this data lacks, kind by kind;
  // the first copy of an element wins.
  void merge(const OSMData& other);

  friend bool operator==(const OSMData&, const OSMData&) = default;
};

}  // namespace tavik
