#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "TavikModelKit/Library/ModelLibrary.h"
#include "TavikWorld/City/CityDetail.h"
#include "TavikWorld/City/CityWorld.h"

namespace tavik {
namespace {
namespace fs = std::filesystem;

CityDetail parse(const std::string& text) {
  return CityDetail::read(asBytes(text));
}

GroundPoint identity(Point2 p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

TEST(CityDetail, RecordsTooShortAreSkippedAndNamesTruncate) {
  CityDetail d = parse(R"({"names": ["a", "b", "c", "d", "e"], "benches": [[1, 2], [1, 2, 5, 2], [1]],
      "signals": [[0, 0, 90], [0, 0, 90, 2]], "crossings": [[0, 0, 0, 1, 3.7]],
      "stops": [[1, 2, 5, 2], [1, 2, 5, 2.9], [1, 2, 5, -1], [1, 2, 5, -0.5], [1, 2, 5, 1e300]],
      "barriers": [{"k": 4, "p": [[0, 0], [1, 1]]}, {"k": 4, "h": 2, "p": [[0, 0]]}],
      "playgrounds": [{"p": [[0, 0], [1, 0]]}, {"p": [[0, 0], [1, 0], [1, 1]]}],
      "pitches": [[0, 0, 10, 5, 90, 1], [0, 0, 10, 5, 90, 1, 2]],
      "shops": [[0, 0, 0, 8, 3, 7], [0, 0, 180, 8, 3, 4]], "unknown": 5})");
  EXPECT_EQ(d.benches.size(), 2u);
  EXPECT_EQ(d.benches[1].b, 2);
  EXPECT_EQ(d.benches[1].name, -1);  // benches carry no name
  EXPECT_EQ(d.signals.size(), 1u);
  EXPECT_EQ(d.crossings[0].kind, 3);
  ASSERT_EQ(d.stops.size(), 4u);  // the name no integer holds is skipped
  EXPECT_EQ(d.stops[0].name, 2);
  EXPECT_EQ(d.stops[1].name, 2);
  EXPECT_EQ(d.stops[2].name, -1);
  EXPECT_EQ(d.stops[3].name, 0);
  EXPECT_EQ(d.barriers.size(), 1u);
  EXPECT_EQ(d.barriers[0].height, 0);
  EXPECT_EQ(d.playgrounds.size(), 1u);
  ASSERT_EQ(d.pitches.size(), 1u);
  EXPECT_EQ(d.pitches[0].surface, 2);
  EXPECT_EQ(d.shops.size(), 2u);
  EXPECT_TRUE(d.postboxes.empty() && d.kiosks.empty() && d.hire.empty());

  CityDetail::World w(d, 2, identity);
  EXPECT_NEAR(w.signals[0].along.x, 0, 1e-6);
  EXPECT_NEAR(w.signals[0].along.z, 1, 1e-6);
  EXPECT_EQ(w.signals[0].halfWidth, 4);
  EXPECT_EQ(w.stops[0].name, "c");
  EXPECT_EQ(w.stops[3].name, "a");
  EXPECT_FALSE(w.stops[2].name);
  EXPECT_FALSE(w.benches[1].name);
  EXPECT_NEAR(w.pitches[0].along.z, 1, 1e-6);  // from the fifth number
  EXPECT_EQ(w.pitches[0].halfLength, 20);
  ASSERT_EQ(w.shops.size(), 1u);  // name 7 of five is left out
  EXPECT_EQ(w.shops[0].name, "e");
  EXPECT_NEAR(w.shops[0].out.x, -1, 1e-6);
  EXPECT_EQ(w.shops[0].width, 16);
  // A placement that squashes the heading gives the fallback direction.
  CityDetail::World flat(d, 1, [](Point2) { return GroundPoint{3, 3}; });
  EXPECT_EQ(flat.signals[0].along, (GroundPoint{1, 0}));
}

TEST(CityDetail, WrongTypesRejectTheFile) {
  for (const char* bad :
       {R"({"stops": "x"})", R"({"names": [1]})", R"({"barriers": [{"p": [[0, 0], [1, 1]]}]})",
        R"({"barriers": [{"k": 1.5, "p": [[0, 0], [1, 1]]}]})", R"({"playgrounds": [{}]})",
        R"({"benches": [[1, "2"]]})", R"([])"})
    EXPECT_THROW(parse(bad), CityDetail::Unreadable) << bad;
  EXPECT_NO_THROW(parse(R"({"stops": null, "benches": [[1, 2]]})"));
}

TEST(CityDetail, LoadRemembersMissesAndFeedsTheCityWorld) {
  fs::path root = fs::temp_directory_path() / ("tavik-detail-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "Quay");
  std::ofstream(root / "Quay" / "quay-detail.json") << R"({"names": ["Deli"], "phones": [[1, 1]]})";
  auto before = ModelLibrary::resources();
  ModelLibrary::useResources(root);
  RouteDesign d;
  d.dataFile = "quay";
  d.dataSize = 1;
  auto detail = CityDetail::load(d);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->phones.size(), 1u);
  RouteMap m;
  auto city = CityWorld::build(CityData{}, d, m);
  ASSERT_TRUE(city && city->detail);
  EXPECT_TRUE(city->phonesSurveyed());
  d.dataFile = "zaza/x/quay";
  EXPECT_FALSE(CityDetail::load(d));
  // A miss is remembered: a file that appears later is not seen.
  d.dataFile = "later";
  EXPECT_FALSE(CityDetail::load(d));
  std::ofstream(root / "later-detail.json") << "{}";
  EXPECT_FALSE(CityDetail::load(d));
  if (before) ModelLibrary::useResources(*before);
  fs::remove_all(root);
}

}  // namespace
}  // namespace tavik
