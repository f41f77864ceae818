#include "TavikCore/Nature/WoodMask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace tavik {
namespace {

using Tree = WoodMask::Tree;
using Position = WoodMask::Position;

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// A closed wood: trees of radius 3 every 4 m over a square from `at`.
std::vector<Tree> wood(Position at, float size, float radius = 3, float step = 4) {
  std::vector<Tree> trees;
  for (float z = 0; z <= size; z += step)
    for (float x = 0; x <= size; x += step) trees.push_back({{at.x + x, at.z + z}, radius});
  return trees;
}

std::uint8_t cellAt(const WoodMask& m, int i, int k) {
  return m.wood[static_cast<std::size_t>(k) * m.nx + i];
}

TEST(WoodMask, NeedsTreesThatMakeWood) {
  EXPECT_FALSE(WoodMask::build({}));
  // One small crown: a 12 x 12 grid from (56, 56) whose smoothed cover stays under `open`.
  EXPECT_FALSE(WoodMask::build({{{100, 100}, 4}}));
  const auto m = WoodMask::build({{{100, 100}, 10}});
  ASSERT_TRUE(m);
  EXPECT_EQ(m->origin, (Position{56, 56}));
  EXPECT_EQ(m->nx, 12);
  EXPECT_EQ(m->nz, 12);
  int wooded = 0;
  for (auto v : m->wood) wooded += v > 0;
  EXPECT_EQ(wooded, 1);
  EXPECT_EQ(cellAt(*m, 5, 5), 10);
  EXPECT_EQ(m->bx, 2);
  EXPECT_EQ(m->bz, 2);
  EXPECT_EQ(m->blocks, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(m->trunks.size(), 1u);
  EXPECT_EQ(m->trunksAt({12, 12}), (std::vector<Position>{{100, 100}}));
}

// The wood values straight from the rules, one plain step after another,
// with the smoothing into a fresh grid.
std::vector<std::uint8_t> referenceWood(const std::vector<Tree>& trees, const WoodMask& m) {
  const int nx = m.nx, nz = m.nz;
  std::vector<float> cover(static_cast<std::size_t>(nx) * nz, 0.0f);
  for (const auto& t : trees) {
    const float r = std::max(t.radius, 0.5f);
    const int i0 = std::max(0, static_cast<int>(std::floor((t.at.x - r - m.origin.x) / 8)));
    const int i1 = std::min(nx - 1, static_cast<int>(std::floor((t.at.x + r - m.origin.x) / 8)));
    const int k0 = std::max(0, static_cast<int>(std::floor((t.at.z - r - m.origin.z) / 8)));
    const int k1 = std::min(nz - 1, static_cast<int>(std::floor((t.at.z + r - m.origin.z) / 8)));
    const int count = (i1 - i0 + 1) * (k1 - k0 + 1);
    for (int k = k0; k <= k1; ++k)
      for (int i = i0; i <= i1; ++i)
        cover[k * nx + i] += (3.1415925f * r * r / static_cast<float>(count)) / 64;
  }
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<float> out(cover.size());
    for (int k = 0; k < nz; ++k)
      for (int i = 0; i < nx; ++i) {
        float sum = 0;
        for (int dk = -1; dk <= 1; ++dk)
          for (int di = -1; di <= 1; ++di)
            sum += cover[std::clamp(k + dk, 0, nz - 1) * nx + std::clamp(i + di, 0, nx - 1)];
        out[k * nx + i] = sum / 9;
      }
    cover = out;
  }
  std::vector<std::uint8_t> wood(cover.size(), 0);
  for (std::size_t c = 0; c < cover.size(); ++c) {
    if (!(cover[c] > 0.3f)) continue;
    const float t = std::clamp((cover[c] - 0.3f) * 4, 0.0f, 1.0f);
    wood[c] = static_cast<std::uint8_t>(std::round((3 - 2 * t) * (t * t) * 255));
  }
  return wood;
}

TEST(WoodMask, GradesCoverExactlyByTheRules) {
  // Woods of mixed crowns with ragged edges, so many grades between 0 and 255 show.
  std::vector<Tree> trees;
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int n = 0; n < 1500; ++n) trees.push_back({{next() * 300, next() * 200 - 50}, 0.2f + next() * 7});
  const auto m = WoodMask::build(trees);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->wood, referenceWood(trees, *m));
  std::set<int> grades(m->wood.begin(), m->wood.end());
  EXPECT_GT(grades.size(), 50u);
}

TEST(WoodMask, SmallCrownsCountAsHalfAMetre) {
  auto tiny = wood({0, 0}, 40, 0.1f);
  auto half = wood({0, 0}, 40, 0.5f);
  // Crowns of 0.5 m every 4 m are far too thin for wood, so add a closed core.
  for (auto* list : {&tiny, &half})
    for (const auto& t : wood({12, 12}, 16, 6)) list->push_back(t);
  const auto a = WoodMask::build(tiny), b = WoodMask::build(half);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
}

TEST(WoodMask, ClosedCoverIsFullWoodAndTheTestCanRefuseIt) {
  const auto trees = wood({0, 0}, 200);
  const auto m = WoodMask::build(trees);
  ASSERT_TRUE(m);
  EXPECT_EQ(cellAt(*m, m->nx / 2, m->nz / 2), 255);
  EXPECT_FALSE(WoodMask::build(trees, [](Position) { return false; }));

  // The test sees cell centres; keeping only x below 100 cuts the wood there.
  std::vector<Position> asked;
  const auto west = WoodMask::build(trees, [&](Position p) {
    asked.push_back(p);
    return p.x < 100;
  });
  ASSERT_TRUE(west);
  for (const auto& p : asked) {
    EXPECT_EQ(std::fmod(p.x - 4, 8.0f), 0.0f);
    EXPECT_EQ(std::fmod(p.z - 4, 8.0f), 0.0f);
  }
  EXPECT_GT(west->at({60, 100}), 0.99f);
  EXPECT_EQ(west->at({180, 100}), 0);
  EXPECT_FALSE(west->nearTrunk({180, 100}, 4));
  EXPECT_TRUE(west->nearTrunk({60, 100}, 4));
}

TEST(WoodMask, AtInterpolatesBetweenCellCentres) {
  const auto m = WoodMask::build(wood({0, 0}, 60));
  ASSERT_TRUE(m);
  auto centre = [&](int i, int k) {
    return Position{m->origin.x + (i + 0.5f) * 8, m->origin.z + (k + 0.5f) * 8};
  };
  // Along the wood's west edge the values climb from 0 to 255.
  const int k = m->nz / 2;
  for (int i = 0; i + 1 < m->nx; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m->at(centre(i, k)), cellAt(*m, i, k) / 255.0f);
    const Position mid{centre(i, k).x + 4, centre(i, k).z};
    EXPECT_FLOAT_EQ(m->at(mid), (cellAt(*m, i, k) / 255.0f + cellAt(*m, i + 1, k) / 255.0f) / 2);
  }
  EXPECT_EQ(m->at({m->origin.x - 4.01f, centre(0, k).z}), 0);
  EXPECT_EQ(m->at({m->origin.x + m->nx * 8 + 4.01f, centre(0, k).z}), 0);
}

TEST(WoodMask, AnyWidensTheRectangleByOneBlock) {
  // One closed wood near the origin, one far tree widening the grid eastward.
  auto trees = wood({0, 0}, 24);
  trees.push_back({{1000, 0}, 1});
  const auto m = WoodMask::build(trees);
  ASSERT_TRUE(m);
  int last = -1;
  for (int b = 0; b < m->bz; ++b)
    for (int a = 0; a < m->bx; ++a)
      if (m->blocks[static_cast<std::size_t>(b) * m->bx + a]) last = std::max(last, a);
  ASSERT_GE(last, 0);
  ASSERT_LT(last + 3, m->bx);
  auto inBlock = [&](int a) {
    const float x = m->origin.x + static_cast<float>(a) * 64;
    return m->any({x + 1, 0}, {x + 63, 10});
  };
  EXPECT_TRUE(inBlock(last));
  EXPECT_TRUE(inBlock(last + 1));
  EXPECT_FALSE(inBlock(last + 2));
  EXPECT_FALSE(m->any({5000, 0}, {6000, 10}));
  EXPECT_FALSE(m->any({-6000, 0}, {-5000, 10}));
  EXPECT_TRUE(m->any({-6000, -6000}, {6000, 6000}));
}

TEST(WoodMask, NearTrunkLooksOnlyAtTouchingCells) {
  // Trunks every 16 m, so each stands alone in its neighbourhood.
  const auto m = WoodMask::build(wood({0, 0}, 96, 10, 16));
  ASSERT_TRUE(m);
  ASSERT_EQ(m->trunksAt({2, 4}), (std::vector<Position>{{16, 32}}));
  ASSERT_EQ(m->trunksAt({0, 4}), (std::vector<Position>{{0, 32}}));
  // 5 m from (16, 32): exactly at the distance does not count.
  EXPECT_FALSE(m->nearTrunk({19, 36}, 5));
  EXPECT_TRUE(m->nearTrunk({19, 36}, 5.0001f));
  EXPECT_TRUE(m->nearTrunk({16, 32}, 0.001f));
  EXPECT_FALSE(m->nearTrunk({16, 32}, 0));
  // (0, 32) is 12 m from (-12, 32) but its cell is two cells off.
  EXPECT_FALSE(m->nearTrunk({-12, 32}, 20));
  EXPECT_TRUE(m->nearTrunk({-4, 32}, 20));
}

TEST(WoodMask, IndexesTreesNextToWoodOnly) {
  const auto core = wood({0, 0}, 60);
  const auto plain = WoodMask::build(core);
  ASSERT_TRUE(plain);
  // The first wooded cell from the west along a middle row.
  const int k = plain->nz / 2;
  int first = 0;
  while (cellAt(*plain, first, k) == 0) ++first;
  ASSERT_GE(first, 2);
  const float z = plain->origin.z + (static_cast<float>(k) + 0.5f) * 8;
  const Position beside{plain->origin.x + (static_cast<float>(first) - 0.5f) * 8, z};
  const Position out{plain->origin.x + 4, z};
  auto trees = core;
  trees.push_back({beside, 0.1f});
  trees.push_back({out, 0.1f});
  const auto m = WoodMask::build(trees);
  ASSERT_TRUE(m);
  // The far tree widens the grid, so find the cells again by position.
  auto cellOf = [&](Position p) {
    return cellAt(*m, static_cast<int>(std::floor((p.x - m->origin.x) / 8)),
                  static_cast<int>(std::floor((p.z - m->origin.z) / 8)));
  };
  ASSERT_EQ(cellOf(beside), 0);
  ASSERT_GT(cellOf({beside.x + 8, z}), 0);
  for (const float dx : {-8.0f, 0.0f, 8.0f}) ASSERT_EQ(cellOf({out.x + dx, z}), 0);
  const WoodMask::Key besideKey{static_cast<std::int32_t>(std::floor(beside.x / 8)),
                                static_cast<std::int32_t>(std::floor(z / 8))};
  EXPECT_EQ(m->trunksAt(besideKey), (std::vector<Position>{beside}));
  EXPECT_TRUE(m->trunksAt({static_cast<std::int32_t>(std::floor(out.x / 8)), besideKey.z}).empty());
}

TEST(WoodMask, RefusesPositionsOutsideItsDomain) {
  const auto core = wood({0, 0}, 60);
  for (const Position bad :
       {Position{nan, 0}, Position{0, inf}, Position{-inf, 0}, Position{1e12f, 0}, Position{0, -1e11f}}) {
    SCOPED_TRACE(bad.x);
    auto trees = core;
    trees.push_back({bad, 1});
    EXPECT_FALSE(WoodMask::build(trees));
  }
  // A crown that is not finite is left out; the tree still stands.
  auto trees = core;
  trees.push_back({{30, 30}, inf});
  trees.push_back({{31, 30}, nan});
  const auto m = WoodMask::build(trees);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->wood, WoodMask::build(core)->wood);
  // Under one key the trunks keep their input order.
  EXPECT_EQ(m->trunksAt({3, 3}), (std::vector<Position>{{24, 24}, {28, 24}, {24, 28}, {28, 28}, {30, 30}, {31, 30}}));

  for (const Position p : {Position{nan, 30}, Position{30, inf}, Position{-inf, -inf}}) {
    SCOPED_TRACE(p.x);
    EXPECT_EQ(m->at(p), 0);
    EXPECT_FALSE(m->nearTrunk(p, 1e30f));
    EXPECT_FALSE(m->any(p, {30, 30}));
    EXPECT_FALSE(m->any({30, 30}, p));
  }
  // Finite but far beyond any cell number.
  EXPECT_EQ(m->at({1e30f, 30}), 0);
  EXPECT_FALSE(m->nearTrunk({1e30f, 30}, 1e30f));
  EXPECT_FALSE(m->any({-1e30f, -1e30f}, {-1e29f, -1e29f}));
  EXPECT_TRUE(m->any({-1e30f, -1e30f}, {1e30f, 1e30f}));
}

TEST(WoodMask, CapsTheGridBeforeAllocating) {
  // A wood 16 m across (13 rows) and one tree far east: 40,000,000 cells at most.
  auto withFarTree = [](float x) {
    auto trees = wood({0, 0}, 16, 6);
    trees.push_back({{x, 0}, 1});
    return WoodMask::build(trees);
  };
  const auto most = withFarTree(24'615'296);
  ASSERT_TRUE(most);
  EXPECT_EQ(std::int64_t(most->nx) * most->nz, 39'999'999);
  EXPECT_FALSE(withFarTree(24'615'304));
  EXPECT_FALSE(withFarTree(1e9f));
}

}  // namespace
}  // namespace tavik
