#include <gtest/gtest.h>

#include "TavikCore/Check/MapValidationChecker.h"
#include "TavikCore/tests/MapCheckSupport.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

TEST(MapValidation, AGoodMapHasNoFindings) {
  EXPECT_EQ(issuesOf(checkedMap()), std::vector<MapIssue>{});
}

TEST(MapValidation, HeaderFindings) {
  const std::string badID =
      " isn't allowed: 2–40 characters of a–z, 0–9 and hyphens, starting with a letter or digit";
  auto map = checkedMap();
  map.id = "Hill";
  map.version = 0;
  map.created = "2026-11-08T19:00";
  map.author.key = std::string(63, 'a') + "A";
  EXPECT_EQ(issuesOf(map),
            (std::vector<MapIssue>{
                error("id", "\"Hill\"" + badID), error("version", "starts at 1"),
                warning("created",
                        "\"2026-11-08T19:00\" isn't an RFC 3339 date (2026-11-08 or 2026-11-08T19:00:00Z)"),
                error("author.key", "expected 64 lower-case hex characters (an Ed25519 public key)")}));
}

TEST(MapValidation, HeaderTexts) {
  auto map = checkedMap();
  map.name = "Hill  Loop";
  map.blurb = "see www.example.com";
  map.license = "CC BY 4.0 @ann";
  map.credits = "Shit maps";
  auto issues = issuesOf(map);
  ASSERT_EQ(paths(issues), (std::vector<std::string>{"name", "blurb", "license", "credits"}));
  EXPECT_EQ(issues[0].message, "has extra spaces (at the ends, or two in a row)");
  EXPECT_EQ(issues[1].message, "no links, addresses or handles");
  EXPECT_EQ(issues[3].message, "has a word Tavik doesn't allow");
  for (const auto& issue : issues) EXPECT_TRUE(issue.isError());
}

TEST(MapValidation, AuthorNames) {
  const std::string reserved =
      "“Admin” is reserved for the app's own maps, and this one isn't signed by a maintainer: show it as "
      "unverified";
  struct Case {
    std::string name;
    bool bundled;
    bool maintainerSigned;
    std::vector<MapIssue> issues;
  } cases[] = {
      {"A", false, false, {error("author.name", "At least 2 characters.")}},
      {"Big Shit", false, false, {error("author.name", "Please choose a different name.")}},
      {"Admin", false, false, {warning("author.name", reserved)}},
      {"Admin", true, false, {}},
      {"Admin", false, true, {}},
      {"Ann Rider", false, false, {}},
  };
  for (const auto& c : cases) {
    auto map = checkedMap();
    map.author.name = c.name;
    EXPECT_EQ(issuesOf(map, c.bundled, c.maintainerSigned), c.issues) << c.name;
  }
}

TEST(MapValidation, CreatedDates) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {{"2026-11-08", true},
               {"2026-11-08T19:00Z", true},
               {"2026-11-08T19:00:00.5+01:00", true},
               {"2026-11-08T19:00:00.123456789-05:30", true},
               {"2026-11-08T19:00:00.1234567890Z", false},
               {"2026-11-08T19:00", false},
               {"08/11/2026", false},
               {"2026-11-08T19:00:00.Z", false},
               {"2026-11-08Z", false},
               {"2026-11-08T19:00Z ", false},
               {"２０２６-11-08", false}};
  for (const auto& c : cases) {
    auto map = checkedMap();
    map.created = c.text;
    EXPECT_EQ(issuesOf(map).empty(), c.ok) << c.text;
  }
}

TEST(MapValidation, AuthorKeys) {
  const std::string good(64, 'a');
  for (const auto& [key, ok] :
       std::vector<std::pair<std::string, bool>>{{good, true},
                                                 {"0123456789abcdef" + good.substr(16), true},
                                                 {std::string(62, 'a'), false},
                                                 {std::string(66, 'a'), false},
                                                 {"A" + good.substr(1), false},
                                                 {"g" + good.substr(1), false}}) {
    auto map = checkedMap();
    map.author.key = key;
    EXPECT_EQ(issuesOf(map).empty(), ok) << key;
  }
}

TEST(MapValidation, RouteCountOutOfRangeSkipsEveryRoute) {
  auto map = checkedMap();
  auto bad = map.routes[0];
  bad.id = "X";
  bad.points.clear();
  map.routes.assign(33, bad);
  EXPECT_EQ(issuesOf(map),
            std::vector<MapIssue>{error("routes", "a map has 1 to 32 routes; this one has 33")});
  map.routes.clear();
  EXPECT_EQ(issuesOf(map),
            std::vector<MapIssue>{error("routes", "a map has 1 to 32 routes; this one has 0")});
  auto limits = MapLimits::standard;
  limits.routes = 33;
  map.routes.assign(33, checkedMap().routes[0]);
  EXPECT_EQ(issuesUnder(map, limits).size(), 32u);  // 32 duplicate ids
}

TEST(MapValidation, DuplicateRouteIDsAndIndexes) {
  auto map = checkedMap();
  auto route = map.routes[0];
  route.index = 5;
  map.routes = {route, route, route};
  auto issues = issuesOf(map, true);
  EXPECT_EQ(issues, (std::vector<MapIssue>{error("routes[1].id", "\"main\" is used by two routes"),
                                           error("routes[1].index", "5 is used by two routes"),
                                           error("routes[2].id", "\"main\" is used by two routes"),
                                           error("routes[2].index", "5 is used by two routes")}));
}

TEST(MapValidation, PointsCountAndFirstFarPoint) {
  auto map = checkedMap();
  map.world.terrain = MapFile::Terrain{};
  map.world.terrain->coasts = {{{-3000, 5000}, {-4000, 5000}}};
  EXPECT_EQ(issuesOf(map),
            (std::vector<MapIssue>{
                error("world.terrain.coasts[0]", "needs 3 to 20000 points; it has 2"),
                error("world.terrain.coasts[0][0]", "[-3000, 5000] is far outside the world's box")}));
  // A quarter of the side beyond an edge is still inside; a huge value is
  // written in full.
  map.world.terrain->coasts = {{{-2500, 12'500}, {0, 0}, {1e19, 0.5}}};
  EXPECT_EQ(issuesOf(map),
            (std::vector<MapIssue>{error("world.terrain.coasts[0][2]",
                                         "[10000000000000000000, 0] is far outside the world's box")}));
}

TEST(MapValidation, WordSets) {
  EXPECT_EQ(MapValidation::roadKinds(), (std::set<std::string>{"tarmac", "dirt", "tunnel", "bridge"}));
  EXPECT_EQ(MapValidation::surfaces().size(), 5u);
  EXPECT_EQ(MapValidation::flavours().size(), 4u);
  EXPECT_EQ(MapValidation::lumpKinds(), std::set<std::string>{"city"});
}

TEST(MapValidation, ClosingTheLap) {
  using Leg = MapFile::Leg;
  struct Case {
    std::vector<Leg> legs;
    std::vector<double> lengths;
    std::vector<double> grades;
  } cases[] = {
      // Flats share the rise in proportion: net 20 m over 2000 m of flats.
      {{leg(1000, 4), leg(1000, 1), leg(1000, -1), leg(1000, -2)}, {1000, 1000, 1000, 1000}, {4, 0, -2, -2}},
      // No flat road leg (a sprint is never flat): the longest takes it all, the first of equals.
      {{leg(1000, 3), leg(2000, -2), leg(2000, 2), leg(500, 0, "sprint")},
       {1000, 2000, 2000, 500},
       {3, -3.5, 2, 0}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    auto grades = MapValidation::Checker::closed(c.legs, c.lengths);
    ASSERT_EQ(grades.size(), c.grades.size());
    double net = 0;
    for (std::size_t j = 0; j < grades.size(); ++j) {
      EXPECT_NEAR(grades[j], c.grades[j], 1e-9) << j;
      net += grades[j] / 100 * c.lengths[j];
    }
    EXPECT_NEAR(net, 0, 1e-9);
  }
}

}  // namespace
}  // namespace tavik
