#include <gtest/gtest.h>

#include "Tavik_Zaza/Maker/RoadRouter.h"
#include "Tavik_Zaza/Maker/RoadWay.h"

namespace tavik {
namespace {

using Tags = std::map<std::string, std::string>;

RoadWay way(std::int64_t id, Tags tags, std::vector<std::int64_t> nodes, std::vector<Point2> points) {
  return RoadWay(id, tags, std::move(nodes), std::move(points));
}

TEST(RoadWay, ReadsKindNamesAndBicycleRules) {
  auto w = way(7,
               {{"highway", "residential"},
                {"name", " Main Street\n"},
                {"ref", ";B 12;A 3"},
                {"bicycle", "designated"}},
               {1, 2}, {{0, 0}, {1, 0}});
  EXPECT_EQ(w.kind, "residential");
  EXPECT_EQ(w.name, "Main Street");
  EXPECT_EQ(w.ref, "B 12");
  EXPECT_TRUE(w.bikesWelcome);
  EXPECT_EQ(way(1, {}, {}, {}).kind, "road");

  struct Case {
    Tags tags;
    int oneway;
  };
  std::vector<Case> cases{
      {{{"oneway", "yes"}}, 1},
      {{{"oneway", "-1"}}, -1},
      {{{"oneway", "reverse"}}, -1},
      {{{"oneway", "no"}}, 0},
      {{{"oneway", "yes"}, {"oneway:bicycle", "no"}}, 0},
      {{{"oneway", "yes"}, {"cycleway", "opposite_lane"}}, 0},
      {{{"junction", "roundabout"}}, 1},
      {{{"junction", "circular"}}, 0},
      {{{"oneway", "true"}, {"junction", "roundabout"}}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(way(1, c.tags, {}, {}).oneway, c.oneway);
}

TEST(RoadRouter, CostFactorsByKind) {
  EXPECT_FALSE(RoadRouter::cost("motorway", true).has_value());
  EXPECT_FALSE(RoadRouter::cost("steps", true).has_value());
  EXPECT_EQ(RoadRouter::cost("footway", true), 1.5);
  EXPECT_EQ(RoadRouter::cost("footway", false), 5.0);
  EXPECT_EQ(RoadRouter::cost("track", false), 2.2);
  EXPECT_EQ(RoadRouter::cost("cycleway", false), 0.95);
  EXPECT_EQ(RoadRouter::cost("service", false), 1.0);
  EXPECT_EQ(RoadRouter::cost("primary_link", false), 1.15);
}

TEST(RoadRouter, HeapPopsLeastFirstAndKeepsPushOrderOnTies) {
  RoadRouter::MinHeap heap;
  heap.push({2, 0});
  heap.push({1, 1});
  heap.push({1, 2});
  EXPECT_EQ(heap.pop()->vertex, 1);
  EXPECT_EQ(heap.pop()->vertex, 2);
  EXPECT_EQ(heap.pop()->vertex, 0);
  EXPECT_FALSE(heap.pop().has_value());
}

TEST(RoadRouter, RoutesOverSharedNodesOnly) {
  Tags road{{"highway", "residential"}};
  auto a = way(1, road, {1, 2, 3}, {{0, 0}, {100, 0}, {200, 0}});
  auto b = way(2, road, {3, 4}, {{200, 0}, {200, 100}});
  auto route = RoadRouter::route({-5, 0}, {200, 105}, {a, b}, 50);
  ASSERT_TRUE(route.has_value());
  EXPECT_EQ(*route, (std::vector<Point2>{{0, 0}, {100, 0}, {200, 0}, {200, 100}}));

  auto crossing = way(3, road, {10, 11}, {{100, -100}, {100, 100}});  // crosses a at (100, 0) without a node
  EXPECT_FALSE(RoadRouter::route({100, -100}, {0, 0}, {a, crossing}, 10).has_value());
  EXPECT_EQ(RoadRouter::route({1, 1}, {-1, -1}, {a}, 10), (std::vector<Point2>{{0, 0}}));
  EXPECT_FALSE(RoadRouter::route({0, 0}, {200, 600}, {a, b}, 400).has_value());  // goal beyond reach
}

TEST(RoadRouter, OneWaysAndUnridableWays) {
  auto oneway = way(1, {{"highway", "residential"}, {"oneway", "yes"}}, {1, 2}, {{0, 0}, {100, 0}});
  EXPECT_TRUE(RoadRouter::route({0, 0}, {100, 0}, {oneway}, 5).has_value());
  EXPECT_FALSE(RoadRouter::route({100, 0}, {0, 0}, {oneway}, 5).has_value());
  auto against = way(1, {{"highway", "residential"}, {"oneway", "-1"}}, {1, 2}, {{0, 0}, {100, 0}});
  EXPECT_TRUE(RoadRouter::route({100, 0}, {0, 0}, {against}, 5).has_value());
  auto steps = way(1, {{"highway", "steps"}, {"bicycle", "yes"}}, {1, 2}, {{0, 0}, {100, 0}});
  EXPECT_FALSE(RoadRouter::route({0, 0}, {100, 0}, {steps}, 5).has_value());
  auto single = way(1, {{"highway", "residential"}}, {1}, {{0, 0}});
  auto uneven = way(2, {{"highway", "residential"}}, {1, 2, 3}, {{0, 0}, {100, 0}});
  EXPECT_FALSE(RoadRouter::route({0, 0}, {100, 0}, {single, uneven}, 5).has_value());
}

TEST(RoadRouter, StartSnapsToANodeWithAWayOut) {
  // The nearest node to the start ends a one-way street; the next nearest has a way out.
  auto oneway = way(1, {{"highway", "residential"}, {"oneway", "yes"}}, {1, 2}, {{-100, 0}, {0, 0}});
  auto onward = way(2, {{"highway", "residential"}}, {3, 4}, {{0, 10}, {100, 10}});
  auto route = RoadRouter::route({0, 1}, {100, 10}, {oneway, onward}, 50);
  ASSERT_TRUE(route.has_value());
  EXPECT_EQ(route->front(), (Point2{0, 10}));
}

TEST(RoadRouter, PrefersTheCyclewayOnEqualLength) {
  auto street = way(1, {{"highway", "residential"}}, {1, 2, 3}, {{0, 0}, {50, 50}, {100, 0}});
  auto cycleway = way(2, {{"highway", "cycleway"}}, {1, 4, 3}, {{0, 0}, {50, -50}, {100, 0}});
  auto route = RoadRouter::route({0, 0}, {100, 0}, {street, cycleway}, 5);
  ASSERT_TRUE(route.has_value());
  EXPECT_EQ((*route)[1], (Point2{50, -50}));
  // A designated footway costs 1.5 a metre, an ordinary one 5: a 3× detour on the street wins over the
  // latter.
  auto foot = way(3, {{"highway", "footway"}}, {1, 5, 3}, {{0, 0}, {50, -1}, {100, 0}});
  auto longStreet = way(4, {{"highway", "residential"}}, {1, 6, 3}, {{0, 0}, {50, 140}, {100, 0}});
  EXPECT_EQ((*RoadRouter::route({0, 0}, {100, 0}, {foot, longStreet}, 5))[1], (Point2{50, 140}));
  foot = way(3, {{"highway", "footway"}, {"bicycle", "designated"}}, {1, 5, 3}, {{0, 0}, {50, -1}, {100, 0}});
  EXPECT_EQ((*RoadRouter::route({0, 0}, {100, 0}, {foot, longStreet}, 5))[1], (Point2{50, -1}));
}

}  // namespace
}  // namespace tavik
