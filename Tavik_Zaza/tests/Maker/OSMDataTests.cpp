#include "Tavik_Zaza/Maker/OSMData.h"

#include <gtest/gtest.h>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

OSMData read(std::string_view text) {
  return OSMData::read(asBytes(text));
}

// A reply in the shape "out geom" gives.
constexpr std::string_view reply = R"({
  "version": 0.6, "generator": "Overpass API",
  "osm3s": {"timestamp_osm_base": "2024-01-01T00:00:00Z"},
  "elements": [
    {"type": "node", "id": 1, "lat": 45.5, "lon": 6.25, "tags": {"place": "village", "name": "Aube"}},
    {"type": "node", "id": 2, "lat": 45.6},
    {"type": "area", "id": 3600000001},
    {"type": "way", "id": 10, "nodes": [1, 2, 3],
     "bounds": {"minlat": 45, "minlon": 6, "maxlat": 46, "maxlon": 7},
     "geometry": [{"lat": 45.0, "lon": 6.0}, null, {"lat": 45.1, "lon": 6.1}, {"lat": 45.2}],
     "tags": {"highway": "residential"}},
    {"type": "relation", "id": 20, "tags": {"type": "multipolygon", "natural": "water"},
     "members": [
       {"type": "way", "ref": 10, "role": "outer", "geometry": [{"lat": 1, "lon": 2}, null, {"lat": 3, "lon": 4}]},
       {"type": "node", "ref": 1, "lat": 45.5, "lon": 6.25},
       {"type": "node", "ref": 2, "role": "label"}
     ]}
  ]})";

TEST(OSMData, ReadsAnOutGeomReply) {
  OSMData data = read(reply);
  ASSERT_EQ(data.nodes.size(), 1u);  // the node without "lon" is dropped
  EXPECT_EQ(data.nodes[0], (OSMNode{1, {{"name", "Aube"}, {"place", "village"}}, {45.5, 6.25}}));

  ASSERT_EQ(data.ways.size(), 1u);
  EXPECT_EQ(data.ways[0].nodes, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(data.ways[0].geometry, (std::vector<Point2>{{45.0, 6.0}, {45.1, 6.1}}));
  EXPECT_EQ(data.ways[0].tags.at("highway"), "residential");

  ASSERT_EQ(data.relations.size(), 1u);
  const auto& members = data.relations[0].members;
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0], (OSMRelation::Member{"way", 10, "outer", {{1, 2}, {3, 4}}}));
  EXPECT_EQ(members[1], (OSMRelation::Member{"node", 1, "", {{45.5, 6.25}}}));
  EXPECT_EQ(members[2], (OSMRelation::Member{"node", 2, "label", {}}));
}

TEST(OSMData, EmptyElementsGiveEmptyLists) {
  EXPECT_EQ(read(R"({"elements": []})"), OSMData{});
  EXPECT_EQ(read(R"({"elements": [{"type": "way", "id": 5}]})").ways[0], (OSMWay{5, {}, {}, {}}));
}

TEST(OSMData, RefusesRepliesOfTheWrongShape) {
  const char* bad[] = {
      R"({"remark": "runtime error: Query timed out"})",                     // no elements
      R"({"elements": {}})",                                                 // not a list
      R"([])",                                                               // not an object
      R"({"elements": [{"type": "node", "lat": 1, "lon": 2}]})",             // no id
      R"({"elements": [{"id": 1}]})",                                        // no type
      R"({"elements": [{"type": "node", "id": 1.5, "lat": 1, "lon": 2}]})",  // id not whole
      R"({"elements": [{"type": "node", "id": "1", "lat": 1, "lon": 2}]})",
      R"({"elements": [{"type": "way", "id": 1, "tags": {"lanes": 2}}]})",  // tag not a string
      R"({"elements": [{"type": "way", "id": 1, "nodes": [1, 2.5]}]})",
      R"({"elements": [{"type": "way", "id": 1, "geometry": [3]}]})",
      R"({"elements": [{"type": "way", "id": 1, "geometry": [{"lat": "1", "lon": 2}]}]})",
      R"({"elements": [{"type": "relation", "id": 1, "members": [{"type": "way"}]}]})",  // no ref
  };
  for (const char* text : bad) EXPECT_THROW(read(text), MapDecodeError) << text;
  EXPECT_THROW(read("{\"elements\": ["), JSONParseError);
  EXPECT_THROW(read(std::string(40, '[') + std::string(40, ']')), JSONParseError);  // too deep
}

TEST(OSMData, ClosedWays) {
  std::vector<Point2> ring = {{0, 0}, {0, 1}, {1, 1}, {0, 0}};
  struct Case {
    OSMWay way;
    bool closed;
  } cases[] = {
      {{1, {}, {}, ring}, true},
      {{1, {}, {}, {ring.begin(), ring.begin() + 3}}, false},
      {{1, {}, {7, 8, 9, 10, 7}, ring}, true},
      {{1, {}, {7, 8, 9, 10, 11}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}}, false},  // ids decide
      {{1, {}, {7}, {{0, 0}, {0, 1}, {1, 1}, {0, 0.5}}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.way.closed(), c.closed);
}

TEST(OSMData, MergeKeepsTheFirstCopyOfEachElement) {
  OSMData a = read(reply);
  OSMData before = a;
  a.merge(a);
  EXPECT_EQ(a, before);

  OSMData other = read(R"({"elements": [
    {"type": "way", "id": 10, "tags": {"highway": "primary"}},
    {"type": "way", "id": 11}, {"type": "way", "id": 11, "tags": {"x": "y"}},
    {"type": "node", "id": 10, "lat": 0, "lon": 0}]})");
  a.merge(other);
  ASSERT_EQ(a.ways.size(), 2u);
  EXPECT_EQ(a.ways[0], before.ways[0]);
  EXPECT_EQ(a.ways[1], (OSMWay{11, {}, {}, {}}));
  ASSERT_EQ(a.nodes.size(), 2u);  // ids are compared within one kind
  EXPECT_EQ(a.nodes[1].id, 10);
}

}  // namespace
}  // namespace tavik
