#include "TavikCore/Courses/WorldPlan.h"

#include <gtest/gtest.h>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/SceneryTitles.h"
#include "TavikCore/Library/MapLibrary.h"

namespace tavik {
namespace {

using B = Biome;

std::size_t lane(Biome b) {
  return static_cast<std::size_t>(b);
}

Course course(CourseType type, double length, std::uint64_t seed = 7, std::vector<CourseFork> forks = {}) {
  CourseRequest req;
  req.type = type;
  req.seed = seed;
  Segment s;
  s.length = length;
  s.estDuration = 60;
  return Course("Test", "", req, {s}, std::move(forks), std::nullopt, UUID::random());
}

RouteDesign design(std::string id = "world-square") {
  RouteDesign d;
  d.id = std::move(id);
  d.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return d;
}

SceneryChoice world(WorldChoice w, TimeChoice t = TimeChoice::auto_,
                    WeatherChoice weather = WeatherChoice::auto_) {
  return {w, t, weather};
}

CourseFork fork(std::int64_t id, double start, std::string altTitle) {
  CourseFork f;
  f.id = id;
  f.start = f.baseStart = start;
  f.mainLength = 1000;
  f.altTitle = std::move(altTitle);
  return f;
}

TEST(WorldPlan, OneZoneWeighsOneEverywhere) {
  WorldPlan plan;
  plan.zones = {{0, B::forest}};
  for (double s : {-500.0, 0.0, 1e9}) {
    const auto w = plan.weights(s);
    EXPECT_EQ(w[lane(B::forest)], 1.0f);
    EXPECT_EQ(plan.dominant(s), B::forest);
  }
  EXPECT_EQ(WorldPlan{}.weights(3)[lane(B::village)], 1.0f);
  EXPECT_EQ(WorldPlan::dominant({}, 3), B::village);
}

TEST(WorldPlan, NeighbouringZonesCrossFadeOverSevenHundredMetres) {
  WorldPlan plan;
  plan.zones = {{0, B::coast}, {5000, B::desert}};
  struct Case {
    double at;
    float coast, desert;
  };
  for (const Case& k :
       {Case{5000, 0.5f, 0.5f}, Case{4650, 1, 0}, Case{0, 1, 0}, Case{5350, 0, 1}, Case{9000, 0, 1}}) {
    const auto w = plan.weights(k.at);
    EXPECT_FLOAT_EQ(w[lane(B::coast)], k.coast) << k.at;
    EXPECT_FLOAT_EQ(w[lane(B::desert)], k.desert) << k.at;
    for (std::size_t i = 9; i < 16; ++i) EXPECT_EQ(w[i], 0);
  }
  EXPECT_EQ(plan.dominant(4999), B::coast);
  EXPECT_EQ(plan.dominant(5000), B::desert);
  EXPECT_EQ(plan.dominant(-1), B::coast);
  EXPECT_DOUBLE_EQ(smooth01(0.5), 0.5);
  EXPECT_EQ(smooth01(-2), 0);
  EXPECT_EQ(smooth01(7), 1);
}

TEST(WorldPlan, SameZoneBiomeTwiceAddsUp) {
  WorldPlan plan;
  plan.zones = {{0, B::coast}, {1000, B::forest}, {2000, B::coast}};
  const auto w = plan.weights(1500);
  EXPECT_FLOAT_EQ(w[lane(B::forest)], 1);
  EXPECT_FLOAT_EQ(plan.weights(2000)[lane(B::coast)], 0.5f);
}

TEST(WorldPlan, ToursSplitTheCourseEvenly) {
  const WorldPlan twenty =
      WorldPlan::make(course(CourseType::flat, 20000), world(WorldChoice::tour), design());
  ASSERT_EQ(twenty.zones.size(), 4u);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_DOUBLE_EQ(twenty.zones[k].start, 5000.0 * static_cast<double>(k));
  EXPECT_EQ(WorldPlan::make(course(CourseType::flat, 5000), world(WorldChoice::tour), design()).zones.size(),
            2u);
  for (std::uint64_t seed = 0; seed < 30; ++seed) {
    SeededRNG rng(seed);
    const auto biomes = WorldPlan::tour(1e9, rng);
    EXPECT_GE(biomes.size(), 4u);
    for (Biome b : biomes) EXPECT_TRUE(b != B::grid && b != B::mars);
  }
}

TEST(WorldPlan, LongMountainsReachTheSnow) {
  SeededRNG rng(1);
  EXPECT_EQ(WorldPlan::autoBiomes(CourseType::mountain, 14000, rng),
            (std::vector<Biome>{B::forest, B::alpine}));
  EXPECT_EQ(WorldPlan::autoBiomes(CourseType::mountain, 14001, rng),
            (std::vector<Biome>{B::forest, B::alpine, B::snow}));
  EXPECT_EQ(WorldPlan::autoBiomes(CourseType::crit, 14001, rng), (std::vector<Biome>{B::city}));
  EXPECT_EQ(rng, SeededRNG(1));  // neither drew
}

TEST(WorldPlan, LockedDesignsOverrideTheRidersWorld) {
  RouteDesign d = design();
  d.lockedTo = {B::snow};
  const WorldPlan coast = WorldPlan::make(course(CourseType::hilly, 9000), world(WorldChoice::coast), d);
  EXPECT_EQ(coast.zones, (std::vector<BiomeZone>{{0, B::snow}}));
  const Course forked = course(CourseType::hilly, 20000, 7, {fork(0, 3000, "FLATS"), fork(1, 9000, "HILLS")});
  const WorldPlan tour = WorldPlan::make(forked, world(WorldChoice::tour), d);
  EXPECT_EQ(tour.zones, (std::vector<BiomeZone>{{0, B::snow}}));
  EXPECT_EQ(tour.branchBiome, (std::map<std::int64_t, Biome>{{0, B::snow}, {1, B::snow}}));
}

TEST(WorldPlan, BranchesTakeTheOtherCharacter) {
  const Course forked = course(CourseType::hilly, 20000, 7,
                               {fork(0, 1000, "HILLS"), fork(1, 6000, "FLATS"), fork(2, 16000, "FLATS")});
  const WorldPlan tour = WorldPlan::make(forked, world(WorldChoice::tour), design());
  for (const CourseFork& f : forked.forks) {
    const Biome z = tour.dominant(f.start + 500);
    Biome expected = z;
    if (f.altTitle == "HILLS" && (z == B::coast || z == B::village || z == B::city)) expected = B::forest;
    if (f.altTitle == "FLATS" && (z == B::alpine || z == B::snow || z == B::forest)) expected = B::village;
    EXPECT_EQ(tour.branchBiome.at(f.id), expected) << f.id;
  }
  // A world the rider picked keeps its branches in it.
  const WorldPlan alps = WorldPlan::make(forked, world(WorldChoice::alpine), design());
  for (const auto& [id, b] : alps.branchBiome) EXPECT_EQ(b, B::alpine);
}

TEST(WorldPlan, OneAllowedTimeIsTakenWithoutADraw) {
  RouteDesign one = design();
  one.routeTimes = {TimeOfDay::sunrise};
  const RouteDesign any = design();
  bool differs = false;
  for (std::uint64_t seed = 0; seed < 60; ++seed) {
    const Course c = course(CourseType::rolling, 10000, seed);
    const WorldPlan fixed = WorldPlan::make(c, world(WorldChoice::auto_, TimeChoice::night), one);
    EXPECT_EQ(fixed.time, TimeOfDay::sunrise);
    SeededRNG rng(seed * 2654435761ULL + 24301);
    WorldPlan::autoBiomes(CourseType::rolling, c.totalLength, rng);
    EXPECT_EQ(fixed.weather, 0.16 > rng.uniform(0.0, 1.0) ? Weather::rain : Weather::clear) << seed;
    differs = differs || fixed.weather != WorldPlan::make(c, world(WorldChoice::auto_), any).weather;
  }
  EXPECT_TRUE(differs);
}

TEST(WorldPlan, ChoicesOutsideTheAllowedTimesAreNotHonoured) {
  RouteDesign d = design();
  d.routeTimes = {TimeOfDay::day, TimeOfDay::sunset};
  d.routeWeather = {Weather::rain};
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    const WorldPlan p =
        WorldPlan::make(course(CourseType::flat, 8000, seed),
                        world(WorldChoice::auto_, TimeChoice::night, WeatherChoice::clear), d);
    EXPECT_TRUE(p.time == TimeOfDay::day || p.time == TimeOfDay::sunset);
    EXPECT_EQ(p.weather, Weather::rain);
  }
  d.routeTimes = {};
  const WorldPlan chosen =
      WorldPlan::make(course(CourseType::flat, 8000),
                      world(WorldChoice::auto_, TimeChoice::night, WeatherChoice::clear), design());
  EXPECT_EQ(chosen.time, TimeOfDay::night);
  EXPECT_EQ(chosen.weather, Weather::clear);
}

TEST(WorldPlan, GridWorldsAreAlwaysNight) {
  for (std::uint64_t seed = 0; seed < 20; ++seed)
    EXPECT_EQ(WorldPlan::make(course(CourseType::flat, 8000, seed), world(WorldChoice::grid), design()).time,
              TimeOfDay::night);
}

TEST(WorldPlan, SameCourseAndChoiceGiveTheSamePlan) {
  const Course c = course(CourseType::granFondo, 60000, 99, {fork(0, 20000, "HILLS")});
  const WorldPlan a = WorldPlan::make(c, world(WorldChoice::auto_), design());
  EXPECT_EQ(a, WorldPlan::make(c, world(WorldChoice::auto_), design()));
  EXPECT_EQ(a.seed, 99u);
  EXPECT_TRUE(a.isLoop);
  EXPECT_TRUE(WorldPlan::isLoopType(CourseType::crit));
  EXPECT_FALSE(WorldPlan::isLoopType(CourseType::mountain));
  EXPECT_FALSE(WorldPlan::isLoopType(CourseType::timeTrial));
}

TEST(WorldPlan, RegionZonesRunOnAcrossLaps) {
  RouteDesign d = design("world-regions");
  d.followRegions = true;
  d.dataSize = 1000;
  d.regions = {{"Everywhere", B::desert, {500, 500}, 5000}};
  const WorldPlan p = WorldPlan::make(course(CourseType::flat, 30000), world(WorldChoice::coast), d);
  EXPECT_EQ(p.zones, (std::vector<BiomeZone>{{0, B::desert}}));

  // A lap of no length is ridden as one lap rather than endlessly many.
  d.id = "world-regions-zero";
  d.legs = {Leg::flat(0, 0), Leg::flat(0, 0)};
  d.metresPerUnit = 50;
  const WorldPlan zero = WorldPlan::make(course(CourseType::flat, 30000), world(WorldChoice::coast), d);
  EXPECT_EQ(zero.zones, (std::vector<BiomeZone>{{0, B::desert}}));
}

TEST(WorldPlan, TitlesAndSummary) {
  WorldPlan plan;
  plan.zones = {{0, B::coast}, {10, B::forest}, {20, B::forest}, {30, B::coast}};
  EXPECT_EQ(plan.summary(), title(B::coast) + " → " + title(B::forest) + " → " + title(B::coast));
  EXPECT_EQ(WorldPlan{}.summary(), "");
  plan.branchBiome = {{0, B::desert}};
  EXPECT_EQ(plan.biomes(), (std::vector<Biome>{B::coast, B::forest, B::desert}));
  EXPECT_TRUE(plan.hasWater());

  WorldPlan red;
  red.zones = {{0, B::mars}};
  red.weather = Weather::rain;
  EXPECT_TRUE(red.isMars());
  EXPECT_EQ(red.weatherTitle(), title(Weather::rain, true));
  red.branchBiome = {{0, B::desert}};
  EXPECT_FALSE(red.isMars());
  EXPECT_EQ(red.weatherTitle(), title(Weather::rain));
}

TEST(WorldPlan, BiomeZonesAreWrittenWithRawBiomes) {
  const BiomeZone zone{1250.5, B::alpine};
  const JSONValue json = zone.toJSON();
  EXPECT_EQ(BiomeZone::fromJSON(json), zone);
  EXPECT_EQ(BiomeZone::fromJSON(JSONValue::parse(R"({"start":3,"biome":8,"extra":1})")),
            (BiomeZone{3, B::mars}));
  for (const char* bad : {R"({"start":3})", R"({"biome":2})", R"({"start":"3","biome":2})",
                          R"({"start":3,"biome":9})", R"({"start":3,"biome":-1})"})
    EXPECT_THROW(BiomeZone::fromJSON(JSONValue::parse(bad)), MapDecodeError) << bad;
}

TEST(WorldPlan, UnknownMapsRideTheAutomaticDesignOfAnyWorld) {
  Course c = course(CourseType::rolling, 12000, 31);
  c.request.mapID = "no-such-map";
  const SceneryChoice coast = world(WorldChoice::coast);
  const RouteDesign automatic = MapLibrary::automatic(CourseType::rolling, WorldChoice::auto_, 31);
  const WorldPlan plan = WorldPlan::make(c, coast);
  EXPECT_EQ(plan, WorldPlan::make(c, coast, automatic));
  if (automatic.allows(B::coast)) EXPECT_EQ(plan.zones, (std::vector<BiomeZone>{{0, B::coast}}));
}

}  // namespace
}  // namespace tavik
