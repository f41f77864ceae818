// The map library: built-in, downloaded and custom designs.
#include <gtest/gtest.h>

#include <thread>

#include "TavikCore/Library/MapLibrary.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

RouteDesign design(std::string id, std::int64_t index, std::vector<CourseType> suits = {CourseType::hilly},
                   std::vector<Biome> lockedTo = {}) {
  RouteDesign d;
  d.id = std::move(id);
  d.index = index;
  d.suits = std::move(suits);
  d.lockedTo = std::move(lockedTo);
  d.points = {{0.2, 0.2}, {0.8, 0.2}, {0.5, 0.8}};
  return d;
}

std::vector<std::string> ids(const std::vector<RouteDesign>& designs) {
  std::vector<std::string> out;
  for (const RouteDesign& d : designs) out.push_back(d.id);
  return out;
}

const std::string mapA = std::string(64, 'a');
const std::string mapFF = "ff" + std::string(62, '0');

class MapLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { MapLibrary::removeDownloaded(); }
  void TearDown() override { MapLibrary::removeDownloaded(); }
};

TEST_F(MapLibraryTest, BuiltInListIsNeverEmpty) {
  ASSERT_FALSE(MapLibrary::all().empty());
  EXPECT_EQ(MapLibrary::multiplayerIDs(), ids(MapLibrary::all()));
  // Packs that hold no designs leave the compiled-in one.
  EXPECT_EQ(ids(MapLibrary::builtIns({})), (std::vector<std::string>{MapLibrary::fallback().id}));
  EXPECT_EQ(ids(MapLibrary::builtIns({design("x", 1)})), (std::vector<std::string>{"x"}));
  // A pick from an empty list still rides somewhere instead of dividing by zero.
  EXPECT_EQ(MapLibrary::automatic({}, CourseType::flat, WorldChoice::auto_, 5).id, MapLibrary::fallback().id);
}

TEST_F(MapLibraryTest, AutomaticPickFallsBackStepByStep) {
  const std::vector<RouteDesign> library = {
      design("alps", 1, {CourseType::mountain}, {Biome::alpine}),
      design("coast", 2, {CourseType::flat}, {Biome::coast}),
      design("free", 3, {CourseType::flat}),
      design("locked", 4, {CourseType::crit}, {Biome::mars}),
  };
  struct Case {
    CourseType type;
    WorldChoice world;
    std::vector<std::string> candidates;
  };
  const std::vector<Case> cases = {
      {CourseType::flat, WorldChoice::coast, {"coast", "free"}},
      {CourseType::flat, WorldChoice::auto_, {"free"}},
      {CourseType::mountain, WorldChoice::alpine, {"alps"}},
      {CourseType::mountain, WorldChoice::auto_, {"free"}},  // the type suits only a locked design
      {CourseType::recovery, WorldChoice::desert, {"free"}},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed = 0; seed < 6; ++seed) {
      const RouteDesign picked = MapLibrary::automatic(library, c.type, c.world, seed);
      EXPECT_EQ(picked.id, c.candidates[seed % c.candidates.size()]) << rawValue(c.type) << " " << seed;
    }
  }
  const std::vector<RouteDesign> allLocked = {design("a", 1, {}, {Biome::snow}),
                                              design("b", 2, {}, {Biome::city})};
  EXPECT_EQ(MapLibrary::automatic(allLocked, CourseType::flat, WorldChoice::auto_, 3).id, "b");
  EXPECT_EQ(MapLibrary::automatic(library, CourseType::flat, WorldChoice::coast, ~std::uint64_t{0}).id,
            MapLibrary::automatic(library, CourseType::flat, WorldChoice::coast, ~std::uint64_t{0}).id);
}

TEST_F(MapLibraryTest, DownloadsNeitherReplaceNorShadowBuiltIns) {
  const RouteDesign& builtIn = MapLibrary::all().front();
  MapLibrary::addDownloaded(
      {design(builtIn.id, 200), design("same-index", builtIn.index), design("race", 130), design("solo", 0)},
      "key", fs::path("/data/key"));
  EXPECT_EQ(ids(MapLibrary::downloaded()), (std::vector<std::string>{"race", "solo"}));
  EXPECT_EQ(MapLibrary::find(builtIn.id)->index, builtIn.index);
  EXPECT_EQ(MapLibrary::find(std::int64_t{130})->id, "race");
  EXPECT_FALSE(MapLibrary::find(std::int64_t{0}));
  EXPECT_TRUE(MapLibrary::isMultiplayer("race"));
  EXPECT_FALSE(MapLibrary::isMultiplayer("solo"));
  EXPECT_TRUE(MapLibrary::isMultiplayer(builtIn.id));
  EXPECT_EQ(ids(MapLibrary::rideWithOthers()).back(), "race");
  EXPECT_EQ(MapLibrary::everything().size(), MapLibrary::all().size() + 2);
  // The folder is recorded even for a download whose designs were all left out.
  EXPECT_EQ(MapLibrary::dataURL("zaza/key/city", ""), fs::path("/data/key/city.json"));

  // Adding again replaces the earlier designs and puts them at the end.
  MapLibrary::addDownloaded({design("race", 131)}, std::nullopt, std::nullopt);
  EXPECT_EQ(ids(MapLibrary::downloaded()), (std::vector<std::string>{"solo", "race"}));
  EXPECT_EQ(MapLibrary::find("race")->index, 131);
}

TEST_F(MapLibraryTest, CustomMapsAndTheirNetworkNames) {
  MapLibrary::addCustom({design("hill@abc", 9), design("vale@abc", 0)}, mapA);
  MapLibrary::addCustom({design("hill@abc", 9), design("vale@abc", 0)}, mapA);
  EXPECT_EQ(ids(MapLibrary::custom()), (std::vector<std::string>{"hill@abc", "vale@abc"}));
  EXPECT_TRUE(MapLibrary::downloaded().empty());
  EXPECT_TRUE(MapLibrary::isDownloaded("hill@abc"));
  EXPECT_TRUE(MapLibrary::isCustom("hill@abc"));
  EXPECT_EQ(MapLibrary::find("hill@abc")->index, 0);
  EXPECT_FALSE(MapLibrary::find(std::int64_t{9}));
  EXPECT_EQ(MapLibrary::customMapID("hill@abc"), mapA);
  EXPECT_EQ(ids(MapLibrary::customRoutes(mapA)), (std::vector<std::string>{"hill@abc", "vale@abc"}));
  EXPECT_TRUE(MapLibrary::customRoutes(mapFF).empty());
  EXPECT_EQ(MapLibrary::customMap(Bytes{0xaa, 0xaa}), mapA);
  EXPECT_FALSE(MapLibrary::customMap(Bytes{}));
  EXPECT_FALSE(MapLibrary::customMap(Bytes{0xab}));

  const RouteDesign hill = *MapLibrary::find("hill@abc");
  EXPECT_EQ(MapLibrary::wireName(hill), "hill@" + mapA);
  EXPECT_EQ(MapLibrary::design("hill@" + mapA)->id, "hill@abc");
  EXPECT_FALSE(MapLibrary::design("hill@" + mapFF));
  EXPECT_FALSE(MapLibrary::design("hill"));
  EXPECT_EQ(MapLibrary::wireName(MapLibrary::all().front()), MapLibrary::all().front().id);
  EXPECT_EQ(MapLibrary::wireIndex(MapLibrary::all().front()), MapLibrary::all().front().index);
  EXPECT_EQ(MapLibrary::wireIndex(hill), 64 + 0xaa % 64);
  EXPECT_EQ(MapLibrary::wireIndex(design("other", 0)), 0);

  // Removing one route of a two-route map drops the map's entry whole.
  MapLibrary::removeCustom({"hill@abc"});
  EXPECT_FALSE(MapLibrary::isDownloaded("hill@abc"));
  EXPECT_TRUE(MapLibrary::isCustom("vale@abc"));
  EXPECT_FALSE(MapLibrary::customMapID("vale@abc"));
  EXPECT_EQ(ids(MapLibrary::custom()), (std::vector<std::string>{"vale@abc"}));
}

TEST_F(MapLibraryTest, WireIndexFromTheMapsFirstByte) {
  struct Case {
    std::string mapID;
    std::int64_t index;
  };
  for (const Case& c : {Case{"ff", 127}, Case{"40", 64}, Case{"3f", 127}, Case{"zz", 64}, Case{"00", 64}}) {
    const std::string id = "r@" + c.mapID;
    MapLibrary::addCustom({design(id, 0)}, c.mapID + std::string(62, '0'));
    EXPECT_EQ(MapLibrary::wireIndex(*MapLibrary::find(id)), c.index) << c.mapID;
    MapLibrary::removeCustom({id});
  }
}

TEST_F(MapLibraryTest, DataFilesStayInTheirFolder) {
  MapLibrary::addDownloaded({}, "k", fs::path("/data/k"));
  struct Case {
    std::string name;
    std::string suffix;
    std::optional<fs::path> url;
  };
  const std::vector<Case> cases = {
      {"zaza/k/city", "-detail", fs::path("/data/k/city-detail.json")},
      {"zaza//k/city", "", fs::path("/data/k/city.json")},
      {"zaza/k/../x", "", std::nullopt},
      {"zaza/k/a/../../x", "", std::nullopt},
      {"zaza/k/.hidden", "", std::nullopt},
      {"zaza/k//etc/passwd", "", std::nullopt},
      {"zaza/k/city", "/../x", std::nullopt},
      {std::string("zaza/k/ci\0ty", 12), "", std::nullopt},
      {"zaza/q/city", "", std::nullopt},
      {"city", "", std::nullopt},
      {"maps/k/city", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(MapLibrary::dataURL(c.name, c.suffix), c.url) << c.name;
}

TEST_F(MapLibraryTest, RequestsRideTheirMapOrTheAutomaticPick) {
  CourseRequest request;
  request.type = CourseType::recovery;
  request.mapID = MapLibrary::all().front().id;
  EXPECT_EQ(request.design(), MapLibrary::all().front());
  MapLibrary::addDownloaded({design("race", 140)}, std::nullopt, std::nullopt);
  request.mapID = "race";
  EXPECT_EQ(request.design().id, "race");
  request.mapID = "auto";
  request.seed = 11;
  EXPECT_EQ(request.design(), MapLibrary::automatic(CourseType::recovery, WorldChoice::auto_, 11));
}

TEST_F(MapLibraryTest, ChangesAndLookupsFromManyThreads) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t] {
      const std::string map = std::string(63, 'a') + static_cast<char>('0' + t);
      for (int i = 0; i < 100; ++i) {
        const std::string id = "r" + std::to_string(t) + "@x";
        MapLibrary::addCustom({design(id, 0)}, map);
        MapLibrary::addDownloaded({design("d" + std::to_string(t), 200 + t)}, "k" + std::to_string(t),
                                  "/data");
        MapLibrary::removeCustom({id});
      }
    });
    threads.emplace_back([] {
      for (int i = 0; i < 100; ++i) {
        for (const RouteDesign& d : MapLibrary::everything()) MapLibrary::wireName(d);
        MapLibrary::rideWithOthers();
        MapLibrary::custom();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_TRUE(MapLibrary::custom().empty());
  EXPECT_EQ(MapLibrary::downloaded().size(), 4u);
}

}  // namespace
}  // namespace tavik
