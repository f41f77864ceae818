#include "TavikCore/Nature/WoodMask.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavik {

namespace {

constexpr float pi = 3.1415925f;
constexpr float margin = 40;
constexpr float block = 64;

// A floored cell or block number as a whole number, when it lies within
// [low, high]; the test is made in floating point so no conversion overflows.
std::optional<std::int64_t> within(float floored, double low, double high) {
  if (!(floored >= low && floored <= high)) return std::nullopt;
  return static_cast<std::int64_t>(floored);
}

// The order of the trunk index: by row, then column.
bool keyBefore(const WoodMask::Key& a, const WoodMask::Key& b) {
  return a.z != b.z ? a.z < b.z : a.x < b.x;
}

bool finite(WoodMask::Position p) {
  return std::isfinite(p.x) && std::isfinite(p.z);
}

struct Extent {
  WoodMask::Position lo{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  WoodMask::Position hi{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
};

Extent extent(const std::vector<WoodMask::Tree>& trees) {
  Extent e;
  for (const auto& t : trees) {
    e.lo = {std::min(e.lo.x, t.at.x), std::min(e.lo.z, t.at.z)};
    e.hi = {std::max(e.hi.x, t.at.x), std::max(e.hi.z, t.at.z)};
  }
  return e;
}

// The grid's side along one axis, or nothing when it passes the cap.
std::optional<int> side(float hi, float origin) {
  const auto n = within(std::ceil((hi + margin - origin) / WoodMask::cell) + 1, 1, WoodMask::maxCells);
  if (!n) return std::nullopt;
  return static_cast<int>(*n);
}

struct Grid {
  WoodMask::Position origin;
  int nx = 0;
  int nz = 0;
  // Cell (i, k) for a world position relative to the origin, unclipped.
  float column(float x) const { return std::floor((x - origin.x) / WoodMask::cell); }
  float row(float z) const { return std::floor((z - origin.z) / WoodMask::cell); }
};

// A span of cells clipped to [0, n); empty when first > last.
struct Span {
  int first = 0;
  int last = -1;
  int count() const { return std::max(0, last - first + 1); }
};

Span clipped(float from, float to, int n) {
  const double last = n - 1;  // in double: a side past 2^24 cells is not exact as a float
  if (to < 0 || from > last) return {};
  return {static_cast<int>(std::max<double>(from, 0)), static_cast<int>(std::min<double>(to, last))};
}

// Each tree's crown area spread evenly over the cells its square covers, as
// a share of a cell's 64 m².
std::vector<float> crownCover(const std::vector<WoodMask::Tree>& trees, const Grid& g) {
  std::vector<float> cover(static_cast<std::size_t>(g.nx) * g.nz, 0.0f);
  for (const auto& t : trees) {
    if (!std::isfinite(t.radius)) continue;
    const float r = std::max(t.radius, 0.5f);
    const Span cols = clipped(g.column(t.at.x - r), g.column(t.at.x + r), g.nx);
    const Span rows = clipped(g.row(t.at.z - r), g.row(t.at.z + r), g.nz);
    const int count = cols.count() * rows.count();
    if (count == 0) continue;
    const float share = (pi * r * r / static_cast<float>(count)) / 64;
    for (int k = rows.first; k <= rows.last; ++k)
      for (int i = cols.first; i <= cols.last; ++i) cover[static_cast<std::size_t>(k) * g.nx + i] += share;
  }
  return cover;
}

// Carries cover from `open` to `closed` along a smoothstep onto 0 to 255.
std::uint8_t woodValue(float c) {
  float t = (c - WoodMask::open) * 4;
  if (!(t > 0)) t = 0;
  if (t > 1) t = 1;
  return static_cast<std::uint8_t>(std::round((3 - 2 * t) * (t * t) * 255));
}

}  // namespace

std::optional<WoodMask::Key> WoodMask::key(Position p) {
  constexpr double lo = std::numeric_limits<std::int32_t>::min();
  constexpr double hi = std::numeric_limits<std::int32_t>::max();
  const auto x = within(std::floor(p.x / cell), lo, hi);
  const auto z = within(std::floor(p.z / cell), lo, hi);
  if (!x || !z) return std::nullopt;
  return Key{static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*z)};
}

void WoodMask::smooth(std::vector<float>& grid, int nx, int nz) {
  // In place, one row at a time: the input rows above and at the row being
  // written are kept aside, the row below is still untouched.
  const auto row = [&](int k) { return grid.begin() + static_cast<std::ptrdiff_t>(k) * nx; };
  std::vector<float> above(row(0), row(0) + nx), here = above;
  for (int k = 0; k < nz; ++k) {
    const float* in[3] = {above.data(), here.data(), k + 1 < nz ? &*row(k + 1) : here.data()};
    float* out = &*row(k);
    for (int i = 0; i < nx; ++i) {
      const int cols[3] = {std::max(i - 1, 0), i, std::min(i + 1, nx - 1)};
      float sum = 0;
      for (const float* r : in)
        for (int col : cols) sum += r[col];
      out[i] = sum / 9;
    }
    if (k + 1 == nz) break;
    std::swap(above, here);
    std::copy(row(k + 1), row(k + 1) + nx, here.begin());
  }
}

std::optional<WoodMask> WoodMask::build(const std::vector<Tree>& trees, const Keep& keep) {
  if (trees.empty()) return std::nullopt;
  for (const auto& t : trees)
    if (!finite(t.at) || !key(t.at)) return std::nullopt;
  const Extent e = extent(trees);
  WoodMask m;
  m.origin = {std::floor((e.lo.x - margin) / cell) * cell, std::floor((e.lo.z - margin) / cell) * cell};
  const auto nx = side(e.hi.x, m.origin.x);
  const auto nz = side(e.hi.z, m.origin.z);
  if (!nx || !nz || std::int64_t(*nx) * *nz > maxCells) return std::nullopt;
  m.nx = *nx;
  m.nz = *nz;

  std::vector<float> cover = crownCover(trees, {m.origin, m.nx, m.nz});
  smooth(cover, m.nx, m.nz);
  smooth(cover, m.nx, m.nz);

  if (!m.grade(cover, keep)) return std::nullopt;
  m.markBlocks();
  m.index(trees);
  return m;
}

bool WoodMask::grade(const std::vector<float>& cover, const Keep& keep) {
  wood.assign(cover.size(), 0);
  bool wooded = false;
  for (int k = 0; k < nz; ++k)
    for (int i = 0; i < nx; ++i) {
      const std::size_t at = static_cast<std::size_t>(k) * nx + i;
      if (!(cover[at] > open)) continue;
      if (keep && !keep({origin.x + (static_cast<float>(i) + 0.5f) * cell,
                         origin.z + (static_cast<float>(k) + 0.5f) * cell}))
        continue;
      wood[at] = woodValue(cover[at]);
      wooded = true;  // even when the value rounds to 0
    }
  return wooded;
}

void WoodMask::markBlocks() {
  bx = (nx + 7) / 8;
  bz = (nz + 7) / 8;
  blocks.assign(static_cast<std::size_t>(bx) * bz, false);
  for (int k = 0; k < nz; ++k)
    for (int i = 0; i < nx; ++i)
      if (wood[static_cast<std::size_t>(k) * nx + i] > 0)
        blocks[static_cast<std::size_t>(k / 8) * bx + i / 8] = true;
}

void WoodMask::index(const std::vector<Tree>& trees) {
  const Grid g{origin, nx, nz};
  for (const auto& t : trees) {
    const Span cols = clipped(g.column(t.at.x) - 1, g.column(t.at.x) + 1, nx);
    const Span rows = clipped(g.row(t.at.z) - 1, g.row(t.at.z) + 1, nz);
    // A tree whose own cell lies outside the grid is skipped, even when a
    // neighbour lies inside.
    const double i = g.column(t.at.x), k = g.row(t.at.z);
    if (i < 0 || k < 0 || i >= nx || k >= nz) continue;
    bool nearWood = false;
    for (int r = rows.first; r <= rows.last && !nearWood; ++r)
      for (int c = cols.first; c <= cols.last && !nearWood; ++c)
        nearWood = wood[static_cast<std::size_t>(r) * nx + c] > 0;
    if (nearWood) trunks.push_back({*key(t.at), t.at});
  }
  std::stable_sort(trunks.begin(), trunks.end(),
                   [](const Trunk& a, const Trunk& b) { return keyBefore(a.key, b.key); });
}

float WoodMask::at(Position p) const {
  if (!finite(p)) return 0;
  const float u = (p.x - origin.x) / cell - 0.5f;
  const float v = (p.z - origin.z) / cell - 0.5f;
  const float fi = std::floor(u), fk = std::floor(v);
  // Beyond these every sample lies outside the grid and reads 0.
  if (fi < -1 || fk < -1 || double(fi) >= nx || double(fk) >= nz) return 0;
  const int i = static_cast<int>(fi), k = static_cast<int>(fk);
  const float fx = u - fi, fz = v - fk;
  auto s = [&](int a, int b) {
    if (a < 0 || a >= nx || b < 0 || b >= nz) return 0.0f;
    return static_cast<float>(wood[static_cast<std::size_t>(b) * nx + a]) / 255;
  };
  const float near = s(i, k) + (s(i + 1, k) - s(i, k)) * fx;
  const float far = s(i, k + 1) + (s(i + 1, k + 1) - s(i, k + 1)) * fx;
  return near + (far - near) * fz;
}

bool WoodMask::any(Position a, Position b) const {
  if (!finite(a) || !finite(b)) return false;
  // Floored block numbers widened by one, clamped to the table before they
  // become whole numbers.
  auto span = [](float from, float to, int n) {
    const double first = std::max(double(std::floor(from / block)) - 1, 0.0);
    const double last = std::min(double(std::floor(to / block)) + 1, double(n - 1));
    return Span{first > last ? 1 : static_cast<int>(first), first > last ? 0 : static_cast<int>(last)};
  };
  const Span cols = span(a.x - origin.x, b.x - origin.x, bx);
  const Span rows = span(a.z - origin.z, b.z - origin.z, bz);
  for (int r = rows.first; r <= rows.last; ++r)
    for (int c = cols.first; c <= cols.last; ++c)
      if (blocks[static_cast<std::size_t>(r) * bx + c]) return true;
  return false;
}

std::vector<WoodMask::Position> WoodMask::trunksAt(Key k) const {
  const auto run = std::equal_range(trunks.begin(), trunks.end(), Trunk{k, {}},
                                    [](const Trunk& a, const Trunk& b) { return keyBefore(a.key, b.key); });
  std::vector<Position> out;
  for (auto t = run.first; t != run.second; ++t) out.push_back(t->at);
  return out;
}

bool WoodMask::nearTrunk(Position p, float within) const {
  if (!finite(p)) return false;
  const auto k = key(p);
  if (!k) return false;
  // An indexed trunk stands next to wood, so a trunk in a cell touching p's
  // lies within 32 m of wood; `any` looks a whole block (64 m) wider. Far out,
  // where floats are coarser than a metre, the table is not consulted.
  constexpr float exact = 8'000'000;
  if (std::abs(p.x) < exact && std::abs(p.z) < exact && !any({p.x - 24, p.z - 24}, {p.x + 24, p.z + 24}))
    return false;
  const float r2 = within * within;
  constexpr std::int64_t lo = INT32_MIN, hi = INT32_MAX;
  const std::int64_t x0 = std::max<std::int64_t>(k->x - 1, lo), x1 = std::min<std::int64_t>(k->x + 1, hi);
  for (std::int64_t z = std::max<std::int64_t>(k->z - 1, lo); z <= std::min<std::int64_t>(k->z + 1, hi);
       ++z) {
    // The keys (x0..x1, z) lie side by side in the ordered index.
    const Key first{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(z)};
    auto t = std::lower_bound(trunks.begin(), trunks.end(), first,
                              [](const Trunk& a, const Key& b) { return keyBefore(a.key, b); });
    for (; t != trunks.end() && t->key.z == z && t->key.x <= x1; ++t) {
      const float dx = t->at.x - p.x, dz = t->at.z - p.z;
      if (dx * dx + dz * dz < r2) return true;
    }
  }
  return false;
}

}  // namespace tavik
