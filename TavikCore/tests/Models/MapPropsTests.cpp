#include "TavikCore/Models/MapProps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

using Kind = MapProps::Thing::Kind;

MapDecodeError refusal(const std::string& json, const MapProps::Limits& limits = MapProps::Limits::standard) {
  try {
    MapProps::read(asBytes(json), limits);
  } catch (const MapDecodeError& e) {
    return e;
  }
  return MapDecodeError("(read)", "");
}

std::string book(const std::string& placement) {
  return "{\"props\": [" + placement + "]}";
}

MapProps::Placement one(const std::string& placement) {
  MapProps props = MapProps::read(asBytes(book(placement)));
  EXPECT_EQ(props.props.size(), 1u);
  return props.props.at(0);
}

TEST(MapProps, ReadsEachKindOfPlacementWithItsDefaults) {
  auto at = one(R"({"model": "base:gate", "at": [10, -20]})");
  EXPECT_EQ(at.thing, MapProps::Thing::model("base:gate"));
  EXPECT_EQ(std::get<Point2>(at.place), (Point2{10, -20}));
  EXPECT_EQ(at.yaw, 0);
  EXPECT_EQ(at.scale, 1);
  EXPECT_EQ(at.clear, 0);
  EXPECT_EQ(at.lift, 0);
  EXPECT_FALSE(at.vary);

  auto along =
      one(R"({"scene": "roadhouse", "along": {"route": "loop", "every": 50}, "yaw": 3600, "scale": 0.01,
                       "clear": 500, "lift": -1000})");
  EXPECT_EQ(along.thing.name(), "roadhouse");
  EXPECT_EQ(std::get<MapProps::Along>(along.place),
            (MapProps::Along{"loop", 0, 1, 50, MapProps::Side::right, 0, false}));
  EXPECT_EQ(along.yaw, 3600);

  auto scatter = one(R"({"model": "tree", "scatter": {"centre": [0, 0], "radius": 50000, "count": 5000,
                         "scale": [0.01, 100]}, "vary": {"scale": [0.5, 2]}})");
  auto s = std::get<MapProps::Scatter>(scatter.place);
  EXPECT_EQ(s.seed, 1);
  EXPECT_EQ(s.count, 5000);
  EXPECT_EQ(s.scale, (ModelVary::Range{0.01f, 100}));
  EXPECT_EQ(scatter.vary->scale, (ModelVary::Range{0.5f, 2}));

  auto board =
      one(R"({"billboard": {"size": [40, 20], "image": "ad.jpg", "sides": 2, "lit": true, "mount": "bridge"},
                       "at": [0, 0], "scale": 100})");
  EXPECT_EQ(board.thing.name(), "billboard");
  EXPECT_EQ(board.thing.billboard,
            (MapProps::Billboard{40, 20, MapProps::Billboard::Mount::bridge, "ad.jpg", 2, true}));
}

TEST(MapProps, NullCountsAsAbsent) {
  auto p = one(
      R"({"model": "gate", "scene": null, "billboard": null, "at": null, "along": {"route": "r", "bend": true},
                   "yaw": null, "vary": null})");
  EXPECT_EQ(p.thing.kind, Kind::model);
  EXPECT_FALSE(std::get<MapProps::Along>(p.place).every);
  EXPECT_TRUE(std::get<MapProps::Along>(p.place).bend);
}

TEST(MapProps, TellsWhereAndWhyAPlacementIsRefused) {
  struct Case {
    std::string placement;
    std::string path;
    std::string message;
  };
  const std::string oneThing = "a placement has a \"model\", a \"scene\" or a \"billboard\" (one of them)";
  const std::string onePlace = "a placement has one of \"at\", \"along\" or \"scatter\"";
  const std::string far = "a point is within 1,000 km of the map's origin";
  for (const Case& c : std::vector<Case>{
           {R"({"model": "a", "scene": "b", "at": [0, 0]})", "props[0]", oneThing},
           {R"({"at": [0, 0]})", "props[0]", oneThing},
           {R"({"model": "a", "at": [0, 0], "scatter": {}})", "props[0]", onePlace},
           {R"({"model": "a"})", "props[0]", onePlace},
           {R"({"model": "a:b:c", "at": [0, 0]})", "props[0].model",
            "a model is its name in models/ (\"gate\") or \"base:<name>\""},
           {R"({"model": "Gate", "at": [0, 0]})", "props[0].model",
            "a model is its name in models/ (\"gate\") or \"base:<name>\""},
           {R"({"model": "_gate", "at": [0, 0]})", "props[0].model",
            "a model is its name in models/ (\"gate\") or \"base:<name>\""},
           {R"({"scene": "a:", "at": [0, 0]})", "props[0].scene",
            "a scene is its name in scenes/ (\"roadhouse\")"},
           {R"({"model": 3, "at": [0, 0]})", "props[0].model", "expected a string, found a number"},
           {R"({"model": "a", "at": [1000000.5, 0]})", "props[0].at", far},
           {R"({"model": "a", "at": [0, 1, 2]})", "props[0].at",
            "expected a point [x, y], found a list of 3"},
           {R"({"model": "a", "at": [0, 0], "yaw": 3600.5})", "props[0].yaw",
            "yaw is degrees, -3600\u20133600"},
           {R"({"model": "a", "at": [0, 0], "yaw": "north"})", "props[0].yaw",
            "yaw is degrees, -3600\u20133600"},
           {R"({"model": "a", "at": [0, 0], "scale": 0})", "props[0].scale", "scale is 0.01\u2013100"},
           {R"({"model": "a", "at": [0, 0], "clear": -1})", "props[0].clear", "clear is 0\u2013500 m"},
           {R"({"model": "a", "at": [0, 0], "lift": 1000.1})", "props[0].lift", "lift is within 1,000 m"},
           {R"({"model": "a", "at": [0, 0], "vary": {}})", "props[0].vary",
            "vary is for many copies (along or scatter)"},
           {R"({"scene": "a", "along": {"route": "r", "every": 5}, "vary": {}})", "props[0].vary",
            "a scene doesn't vary (its pieces are as the scene lays them out)"},
           {R"({"billboard": {"size": [1, 1]}, "along": {"route": "r", "every": 5}, "vary": {}})",
            "props[0].vary", "a billboard doesn't vary (its size and picture are its own)"},
           {R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 1, "count": 1}, "vary": {"scale": 2}})",
            "props[0].vary.scale", "scale is [smallest, largest], each 0.1\u201310"},
           {R"({"billboard": {"size": [1, 1]}, "along": {"route": "r", "bend": true}})", "props[0].along",
            "a billboard isn't a bent segment"},
           {R"({"model": "a", "at": [0, 0], "Yaw": 1, "extra": 2})", "props[0].Yaw",
            "isn't a field of a placement (model, scene, billboard, at, along, scatter, yaw, scale, clear, "
            "lift, vary)"},
           // along
           {R"({"model": "a", "along": {"every": 5}})", "props[0].along.route", "is missing (it's required)"},
           {R"({"model": "a", "along": {"route": "Loop", "every": 5}})", "props[0].along.route",
            "a route's id, as map.json names it"},
           {R"({"model": "a", "along": {"route": "r", "every": 5, "to": 1.5}})", "props[0].along.from",
            "from and to are fractions of the lap, 0\u20131"},
           {R"({"model": "a", "along": {"route": "r"}})", "props[0].along.every",
            "is missing: how many metres between copies (a bent segment may leave it out)"},
           {R"({"model": "a", "along": {"route": "r", "every": 0.5}})", "props[0].along.every",
            "every is 1\u2013100,000 m"},
           {R"({"model": "a", "along": {"route": "r", "every": 5, "side": "up"}})", "props[0].along.side",
            "side is left, right or both"},
           {R"({"model": "a", "along": {"route": "r", "every": 5, "offset": -2001}})",
            "props[0].along.offset", "offset is within 2,000 m"},
           {R"({"model": "a", "along": {"route": "r", "every": 5, "gap": 1}})", "props[0].along.gap",
            "isn't a field of along (route, from, to, every, side, offset, bend)"},
           // scatter
           {R"({"model": "a", "scatter": {"centre": [0, 2000000], "radius": 1, "count": 1}})",
            "props[0].scatter.centre", far},
           {R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 0, "count": 1}})",
            "props[0].scatter.radius", "radius is up to 50,000 m"},
           {R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 1, "count": 5001}})",
            "props[0].scatter.count", "count is 1\u20135000"},
           {R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 1, "count": 0}})",
            "props[0].scatter.count", "count is 1\u20135000"},
           {R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 1, "count": 1, "seed": -1}})",
            "props[0].scatter.seed", "seed is a whole number, 0 or more"},
           {R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 1, "count": 1, "scale": [2, 1]}})",
            "props[0].scatter.scale", "scale is [smallest, largest], each 0.01\u2013100"},
           {R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 1, "count": 1, "scale": [2]}})",
            "props[0].scatter.scale", "scale is [smallest, largest], each 0.01\u2013100"},
           {R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 1, "count": 1, "spread": 1}})",
            "props[0].scatter.spread", "isn't a field of scatter (centre, radius, count, seed, scale)"},
           // billboard
           {R"({"billboard": {"size": [0.4, 1]}, "at": [0, 0]})", "props[0].billboard.size",
            "size is [across, high] in metres: 0.5\u201340 by 0.5\u201320"},
           {R"({"billboard": {"size": [1, 20.5]}, "at": [0, 0]})", "props[0].billboard.size",
            "size is [across, high] in metres: 0.5\u201340 by 0.5\u201320"},
           {R"({"billboard": {"size": [1, 1], "mount": "pole"}, "at": [0, 0]})", "props[0].billboard.mount",
            "mount is stand, wall or bridge"},
           {R"({"billboard": {"size": [1, 1], "image": "ad.JPG"}, "at": [0, 0]})", "props[0].billboard.image",
            "a picture in billboards/: name.jpg or name.png"},
           {R"({"billboard": {"size": [1, 1], "image": "../ad.png"}, "at": [0, 0]})",
            "props[0].billboard.image", "a picture in billboards/: name.jpg or name.png"},
           {R"({"billboard": {"size": [1, 1], "sides": 3}, "at": [0, 0]})", "props[0].billboard.sides",
            "sides is 1 or 2"},
           {R"({"billboard": {"size": [1, 1], "text": "hi"}, "at": [0, 0]})", "props[0].billboard.text",
            "isn't a field of a billboard (size, mount, image, sides, lit)"},
       }) {
    auto e = refusal(book(c.placement));
    EXPECT_EQ(e.path, c.path) << c.placement;
    EXPECT_EQ(e.message, c.message) << c.placement;
  }
}

TEST(MapProps, RefusesTheWholeBookWhenItIsTooLargeOrAsksTooMuch) {
  std::string empty = "{\"props\": []}";
  MapProps::Limits exact;
  exact.bytes = static_cast<std::int64_t>(empty.size());
  EXPECT_TRUE(MapProps::read(asBytes(empty), exact).props.empty());
  exact.bytes -= 1;
  auto big = refusal(empty, exact);
  EXPECT_EQ(big.path, "");
  EXPECT_EQ(big.message, "props.json is 13 bytes; it may be 12");

  EXPECT_EQ(refusal("{}").path, "props");
  EXPECT_EQ(refusal("{}").message, "is missing (it's required)");
  auto extra = refusal("{\"props\": [], \"Props\": 1, \"version\": 2}");
  EXPECT_EQ(extra.path, "Props");
  EXPECT_EQ(extra.message, "isn't a field of props.json (props)");
  // Unknown keys are refused before any placement is read.
  EXPECT_EQ(refusal("{\"props\": [{}], \"x\": 1}").path, "x");
  EXPECT_EQ(refusal("[]").message, "expected an object { \u2026 }, found a list [ \u2026 ]");
  EXPECT_EQ(refusal("").path, "");
  EXPECT_EQ(refusal("").message.rfind("line 1, column ", 0), 0u);

  MapProps::Limits two;
  two.placements = 2;
  auto many = refusal(book(R"({"model": "a", "at": [0, 0]}, {"model": "a", "at": [0, 0]}, {})"), two);
  EXPECT_EQ(many.path, "props");
  EXPECT_EQ(many.message, "3 placements; a map may have 2");

  MapProps::Limits wide;
  wide.scatter = 20'000;
  std::string scatter = R"({"model": "a", "scatter": {"centre": [0, 0], "radius": 1, "count": 20000}})";
  auto sum = refusal(book(scatter + "," + scatter + "," + scatter), wide);
  EXPECT_EQ(sum.path, "props");
  EXPECT_EQ(sum.message, "60000 copies scattered; a map may have 50000");
  wide.copies = 60'000;
  EXPECT_EQ(MapProps::read(asBytes(book(scatter + "," + scatter + "," + scatter)), wide).props.size(), 3u);
}

TEST(MapProps, ReferencesAreOneNameOrTwoJoinedByAColon) {
  for (const char* good : {"gate", "base:gate", "kit:gate", "a_1-b", "9lives"})
    EXPECT_TRUE(MapProps::validRef(good)) << good;
  for (const char* bad :
       {"", "a:b:c", "Gate", "_gate", "-gate", ":gate", "gate:", "base::gate", "a b", "a/b", "a.b"})
    EXPECT_FALSE(MapProps::validRef(bad)) << bad;
  EXPECT_TRUE(MapProps::validRef(std::string(64, 'a')));
  EXPECT_FALSE(MapProps::validRef(std::string(65, 'a')));
}

TEST(MapProps, CheckReportsWhatTheMapLacks) {
  std::string json = book(R"({"model": "gate", "at": [0, 0]},
                             {"model": "kit:gate", "along": {"route": "gone", "every": 5}},
                             {"model": "base:gate", "at": [0, 0]},
                             {"model": "kit:gate", "along": {"route": "gone", "every": 5}},
                             {"scene": "hut", "at": [0, 0]},
                             {"scene": "hut", "at": [0, 0]},
                             {"billboard": {"size": [1, 1], "image": "ad.png"}, "at": [0, 0]},
                             {"billboard": {"size": [1, 1], "image": "logo.png"}, "along": {"route": "loop", "every": 5}},
                             {"billboard": {"size": [1, 1]}, "at": [0, 0]},
                             {"billboard": {"size": [1, 1]}, "at": [0, 0]})");
  auto checked = MapProps::check(asBytes(json), {"gate"}, {}, {"loop"}, {"logo.png"});
  ASSERT_TRUE(checked.props);
  EXPECT_EQ(checked.props->props.size(), 10u);
  std::vector<MapIssue> expected = {
      MapIssue::error("props.json props[1].model",
                      "\u201ckit:gate\u201d isn't in models/ (or a base model, \"base:<name>\")"),
      MapIssue::error("props.json props[1].along.route", "\u201cgone\u201d isn't one of the map's routes"),
      MapIssue::error("props.json props[3].along.route", "\u201cgone\u201d isn't one of the map's routes"),
      MapIssue::error("props.json props[4].scene", "\u201chut\u201d isn't in scenes/"),
      MapIssue::error("props.json props[6].billboard.image", "\u201cad.png\u201d isn't in billboards/"),
  };
  EXPECT_EQ(checked.issues, expected);

  auto blank = MapProps::check(asBytes(json), {"gate", "kit:gate"}, {"hut"}, {"gone", "loop"}, {});
  ASSERT_EQ(blank.issues.size(), 3u);
  EXPECT_EQ(blank.issues[2],
            MapIssue::warning("props.json props[8].billboard",
                              "the map has no pictures in billboards/, so its billboards are blank"));
}

TEST(MapProps, CheckTurnsAReadingFaultIntoItsOneIssue) {
  auto bad = MapProps::check(asBytes(book(R"({"model": "a", "at": [0, 0], "yaw": 4000})")), {}, {}, {}, {});
  EXPECT_FALSE(bad.props);
  EXPECT_EQ(
      bad.issues,
      (std::vector<MapIssue>{MapIssue::error("props.json props[0].yaw", "yaw is degrees, -3600\u20133600")}));
  auto broken = MapProps::check(asBytes("{"), {}, {}, {}, {});
  ASSERT_EQ(broken.issues.size(), 1u);
  EXPECT_EQ(broken.issues[0].path, "props.json");
}

}  // namespace
}  // namespace tavik
