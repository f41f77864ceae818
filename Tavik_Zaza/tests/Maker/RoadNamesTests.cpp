#include <gtest/gtest.h>

#include "TavikFoundation/Text/Unicode.h"
#include "Tavik_Zaza/Maker/RoadNames.h"
#include "Tavik_Zaza/Maker/RoadWay.h"
#include "TrackFixtures.h"

namespace tavik {
namespace {

RoadWay named(std::map<std::string, std::string> tags, std::vector<Point2> points) {
  std::vector<std::int64_t> nodes;
  for (std::size_t i = 0; i < points.size(); ++i) nodes.push_back(static_cast<std::int64_t>(i));
  return RoadWay(1, tags, nodes, points);
}

TEST(RoadNamesClean, TrimsTransliteratesAndFitsWords) {
  EXPECT_EQ(RoadNames::clean("  Rue de la Paix\n"), "Rue de la Paix");
  EXPECT_EQ(RoadNames::clean(""), std::nullopt);
  EXPECT_EQ(RoadNames::clean(" \t\n"), std::nullopt);
  EXPECT_EQ(RoadNames::clean("Hauptstraße"), "Hauptstraße");  // already a label

  auto greek = RoadNames::clean("Οδός Ερμού");
  ASSERT_TRUE(greek.has_value());
  EXPECT_FALSE(greek->empty());
  for (unsigned char c : *greek) EXPECT_LT(c, 0xCE) << *greek;  // no Greek bytes left

  EXPECT_EQ(RoadNames::clean("Pond #3 -- East"), "Pond 3 -- East");
  EXPECT_EQ(RoadNames::clean("★★ Way ★★"), "Way");
  EXPECT_EQ(RoadNames::clean("☃☃☃"), std::nullopt);
  EXPECT_EQ(RoadNames::clean("Visit www.example.com"), std::nullopt);

  // 60 characters: whole words while they fit in 48, a long word skipped and a later short one kept.
  std::string longName = "Avenue of the Remarkably Extraordinary Supercalifragilistic Y";
  auto fitted = RoadNames::clean(longName + " !");
  ASSERT_TRUE(fitted.has_value());
  EXPECT_EQ(*fitted, "Avenue of the Remarkably Extraordinary Y");
  EXPECT_LE(unicode::graphemeCount(*fitted), 48u);
}

TEST(RoadNamesAlong, NamesPointsNearRoadsRunningTheSameWay) {
  auto path = fixtures::line(200, 5);
  std::vector<RoadWay> ways{
      named({{"ref", "D 42"}}, {{-10, 18}, {100, 18}}),            // 18 m beside: names
      named({{"name", "Far Lane"}}, {{100, 19}, {250, 19}}),       // 19 m beside: does not
      named({{"name", "Cross Street"}}, {{150, -50}, {150, 50}}),  // square across
      named({{"highway", "residential"}}, {{0, 1}, {200, 1}}),     // no label
  };
  auto names = RoadNames::along(path, ways);
  ASSERT_EQ(names.size(), path.size());
  EXPECT_EQ(names[0], "D 42");
  EXPECT_EQ(names[20], "D 42");
  EXPECT_EQ(names[25], std::nullopt);
  EXPECT_EQ(names[30], std::nullopt);  // on the crossing
  EXPECT_EQ(names[35], std::nullopt);
}

TEST(RoadNamesAlong, LeavesOutSegmentsSpanningTooManyCells) {
  auto path = fixtures::line(100, 5);
  // A 1.6 km diagonal covers 47 × 47 cells of 25 m, under the limit, so it names the path.
  auto diagonal = named({{"name", "Diagonal"}}, {{-565.7, -565.7}, {565.7, 565.7}});
  EXPECT_EQ(RoadNames::along({{0, 0}, {5, 5}, {10, 10}}, {diagonal})[1], "Diagonal");
  // 2.5 km along each axis is 101 × 101 cells: left out.
  auto huge = named({{"name", "Huge"}}, {{-1250, -1250}, {1250, 1250}});
  EXPECT_EQ(RoadNames::along({{0, 0}, {5, 5}, {10, 10}}, {huge})[1], std::nullopt);
  auto broken = named({{"name", "Broken"}}, {{0, 0}, {1e300, 0}, {std::nan(""), 0}});
  EXPECT_EQ(RoadNames::along(path, {broken})[0], std::nullopt);
}

TEST(RoadNamesStreets, MergesShortAndNamelessRuns) {
  using Names = std::vector<std::optional<std::string>>;
  auto run = [](Names& into, std::optional<std::string> name, int n) { into.insert(into.end(), n, name); };

  Names half;
  run(half, "A", 10);
  run(half, std::nullopt, 10);
  EXPECT_TRUE(RoadNames::streets(half, 10, 0.6).empty());
  EXPECT_TRUE(RoadNames::streets({}, 10, 0.6).empty());

  Names shortMiddle;
  run(shortMiddle, "A", 20);
  run(shortMiddle, "B", 11);  // 110 m: too short
  run(shortMiddle, "A", 20);
  EXPECT_EQ(RoadNames::streets(shortMiddle, 10, 0.6), (std::vector<RoadNames::Street>{{0, "A"}}));

  Names namelessFirst;
  run(namelessFirst, std::nullopt, 5);
  run(namelessFirst, "A", 20);
  run(namelessFirst, "B", 20);
  EXPECT_EQ(RoadNames::streets(namelessFirst, 10, 0.6),
            (std::vector<RoadNames::Street>{{0, "A"}, {25.0 / 45, "B"}}));
  // A step of 0 still gives an answer.
  EXPECT_EQ(RoadNames::streets(namelessFirst, 0, 0.6).size(), 2u);
}

}  // namespace
}  // namespace tavik
