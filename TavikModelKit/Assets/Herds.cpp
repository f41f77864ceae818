#include "TavikModelKit/Assets/Herds.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "TavikCore/Models/BaseFolder.h"
#include "TavikCore/Ride/SeededRNG.h"
#include "TavikModelKit/Assets/ModelAssets.h"

namespace tavik {

namespace {

template <class Book>
Book readBase(const char* fileName) {
  auto root = ModelLibrary::resources();
  if (!root) return {};
  for (const auto& path : {BaseFolder::book(fileName, *root), *root / fileName}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
      return Book::read(bytes);
    } catch (const std::exception&) {
      return {};
    }
  }
  return {};
}

constexpr float twoPi = 2 * 3.14159265358979f;  // single-precision π doubled: 6.2831855

}  // namespace

const HerdBook& Herds::base() {
  static const HerdBook book = readBase<HerdBook>("herds.json");
  return book;
}

const FlockBook& Flocks::base() {
  static const FlockBook book = readBase<FlockBook>("flocks.json");
  return book;
}

void Herds::place(const HerdBook::Herd& herd, MeshData& mesh,
                  const std::function<float(float, float)>& ground, std::uint64_t seed) {
  // A count of 0 or less (or one whose attempt limit would overflow) places nothing.
  if (herd.count <= 0 || herd.count > std::numeric_limits<std::int64_t>::max() / 12) return;
  auto model = ModelLibrary::model(ModelAssets::assetName(herd.model), ModelLibrary::Level::near, true);
  if (!model) return;
  SeededRNG rng(seed);
  std::vector<glm::vec2> placed;
  std::int64_t attempts = 0, limit = 12 * herd.count;
  while (std::int64_t(placed.size()) < herd.count && attempts < limit) {
    float a = rng.uniform(0.0f, twoPi);
    ++attempts;
    float r = std::sqrt(rng.uniformClosed(0.0f, 1.0f)) * herd.spread;
    glm::vec2 p(r * std::cos(a), r * std::sin(a));
    bool crowded = false;
    for (const auto& q : placed)
      if (glm::length(q - p) < herd.spacing) {
        crowded = true;
        break;
      }
    if (crowded) continue;
    placed.push_back(p);
    auto vary = herd.vary.draw(rng);
    float h = ground ? ground(p.x, p.y) : 0;
    float yaw = rng.uniform(0.0f, twoPi);
    std::map<std::string, glm::vec3> tints;
    for (const auto& [slot, c] : vary.tints) tints[slot] = {c.x, c.y, c.z};
    ModelLibrary::Sink sink;
    model->add(sink, MeshData::place({p.x, h - herd.sink, p.y}, yaw, vary.scale), tints);
    ModelAssets::flatten(sink, ModelAssets::Column::herd, mesh);
  }
}

MeshData Flocks::ring(const FlockBook::Flock& flock, int ringIndex, float radius, std::uint64_t seed) {
  MeshData out;
  if (ringIndex < 0 || std::size_t(ringIndex) >= flock.rings.size()) return out;
  const auto& ring = flock.rings[std::size_t(ringIndex)];
  if (ring.count <= 0) return out;
  auto model = ModelLibrary::model(ModelAssets::assetName(flock.model), ModelLibrary::Level::near, true);
  if (!model) return out;
  float R = radius * ring.radius;
  float n = float(ring.count);
  SeededRNG rng(seed + 77);
  ModelLibrary::Sink sink;
  // A range that is empty or not finite gives no birds rather than stray ones.
  for (const auto& r : {flock.spread, flock.height, flock.size})
    if (!(r.lo <= r.hi) || !std::isfinite(r.hi - r.lo)) return out;
  for (std::int64_t i = 0; i < ring.count; ++i) {
    float jitter = rng.uniformClosed(-0.3f, 0.3f);
    float a = (float(i) + jitter) / n * 2 * MeshData::pi;
    float d = rng.uniformClosed(flock.spread.lo, flock.spread.hi);
    float h = rng.uniformClosed(flock.height.lo, flock.height.hi);
    float phase = rng.uniformClosed(0.0f, 1.0f);
    float s = rng.uniformClosed(flock.size.lo, flock.size.hi);
    glm::mat4 m;
    m[0] = s * glm::vec4(std::cos(a), flock.bank, std::sin(a), 0);
    m[1] = {0, s, 0, 0};
    m[2] = s * glm::vec4(std::sin(a), 0, -std::cos(a), 0);
    m[3] = {R * d * std::cos(a), h, R * d * std::sin(a), 1};
    model->add(sink, m, {}, phase);
  }
  ModelAssets::flatten(sink, ModelAssets::Column::flock, out);
  return out;
}

}  // namespace tavik
