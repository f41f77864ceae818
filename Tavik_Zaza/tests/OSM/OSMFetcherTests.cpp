#include "Tavik_Zaza/OSM/OSMFetcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

#include "../Maker/LoopbackHost.h"
#include "Tavik_Zaza/Maker/Geo2.h"

namespace tavik {
namespace {

using Routes = OSMFetcher::Routes;

OSMFetcher fetcherAt(double lat, double lon) {
  OSMFetcher f;
  f.geo.origin = {lat, lon};
  return f;
}

// Metres east of the origin for a longitude step, at latitude 45.
double eastMetres(double degrees) {
  return degrees * 111320 * std::cos(45 * M_PI / 180);
}

TEST(OSMFetcherQueries, NearQueryTextIsExact) {
  auto f = fetcherAt(45, 7);
  Routes routes = {{{0, 0}, {1000, -1000}}};
  auto queries = f.nearQueries(routes, 1540.5, true, true, true);
  ASSERT_EQ(queries.size(), 1u);
  const std::string area = "around:1541,45.000000,7.000000,45.009044,7.012704";
  EXPECT_EQ(queries[0].first,
            "[out:json][timeout:180];\n(\n"
            "  way[\"building\"](" +
                area +
                ");\n"
                "  relation[\"building\"][\"type\"=\"multipolygon\"](" +
                area +
                ");\n"
                "  way[\"highway\"](" +
                area +
                ");\n"
                "  node[\"natural\"=\"tree\"](" +
                area +
                ");\n"
                "  way[\"natural\"=\"tree_row\"](" +
                area +
                ");\n"
                ");\nout geom qt;");
  EXPECT_TRUE(queries[0].second);

  auto roadsOnly = f.nearQueries(routes, 30, false, true, false);
  ASSERT_EQ(roadsOnly.size(), 1u);
  EXPECT_EQ(roadsOnly[0].first,
            "[out:json][timeout:180];\n(\n  way[\"highway\"](around:30,45.000000,7.000000,"
            "45.009044,7.012704);\n);\nout geom qt;");
  EXPECT_FALSE(f.nearQueries(routes, 30, true, false, true)[0].second);
  EXPECT_TRUE(f.nearQueries(routes, 30, false, false, false).empty());
  EXPECT_TRUE(f.nearQueries({{{0, 0}}}, 30, true, true, true).empty());
}

TEST(OSMFetcherQueries, AroundFiltersChunkByLengthAndPointCount) {
  auto f = fetcherAt(45, 7);
  EXPECT_EQ(f.aroundFilters({{{0, 0}, {5, 5}}}, 10, 4000).size(), 1u);
  EXPECT_TRUE(f.aroundFilters({{{0, 0}}, {}}, 10, 4000).empty());
  // 10 km in one straight step: emitted at its second point, and the
  // one-point chunk left over gives nothing.
  auto straight = f.aroundFilters({{{0, 0}, {5000, 0}, {10000, 0}}}, 10, 4000);
  ASSERT_EQ(straight.size(), 1u);
  EXPECT_EQ(std::count(straight[0].begin(), straight[0].end(), ','), 4);

  // A zigzag of 150 points kept by simplification, 150 × ~28 m < 4000 m.
  std::vector<Point2> zigzag;
  for (int i = 0; i < 150; ++i) zigzag.push_back({i * 1.0, i % 2 ? 25.0 : -25.0});
  const auto kept = static_cast<long>(Geo2::simplify(zigzag, 20).size());
  ASSERT_GT(kept, 100);
  ASSERT_LE(kept, 199);
  auto filters = f.aroundFilters({zigzag}, 10, 40000);
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(std::count(filters[0].begin(), filters[0].end(), ','), 2 * 100);
  EXPECT_EQ(std::count(filters[1].begin(), filters[1].end(), ','), 2 * (kept - 99));
  // The second chunk starts with the first chunk's 100th point.
  auto lastOfFirst = filters[0].substr(filters[0].rfind(',', filters[0].rfind(',') - 1) + 1);
  auto afterRadius = filters[1].substr(filters[1].find(',') + 1);
  EXPECT_TRUE(afterRadius.starts_with(lastOfFirst)) << lastOfFirst;
  // Two routes give their filters in route order.
  auto two = f.aroundFilters({{{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}}, 10, 4000);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NE(two[0], two[1]);
}

TEST(OSMFetcherQueries, TilesSplitEvenlyWithPlainArithmetic) {
  // The spans come out as 0.0600000000000023 and 0.0599999999999996 degrees.
  auto tall = OSMFetcher::tiles({45.00, 7.0, 45.06, 7.01}, 0.06);
  auto short_ = OSMFetcher::tiles({7.00, 7.0, 7.06, 7.01}, 0.06);
  EXPECT_EQ(tall.size(), 2u);
  EXPECT_EQ(short_.size(), 1u);
  // 0.1 / 0.05 comes out a hair above 2, so that box takes three rows.
  EXPECT_EQ(OSMFetcher::tiles({45.0, 7.0, 45.1, 7.01}, 0.05).size(), 3u);
  auto grid = OSMFetcher::tiles({45.0, 7.0, 45.09, 7.15}, 0.06);
  ASSERT_EQ(grid.size(), 6u);  // two rows of three, from the south-west
  EXPECT_EQ(OSMFetcher::boxText(grid[0]), "45.000000,7.000000,45.045000,7.050000");
  EXPECT_EQ(OSMFetcher::boxText(grid[2]), "45.000000,7.100000,45.045000,7.150000");
  EXPECT_EQ(OSMFetcher::boxText(grid[3]), "45.045000,7.000000,45.090000,7.050000");
  auto small = OSMFetcher::tiles({45.0, 7.0, 45.01, 7.01}, 0.05);
  ASSERT_EQ(small.size(), 1u);
  EXPECT_EQ(OSMFetcher::boxText(small[0]), "45.000000,7.000000,45.010000,7.010000");
}

TEST(OSMFetcherQueries, CoverChoosesBoxOrCorridorMode) {
  auto f = fetcherAt(45, 7);
  auto boxed = f.coverQueries({{-2000, -3000}, {2000, 3000}}, {});
  ASSERT_EQ(boxed.size(), 6u);  // four land-way tiles, one relation query, one main tile
  const std::string whole = "44.972869,6.974592,45.027131,7.025408";
  EXPECT_EQ(
      boxed[4],
      "[out:json][timeout:180];\n(\n"
      "  "
      "relation[landuse~\"^(forest|farmland|farmyard|orchard|vineyard|meadow|grass|greenfield|village_green|"
      "allotments|cemetery|recreation_ground|residential|commercial|retail|industrial|railway|construction|"
      "brownfield|quarry|military|reservoir|basin)$\"][\"type\"=\"multipolygon\"](" +
          whole +
          ");\n"
          "  "
          "relation[natural~\"^(wood|water|scrub|heath|grassland|fell|moor|wetland|beach|sand|shingle|bare_"
          "rock|"
          "scree|glacier)$\"][\"type\"=\"multipolygon\"](" +
          whole +
          ");\n"
          "  relation[leisure~\"^(park|garden|common|recreation_ground|golf_course|pitch)$\"]"
          "[\"type\"=\"multipolygon\"](" +
          whole + ");\n);\nout geom qt;");
  EXPECT_EQ(
      boxed[5],
      "[out:json][timeout:180];\n(\n"
      "  way[\"natural\"=\"coastline\"](" +
          whole +
          ");\n"
          "  way[\"highway\"~\"^(motorway|motorway_link|trunk|trunk_link|primary|primary_link|secondary|"
          "secondary_link|tertiary|tertiary_link)$\"](" +
          whole +
          ");\n"
          "  way[\"railway\"~\"^(rail|light_rail|narrow_gauge)$\"][\"service\"!~\".\"](" +
          whole +
          ");\n"
          "  node[\"place\"~\"^(city|town|village|hamlet|suburb|quarter)$\"](" +
          whole +
          ");\n"
          ");\nout geom qt;");
  EXPECT_NE(boxed[0].find("  way[\"waterway\"~\"^(river|canal|stream|riverbank)$\"]("), std::string::npos);
  EXPECT_NE(boxed[0].find("  way[natural~"), std::string::npos);

  // Exactly 14000 m is still box mode; a hair more works along the route.
  EXPECT_NE(f.coverQueries({{0, 0}, {14000, 100}}, {}).back().find("tertiary"), std::string::npos);
  auto corridor = f.coverQueries({{0, 0}, {14000.001, 100}}, {});
  ASSERT_FALSE(corridor.empty());
  EXPECT_EQ(corridor.back().find("tertiary"), std::string::npos);  // only main features with no route
  EXPECT_EQ(corridor.size(), 2u);                                  // 0.178° wide: two 0.12° tiles
  std::vector<Point2> wavy;
  for (int i = 0; i <= 20; ++i) wavy.push_back({i * 1000.0, i % 2 ? 30.0 : -30.0});
  auto along = f.coverQueries({{0, -100}, {20000, 100}}, {wavy});
  // Land ways every 4 km: 5 filters; land relations every 12 km: 2; then the tiles.
  ASSERT_EQ(along.size(), 5u + 2u + 3u);
  EXPECT_NE(along[0].find("(around:1500,"), std::string::npos);
  EXPECT_NE(along[5].find("relation[landuse"), std::string::npos);
}

constexpr const char* reply = R"({"elements": [
  {"type": "way", "id": %ID%, "nodes": [1, 2], "geometry": [{"lat": 45, "lon": 7}, {"lat": 45.001, "lon": 7.001}],
   "tags": {"highway": "track"}}]})";

class FetcherOnLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    fetcher.geo.origin = {45, 7};
    fetcher.client.cache.reset();
    fetcher.client.tries = 1;
    fetcher.client.session = HttpClient(HttpClient::Reach::loopbackOnly);
    fetcher.client.endpoints = {host.url("/api/interpreter")};
  }
  std::mutex mutex;
  std::vector<std::string> queries;
  int failAt = -1;
  bool emptyReplies = false;
  testing::LoopbackHost host{[this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    queries.push_back(req.get_param_value("data"));
    int n = static_cast<int>(queries.size());
    if (emptyReplies) {
      res.set_content(R"({"elements": []})", "application/json");
      return;
    }
    if (n == failAt) {
      res.status = 500;
      return;
    }
    std::string body = reply;
    body.replace(body.find("%ID%"), 4, std::to_string(n % 2 + 1));  // every other reply repeats a way
    res.set_content(body, "application/json");
  }};
  OSMFetcher fetcher;
};

TEST_F(FetcherOnLoopback, SendsEachQueryInTurnAndMergesReplies) {
  std::vector<double> progress;
  Routes route = {{{0, 0}, {5000, 0}, {5000, 4000}}};
  auto data = fetcher.near(route, 60, false, true, false, [&](double f) { progress.push_back(f); });
  EXPECT_EQ(queries, (std::vector<std::string>{fetcher.nearQueries(route, 60, false, true, false)[0].first,
                                               fetcher.nearQueries(route, 60, false, true, false)[1].first}));
  EXPECT_EQ(progress, (std::vector<double>{0.5, 1.0}));
  ASSERT_EQ(data.ways.size(), 2u);
  EXPECT_EQ(data.ways[0].id, 2);

  auto none = fetcher.near(route, 60, false, false, false);
  EXPECT_TRUE(none.ways.empty());
  EXPECT_EQ(queries.size(), 2u);
}

TEST_F(FetcherOnLoopback, ARoadReplyWithoutWaysIsAFailedAnswer) {
  emptyReplies = true;
  Routes route = {{{0, 0}, {100, 0}}};
  EXPECT_THROW(fetcher.near(route, 60, false, true, false), OverpassClient::Failure);
  EXPECT_TRUE(fetcher.near(route, 60, true, false, false).ways.empty());
}

TEST_F(FetcherOnLoopback, AFailedCoverQueryEndsTheCall) {
  failAt = 3;
  // 0.09° wide and under 0.05° tall: two land-way tiles, one relation query, two main tiles.
  OSMFetcher::Box box{{0, -1000}, {eastMetres(0.09), 1000}};
  ASSERT_EQ(fetcher.coverQueries(box, {}).size(), 5u);
  std::vector<double> progress;
  EXPECT_THROW(fetcher.cover(box, {}, [&](double f) { progress.push_back(f); }), OverpassClient::Failure);
  EXPECT_EQ(progress, (std::vector<double>{0.2, 0.4}));
  EXPECT_EQ(queries.size(), 3u);
}

}  // namespace
}  // namespace tavik
