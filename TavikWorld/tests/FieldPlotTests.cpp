#include <gtest/gtest.h>

#include <map>

#include "TavikWorld/Model/WorldModel.h"

namespace tavik {
namespace {

Course seeded(std::uint64_t seed) {
  Segment s;
  s.length = 1000;
  s.targetPct = 0.7;
  CourseRequest r;
  r.seed = seed;
  return Course("T", "", r, {s}, {}, std::nullopt, UUID{});
}

// The world's seed comes from its course request.
TEST(FieldPlots, PlotsAreFixedByThePointAndTheSeedUnlessThereIsTerrain) {
  WorldModel a(seeded(1), RouteMap{}, std::nullopt);
  WorldModel b(seeded(2), RouteMap{}, std::nullopt);
  int differ = 0;
  std::map<WorldModel::Crop, int> crops;
  for (int i = 0; i < 400; ++i) {
    float x = -4000 + 20.0f * static_cast<float>(i), z = 137.0f * static_cast<float>(i % 13);
    auto p = a.fieldPlot(x, z);
    auto again = a.fieldPlot(x, z);
    EXPECT_EQ(p.id, again.id);
    EXPECT_EQ(p.edge, again.edge);
    EXPECT_FALSE(p.hedge && p.track);
    EXPECT_GE(p.edge, 0);
    EXPECT_NEAR(p.rows.length(), 1, 1e-5);
    // Without terrain the temperate table holds: no vines, olives, sunflowers or lavender.
    EXPECT_NE(p.crop, WorldModel::Crop::vineyard);
    EXPECT_NE(p.crop, WorldModel::Crop::olives);
    ++crops[p.crop];
    if (b.fieldPlot(x, z).id != p.id) ++differ;
  }
  EXPECT_GT(differ, 300);
  EXPECT_GE(crops.size(), 4u);
  TerrainWorld land;
  WorldModel c(seeded(1), RouteMap{}, land);
  WorldModel d(seeded(2), RouteMap{}, land);
  for (int i = 0; i < 50; ++i) {
    float x = 33.0f * static_cast<float>(i), z = -17.0f * static_cast<float>(i);
    EXPECT_EQ(c.fieldPlot(x, z).id, d.fieldPlot(x, z).id);
  }
}

TEST(FieldPlots, HedgesTracksAndRowsPaintAtTheRightScale) {
  WorldModel w(seeded(5), RouteMap{}, std::nullopt);
  bool sawHedge = false, sawTrack = false;
  for (int i = 0; i < 20000 && !(sawHedge && sawTrack); ++i) {
    float x = -3000 + 0.7f * static_cast<float>(i), z = 40;
    auto plot = w.fieldPlot(x, z);
    if (plot.edge > 0.05f) continue;
    WorldModel::Surface s;
    w.fieldColor(x, z, 0, 0.2f, s);
    if (plot.track) {
      sawTrack = true;
      EXPECT_NEAR(s.cover, 0, 1e-5);  // the grass strip along the middle
    } else if (plot.hedge && plot.crop != WorldModel::Crop::wood) {
      sawHedge = true;
      EXPECT_NEAR(s.cover, 1, 1e-5);
      EXPECT_NEAR(s.dry, 0, 1e-5);
    }
  }
  EXPECT_TRUE(sawHedge);
  // Far from any boundary, a wide footprint averages the rows away: two
  // neighbouring points across the rows give the same colour.
  for (int i = 0; i < 2000; ++i) {
    float x = 500 + 3.0f * static_cast<float>(i), z = 900;
    auto plot = w.fieldPlot(x, z);
    if (plot.edge < 30 || plot.crop != WorldModel::Crop::ploughed) continue;
    WorldModel::Surface s;
    GroundPoint across{-plot.rows.z, plot.rows.x};
    Vec3f a = w.fieldColor(x, z, 0, 50, s);
    Vec3f b = w.fieldColor(x + across.x * 0.9f, z + across.z * 0.9f, 0, 50, s);
    EXPECT_NEAR(a.x, b.x, 0.02f);
    EXPECT_NEAR(s.dry, 0.5f, 1e-6);
    break;
  }
}

}  // namespace
}  // namespace tavik
