#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/PropCopy.h"

namespace tavik {
namespace {

constexpr float pi = static_cast<float>(std::numbers::pi);

// A straight road along +x from the world's origin, ground at height 2.
class StraightRoad : public PropRoad {
 public:
  explicit StraightRoad(double length) : length_(length) {}
  double length() const override { return length_; }
  WorldPoint position(double d) const override { return {static_cast<float>(d), 0}; }
  WorldPoint direction(double) const override { return {1, 0}; }
  float height(double) const override { return 2; }

 private:
  double length_;
};

WorldPoint identity(Point2 p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}
bool nowhere(WorldPoint) {
  return false;
}
std::optional<float> noSegment(const std::string&) {
  return std::nullopt;
}

struct World {
  StraightRoad loop{100};
  StraightRoad stub{1};
  MapProps::Roads roads{{"loop", &loop}, {"stub", &stub}};
  MapProps::OnRoad onRoad = nowhere;
  MapProps::SegmentOf segment = noSegment;

  std::vector<PropCopy> copies(const std::string& json, std::int64_t limit = 50'000) const {
    MapProps::Limits limits;
    limits.scatter = 20'000;
    MapProps book = MapProps::read(asBytes("{\"props\": [" + json + "]}"), limits);
    return book.copies(identity, roads, onRoad, segment, limit);
  }
};

std::vector<float> xs(const std::vector<PropCopy>& copies) {
  std::vector<float> out;
  for (const auto& c : copies) out.push_back(c.at.x);
  return out;
}

const std::string point =
    R"({"model": "gate", "at": [3, 4], "yaw": 90, "scale": 2, "lift": 1.5, "clear": 10})";
const std::string scatter20 =
    R"({"model": "tree", "scatter": {"centre": [0, 0], "radius": 100, "count": 20}})";

TEST(PropCopies, APointPlacementGivesOneCopy) {
  World w;
  auto copies = w.copies(point);
  ASSERT_EQ(copies.size(), 1u);
  const PropCopy& c = copies[0];
  EXPECT_EQ(c.thing, MapProps::Thing::model("gate"));
  EXPECT_EQ(c.at, (WorldPoint{3, 4}));
  EXPECT_EQ(c.yaw, static_cast<float>(90 * -std::numbers::pi / 180));
  EXPECT_EQ(c.yaw, -pi / 2);
  EXPECT_EQ(c.scale, 2);
  EXPECT_EQ(c.lift, 1.5f);
  EXPECT_EQ(c.clear, 10);
  EXPECT_TRUE(c.tints.empty());
  EXPECT_FALSE(c.bend);
  EXPECT_EQ(c.placement, 0);
}

TEST(PropCopies, TheLimitStopsBetweenPlacementsButNotInsideAScatter) {
  World w;
  EXPECT_TRUE(w.copies(point, 0).empty());
  EXPECT_TRUE(MapProps{}.copies(identity, w.roads, nowhere, noSegment, 10).empty());
  auto copies = w.copies(scatter20 + "," + point, 10);
  EXPECT_EQ(copies.size(), 20u);
  for (const auto& c : copies) EXPECT_EQ(c.placement, 0);
  auto row = w.copies(R"({"model": "post", "along": {"route": "loop", "every": 3}})", 10);
  EXPECT_EQ(row.size(), 10u);
}

TEST(PropCopies, ScattersFollowTheirSeedExactly) {
  // Figures from an independent rendering of the seeded draws.
  World w;
  auto copies = w.copies(
      R"({"model": "tree", "scatter": {"centre": [0, 0], "radius": 100, "count": 3, "seed": 5, "scale": [0.5, 1.5]},
          "scale": 2})");
  ASSERT_EQ(copies.size(), 3u);
  struct Expected {
    float x, z, yaw, f;
  };
  Expected expected[] = {
      {-21.325651168823242f, -13.662308692932129f, 0.14048096537590027f, 1.1640833616256714f},
      {32.43149948120117f, 5.833461284637451f, 3.7781150341033936f, 1.12075674533844f},
      {-30.824739456176758f, -22.675683975219727f, 0.13875186443328857f, 1.016960859298706f}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(copies[i].at.x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(copies[i].at.z, expected[i].z, 1e-4) << i;
    EXPECT_EQ(copies[i].yaw, expected[i].yaw) << i;
    EXPECT_EQ(copies[i].scale, 2 * expected[i].f) << i;
  }
}

TEST(PropCopies, AScattersVariationIsDrawnAfterItsPlaceAndTurn) {
  World w;
  auto copies =
      w.copies(R"({"model": "tree", "scatter": {"centre": [0, 0], "radius": 10, "count": 2, "seed": 9},
                             "vary": {"scale": [0.5, 2], "tint": {"kit": ["#000000", "#808080", "#ffffff"]}}})");
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].yaw, 1.2118808031082153f);
  EXPECT_EQ(copies[0].scale, 0.7774168252944946f);
  EXPECT_EQ(copies[0].tints.at("kit"), *ModelMaterials::colour("#000000"));
  EXPECT_EQ(copies[1].yaw, 1.7887568473815918f);
  EXPECT_EQ(copies[1].scale, 0.9156856536865234f);
  EXPECT_EQ(copies[1].tints.at("kit"), *ModelMaterials::colour("#808080"));
}

TEST(PropCopies, ScattersShareTheirSeedAcrossPlacementsAndDropCandidatesOnRoads) {
  World w;
  auto copies = w.copies(scatter20 + "," + scatter20);
  ASSERT_EQ(copies.size(), 40u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(copies[i].at, copies[20 + i].at) << i;

  w.onRoad = [](WorldPoint) { return true; };
  EXPECT_TRUE(w.copies(scatter20).empty());
  int asked = 0;
  w.onRoad = [&](WorldPoint p) { return ++asked, p.x > 0; };
  auto west = w.copies(scatter20);
  EXPECT_LE(asked, 160);
  for (const auto& c : west) EXPECT_LE(c.at.x, 0);
}

TEST(PropCopies, AVariationWithoutChoicesDrawsNothing) {
  World w;
  auto plain = w.copies(scatter20);
  auto fixed = w.copies(R"({"model": "tree", "scatter": {"centre": [0, 0], "radius": 100, "count": 20},
                             "vary": {"scale": [1.5, 1.5], "tint": {"paint": ["#ff0000"]}}})");
  ASSERT_EQ(fixed.size(), plain.size());
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(fixed[i].at, plain[i].at);
    EXPECT_EQ(fixed[i].scale, 1.5f);
    EXPECT_EQ(fixed[i].tints.size(), 1u);
  }
}

TEST(PropCopies, RowsRunAlongTheStretchAndWrapPastTheLapsEnd) {
  World w;
  auto wrapped =
      w.copies(R"({"model": "post", "along": {"route": "loop", "every": 10, "from": 0.75, "to": 0.25}})");
  EXPECT_EQ(xs(wrapped), (std::vector<float>{75, 85, 95, 5, 15, 25}));
  auto lap =
      w.copies(R"({"model": "post", "along": {"route": "loop", "every": 10, "from": 0.5, "to": 0.5}})");
  EXPECT_EQ(xs(lap), (std::vector<float>{50, 60, 70, 80, 90, 0, 10, 20, 30, 40, 50}));
}

TEST(PropCopies, BothSidesGiveTheRightRowFirstFacingOppositeWays) {
  World w;
  auto rows = w.copies(R"({"model": "post", "along": {"route": "loop", "every": 50, "to": 0.5, "side": "both",
                           "offset": 4}, "yaw": 10})");
  ASSERT_EQ(rows.size(), 4u);
  float yaw = static_cast<float>(10 * std::numbers::pi / 180);
  EXPECT_EQ(rows[0].at, (WorldPoint{0, 4}));
  EXPECT_EQ(rows[1].at, (WorldPoint{50, 4}));
  EXPECT_EQ(rows[2].at, (WorldPoint{0, -4}));
  EXPECT_EQ(rows[0].yaw, std::atan2(-1.0f, -0.0f) - yaw);
  EXPECT_EQ(rows[2].yaw, std::atan2(1.0f, 0.0f) - yaw);
  EXPECT_NEAR(rows[2].yaw - rows[0].yaw, pi, 1e-6);
}

TEST(PropCopies, MissingOrTinyRoadsGiveNoCopiesAndTheBookGoesOn) {
  World w;
  auto copies = w.copies(R"({"model": "a", "along": {"route": "gone", "every": 5}},
                            {"model": "b", "along": {"route": "stub", "every": 5}}, )" +
                         point);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].placement, 2);
}

TEST(PropCopies, ThePlacementIndexSeedsARowsVariation) {
  World w;
  std::string row = R"({"model": "post", "along": {"route": "loop", "every": 10},
                        "vary": {"tint": {"paint": ["#000000", "#111111", "#222222", "#333333", "#444444"]}}})";
  auto copies = w.copies(row + "," + row);
  ASSERT_EQ(copies.size(), 22u);
  // Palette indices from an independent rendering of the seeded draws.
  const char* palette[] = {"#000000", "#111111", "#222222", "#333333", "#444444"};
  int first[] = {1, 1, 1, 0}, second[] = {3, 4, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(copies[i].tints.at("paint"), *ModelMaterials::colour(palette[first[i]])) << i;
    EXPECT_EQ(copies[11 + i].tints.at("paint"), *ModelMaterials::colour(palette[second[i]])) << i;
  }
  EXPECT_EQ(copies, w.copies(row + "," + row));
}

TEST(PropCopies, BentSegmentsLayModelsEndToEnd) {
  World w;
  w.segment = [](const std::string& ref) -> std::optional<float> {
    if (ref == "fence") return 4.0f;
    if (ref == "twig") return 0.1f;
    return std::nullopt;
  };
  auto fence =
      w.copies(R"({"model": "fence", "along": {"route": "loop", "to": 0.1, "bend": true, "offset": 3},
                            "scale": 0.5})");
  EXPECT_EQ(xs(fence), (std::vector<float>{0, 2, 4, 6, 8}));
  ASSERT_TRUE(fence[1].bend);
  EXPECT_EQ(*fence[1].bend, (PropCopy::Bend{"loop", 2, 1, 3}));
  EXPECT_TRUE(fence[1].tints.empty());

  auto spaced =
      w.copies(R"({"model": "fence", "along": {"route": "loop", "to": 0.1, "bend": true, "every": 5}})");
  EXPECT_EQ(xs(spaced), (std::vector<float>{0, 5}));
  for (const char* model : {"twig", "nothing"})
    EXPECT_TRUE(
        w.copies(std::string(R"({"model": ")") + model + R"(", "along": {"route": "loop", "bend": true}})")
            .empty())
        << model;
  EXPECT_TRUE(w.copies(R"({"scene": "fence", "along": {"route": "loop", "bend": true}})").empty());
}

TEST(PropCopies, BentPointsFollowTheRoadFromTheCopysStart) {
  StraightRoad road(100);
  PropCopy::ZRange z{-1, 3};
  Vec3f left = bentPoint({0, 0, -1}, road, {"loop", 10, -1, 2}, z, 1, 0.5f);
  EXPECT_EQ(left, (Vec3f{10, 2.5f, -2}));
  Vec3f right = bentPoint({0, 1, 3}, road, {"loop", 10, 1, 2}, z, 2, 0);
  EXPECT_EQ(right, (Vec3f{10, 4, 2}));
  // The far end of the model lies further along; distances wrap around the lap.
  Vec3f wrapped = bentPoint({1, 0, -1}, road, {"loop", 98, 1, 0}, z, 1, 0);
  EXPECT_EQ(wrapped, (Vec3f{2, 2, 1}));
}

TEST(PropCopies, FacingIsTheTurnTowardADirection) {
  EXPECT_EQ(MapProps::facing({0, -1}), 0.0f);
  EXPECT_EQ(MapProps::facing({1, 0}), std::atan2(-1.0f, -0.0f));
  EXPECT_NEAR(MapProps::facing({-1, 0}), pi / 2, 1e-7);
}

}  // namespace
}  // namespace tavik
