#include <gtest/gtest.h>

#include "TavikCore/tests/MapCheckSupport.h"

namespace tavik {
namespace {

using Route = MapFile::Route;

MapValidation::Result validated(const MapFile& map, const std::optional<Bytes>& hash = std::nullopt,
                                bool bundled = false, const MapLimits& limits = MapLimits::standard) {
  return MapValidation::validate(map, hash, limits, bundled, false, std::nullopt, std::nullopt);
}

template <class Change>
MapValidation::Result withRoute(Change&& change, const MapLimits& limits = MapLimits::standard) {
  auto map = checkedMap();
  change(map.routes[0]);
  return validated(map, std::nullopt, false, limits);
}

TEST(MapLapChecks, SummaryOfAGoodRoute) {
  auto map = checkedMap();
  map.routes[0].multiplayer = true;
  map.routes[0].legs = {leg(1000, 0), leg(300, 0, "sprint"), leg(2900, 0)};
  map.routes[0].legs[1].name = "Line";
  auto result = validated(map);
  EXPECT_TRUE(result.issues.empty());
  ASSERT_EQ(result.routes.size(), 1u);
  const auto& summary = result.routes[0];
  EXPECT_EQ(summary.id, "main");
  EXPECT_EQ(summary.designID, "main");
  EXPECT_EQ(summary.name, "Main");
  EXPECT_EQ(summary.lapLength, 4200);
  EXPECT_EQ(summary.forks, 0);
  EXPECT_TRUE(summary.multiplayer);
  ASSERT_TRUE(summary.lap);
  EXPECT_EQ(summary.physicsHash, summary.lap->physicsHash());
  EXPECT_EQ(summary.ascent, summary.lap->course().ascent);
  EXPECT_EQ(summary.banners, std::vector<std::string>{"Sprint Line 1.0–1.3 km"});
}

TEST(MapLapChecks, DesignIDsCarryTheContentHash) {
  const Bytes hash{0x3f, 0xa0, 0x00, 0x12, 0x9b, 0xc4, 0xff, 0xee};
  auto map = checkedMap();
  EXPECT_EQ(validated(map, hash).routes.at(0).designID, "main@3fa000129bc4");
  EXPECT_EQ(validated(map, hash, true).routes.at(0).designID, "main");
  EXPECT_EQ(validated(map).routes.at(0).designID, "main");
}

TEST(MapLapChecks, LapLengthEndsTheRoute) {
  auto limits = MapLimits::standard;
  limits.minLap = 5000;
  auto result = withRoute([](Route&) {}, limits);
  EXPECT_EQ(result.issues,
            std::vector<MapIssue>{
                error("routes[0].points", "the lap is 4.20 km long; a lap is 5.00 km to 300.00 km")});
  EXPECT_TRUE(result.routes.empty());
}

TEST(MapLapChecks, LegsStretchedToTheRoad) {
  const std::string sums = "the legs add up to ";
  struct Case {
    double written;
    std::vector<MapIssue> issues;
  } cases[] = {
      {8400,
       {warning("routes[0].legs",
                sums + "8.40 km but the road is 4.20 km long, so they're stretched by -50%")}},
      {2100,
       {warning("routes[0].legs",
                sums + "2.10 km but the road is 4.20 km long, so they're stretched by +100%")}},
      {4032, {}},
      {3948,
       {warning("routes[0].legs",
                sums + "3.95 km but the road is 4.20 km long, so they're stretched by +6%")}},
      {8401,
       {error("routes[0].legs",
              sums + "8.40 km but the road is 4.20 km long. True-scale legs are stretched to the "
                     "road; make them add up to its length.")}},
  };
  for (const auto& c : cases) {
    auto result = withRoute([&](Route& r) { r.legs = {leg(c.written, 0)}; });
    EXPECT_EQ(result.issues, c.issues) << c.written;
    EXPECT_EQ(result.routes.size(), c.written == 8401 ? 0u : 1u);
  }
}

TEST(MapLapChecks, ClosingHeightAndSteepness) {
  const std::string open = "the lap doesn't come back to the height it starts at: it ";
  const std::string tail = " m net (at most 10 m, which the flats are tilted to take up)";
  struct Case {
    std::vector<MapFile::Leg> legs;
    std::vector<MapIssue> issues;
  } cases[] = {
      {{leg(1000, 1), leg(3200, 0)}, {}},
      {{leg(1000, 1.001), leg(3200, 0)}, {error("routes[0].legs", open + "climbs 10" + tail)}},
      {{leg(1000, -3), leg(3200, 0)}, {error("routes[0].legs", open + "drops 30" + tail)}},
      {{leg(1000, 20), leg(3200, -6.25)},
       {error("routes[0].legs[0]", "20.0% at 0.00 km is steeper than the 20.0% limit")}},
      // No flat: the longest leg takes up the rise (2 - 4.5 = -2.5 %); the short wall stays steep.
      {{leg(4000, 2), leg(200, 50)},
       {error("routes[0].legs", open + "climbs 180" + tail),
        error("routes[0].legs[1]", "50.0% at 4.00 km is steeper than the 20.0% limit")}},
  };
  for (const auto& c : cases) {
    auto result = withRoute([&](Route& r) { r.legs = c.legs; });
    EXPECT_EQ(result.issues, c.issues);
    EXPECT_EQ(result.routes.size(), c.issues.empty() ? 1u : 0u);
  }
}

TEST(MapLapChecks, ForkJunctionsAndRise) {
  const std::string within = " between the junctions: they must meet again at the same height (within 10 m)";
  auto fork = [](double end, std::vector<MapFile::Leg> legs) {
    return MapFile::Fork{0.1, end, {}, std::move(legs), std::nullopt, {}};
  };
  struct Case {
    MapFile::Fork fork;
    std::vector<MapIssue> issues;
  } cases[] = {
      {fork(519.0 / 4200, {leg(99, 0)}),
       {error("routes[0].forks[0]", "the main road between the junctions is only 99 m; at least 100 m")}},
      {fork(0.3, {leg(500, 5)}),
       {error("routes[0].forks[0].legs",
              "the other road climbs 25 m but the main road climbs 0 m" + within)}},
      {fork(0.3, {leg(500, -4)}),
       {error("routes[0].forks[0].legs", "the other road drops 20 m but the main road climbs 0 m" + within)}},
  };
  for (const auto& c : cases) {
    auto result = withRoute([&](Route& r) { r.forks = {c.fork}; });
    std::erase_if(result.issues,
                  [](const MapIssue& i) { return i.message.starts_with("the other road's legs"); });
    EXPECT_EQ(result.issues, c.issues);
    EXPECT_TRUE(result.routes.empty());
  }
  // A rise that differs by exactly the tolerance passes.
  auto result = withRoute([&](Route& r) { r.forks = {fork(0.3, {leg(500, 2)})}; });
  EXPECT_TRUE(about(result.issues, "forks[0].legs").empty() ||
              about(result.issues, "forks[0].legs")[0].message.starts_with("the other road's legs"));
}

TEST(MapLapChecks, ForkDrawnFarShorterThanItsLegs) {
  auto result = withRoute([](Route& r) {
    r.forks = {MapFile::Fork{0.1, 0.3, {}, {leg(9000, 0)}, std::nullopt, {}}};
  });
  auto forks = about(result.issues, "forks[0].legs");
  ASSERT_EQ(forks.size(), 1u);
  EXPECT_EQ(forks[0].severity, MapIssue::Severity::warning);
  EXPECT_TRUE(forks[0].message.starts_with("the other road's legs add up to 9.00 km but it's drawn "))
      << forks[0].message;
  EXPECT_TRUE(forks[0].message.ends_with(" long; riders' positions on it will look stretched"));
}

TEST(MapLapChecks, OneRouteDoesNotSpoilTheOthers) {
  auto map = checkedMap();
  auto good = map.routes[0];
  map.routes[0].legs = {leg(9000, 0)};
  for (const char* id : {"second", "third"}) {
    good.id = id;
    map.routes.push_back(good);
  }
  auto result = validated(map);
  ASSERT_EQ(result.routes.size(), 2u);
  EXPECT_EQ(result.routes[0].id, "second");
  EXPECT_EQ(result.routes[1].id, "third");
}

TEST(MapLapChecks, ADroppedForkKeepsTheSummary) {
  auto result = withRoute([](Route& r) {
    // The far junction rounds to the finish line, where no stretch starts.
    r.forks = {MapFile::Fork{0.1, 0.9999, {}, {leg(3780, 0)}, std::nullopt, {}}};
  });
  std::erase_if(result.issues,
                [](const MapIssue& i) { return i.message.starts_with("the other road's legs"); });
  EXPECT_EQ(result.issues,
            std::vector<MapIssue>{error("routes[0].forks",
                                        "1 fork(s) couldn't be placed on the lap: keep junctions more than a "
                                        "few metres from each other and from the start line")});
  ASSERT_EQ(result.routes.size(), 1u);
  EXPECT_EQ(result.routes[0].forks, 0);
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST(MapLapCache, OneOffLapsAreBuiltWithoutEnteringTheCache) {
  auto map = checkedMap();
  auto design = RouteDesign::fromMap(map, map.routes[0], std::string("maker-0123456789ab"));
  MapLap::clearCache();
  auto lap = MapLap::uncached(design);
  EXPECT_EQ(MapLap::cachedCount(), 0u);
  EXPECT_EQ(lap->physicsHash(), MapLap::of(design)->physicsHash());
  EXPECT_EQ(MapLap::cachedCount(), 1u);
}

}  // namespace
}  // namespace tavik
