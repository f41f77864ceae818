#include "TavikCore/Models/BoxProjection.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "TavikCore/Models/FlatIndexMap.h"

namespace tavik {
namespace {

using Axis = ModelMaterials::Projection::Axis;

// Positions rounded to thousandths: corners whose keys agree weld.
struct WeldKey {
  std::array<std::int32_t, 3> v;
  friend bool operator==(const WeldKey&, const WeldKey&) = default;
};

struct WeldKeyHash {
  std::size_t operator()(const WeldKey& k) const {
    auto packed = static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.v[0])) |
                  static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.v[1])) << 32;
    return mixBits(packed ^ mixBits(static_cast<std::uint32_t>(k.v[2])));
  }
};

struct IntegerHash {
  std::size_t operator()(std::uint64_t k) const { return mixBits(k); }
};

// Coordinates that aren't finite or whose thousandths don't fit 32 bits have
// no key, so such corners never weld.
std::optional<WeldKey> weldKey(Vec3f p) {
  WeldKey key;
  for (int axis = 0; axis < 3; ++axis) {
    float r = std::round(p[axis] * 1000.0f);
    if (!(r >= -2147483648.0f && r < 2147483648.0f)) return std::nullopt;
    key.v[axis] = static_cast<std::int32_t>(r);
  }
  return key;
}

std::size_t triangleCount(std::span<const std::uint32_t> indices) {
  return indices.size() < 3 ? 0 : indices.size() / 3;
}

bool inRange(std::span<const Vec3f> positions, std::span<const std::uint32_t> indices, std::size_t i) {
  return indices[i] < positions.size() && indices[i + 1] < positions.size() &&
         indices[i + 2] < positions.size();
}

Vec3f windingNormal(std::span<const Vec3f> p, std::span<const std::uint32_t> indices, std::size_t i) {
  Vec3f p0 = p[indices[i]];
  return cross(p[indices[i + 1]] - p0, p[indices[i + 2]] - p0);
}

// A disjoint-set forest over triangle numbers with path halving.
class Groups {
 public:
  explicit Groups(std::size_t count) : parent_(count) {
    for (std::size_t i = 0; i < count; ++i) parent_[i] = i;
  }
  std::size_t root(std::size_t x) {
    while (parent_[x] != x) {
      parent_[x] = parent_[parent_[x]];
      x = parent_[x];
    }
    return x;
  }
  // The later triangle's root joins the remembered triangle's root.
  void join(std::size_t remembered, std::size_t later) {
    std::size_t a = root(remembered), b = root(later);
    if (a != b) parent_[b] = a;
  }

 private:
  std::vector<std::size_t> parent_;
};

void widen(BoxProjection::Piece& piece, Vec3f p) {
  float* lo[3] = {&piece.lo.x, &piece.lo.y, &piece.lo.z};
  float* hi[3] = {&piece.hi.x, &piece.hi.y, &piece.hi.z};
  for (int axis = 0; axis < 3; ++axis) {
    float c = p[axis];
    if (std::isnan(c)) continue;
    if (c < *lo[axis]) *lo[axis] = c;
    if (c > *hi[axis]) *hi[axis] = c;
  }
}

}  // namespace

Vec3f BoxProjection::Side::normal() const {
  Vec3f n;
  (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
  return n;
}

std::vector<BoxProjection::Piece> BoxProjection::pieces(std::span<const Vec3f> positions,
                                                        std::span<const std::uint32_t> indices) {
  std::size_t count = triangleCount(indices);
  if (count == 0) return {};
  Groups groups(count);
  FlatIndexMap<WeldKey, WeldKeyHash> first(count * 3 / 2);
  for (std::size_t t = 0; t < count; ++t)
    for (std::size_t k = 0; k < 3; ++k) {
      std::uint32_t index = indices[t * 3 + k];
      if (index >= positions.size()) continue;
      auto key = weldKey(positions[index]);
      if (!key) continue;
      auto [remembered, isNew] = first.insert(*key, static_cast<std::uint32_t>(t));
      if (!isNew) groups.join(remembered, t);
    }

  constexpr float largest = std::numeric_limits<float>::max();
  std::vector<Piece> out;
  std::vector<std::int64_t> pieceOfRoot(count, -1);
  for (std::size_t t = 0; t < count; ++t) {
    if (!inRange(positions, indices, t * 3)) continue;
    std::size_t root = groups.root(t);
    if (pieceOfRoot[root] < 0) {
      pieceOfRoot[root] = static_cast<std::int64_t>(out.size());
      out.push_back({{}, {largest, largest, largest}, {-largest, -largest, -largest}, {}});
    }
    Piece& piece = out[static_cast<std::size_t>(pieceOfRoot[root])];
    piece.triangles.push_back(t * 3);
    for (std::size_t k = 0; k < 3; ++k) widen(piece, positions[indices[t * 3 + k]]);
  }
  for (Piece& piece : out) piece.middle = (piece.lo + piece.hi) * 0.5f;
  return out;
}

float BoxProjection::winding(std::span<const Mesh> meshes) {
  std::int64_t outward = 0, inward = 0;
  for (const Mesh& mesh : meshes)
    for (const Piece& piece : pieces(mesh.positions, mesh.indices)) {
      if (piece.triangles.size() < 4) continue;
      for (std::size_t i : piece.triangles) {
        const auto& p = mesh.positions;
        Vec3f p0 = p[mesh.indices[i]], p1 = p[mesh.indices[i + 1]], p2 = p[mesh.indices[i + 2]];
        Vec3f centre = (p0 + p1 + p2) * (1 / 3.0f);
        float value = dot(centre - piece.middle, cross(p1 - p0, p2 - p0));
        if (value > 1e-12f) ++outward;
        if (value < -1e-12f) ++inward;
      }
    }
  return inward > outward ? -1.0f : 1.0f;
}

std::vector<float> BoxProjection::outsides(std::span<const Vec3f> positions,
                                           std::span<const std::uint32_t> indices,
                                           std::span<const Vec3f> normals, float wound) {
  std::vector<float> out(triangleCount(indices), wound);
  if (out.empty()) return out;
  for (const Piece& piece : pieces(positions, indices)) {
    if (piece.triangles.size() < 4) continue;
    const Vec3f m = piece.middle;
    float volume = 0;
    for (std::size_t i : piece.triangles) {
      Vec3f p0 = positions[indices[i]] - m, p1 = positions[indices[i + 1]] - m,
            p2 = positions[indices[i + 2]] - m;
      volume += dot(p0, cross(p1, p2)) / 6;
    }
    Vec3f extent = piece.hi - piece.lo;
    float box = extent.x * extent.y * extent.z;
    if (!(box > 0) || !(std::fabs(volume) >= 0.05f * box)) continue;
    for (std::size_t i : piece.triangles) out[i / 3] = volume > 0 ? 1.0f : -1.0f;
  }
  if (normals.size() != positions.size()) return out;
  for (std::size_t t = 0; t < out.size(); ++t) {
    std::size_t i = t * 3;
    if (!inRange(positions, indices, i)) continue;
    Vec3f sum = normals[indices[i]] + normals[indices[i + 1]] + normals[indices[i + 2]];
    float d = dot(sum, windingNormal(positions, indices, i));
    if (d != 0) out[t] = d > 0 ? 1.0f : -1.0f;  // not-a-number counts as not above zero
  }
  return out;
}

BoxProjection::Side BoxProjection::side(Vec3f n) {
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  int axis = 1;
  if (ay > 0 && ay >= ax && ay >= az)
    axis = 1;
  else if (ax >= az && ax > 0)
    axis = 0;
  else if (az > 0)
    axis = 2;
  else
    return {1, 1};
  return {axis, n[axis] < 0 ? -1.0f : 1.0f};
}

BoxProjection::Frame BoxProjection::frame(Side side, Axis grain) {
  int grainAxis = static_cast<int>(grain);
  Vec3f up;
  if (side.axis == grainAxis)
    up = side.axis == 1 ? Vec3f{0, 0, -1} : Vec3f{0, 1, 0};
  else
    up = grain == Axis::x ? Vec3f{1, 0, 0} : grain == Axis::y ? Vec3f{0, 1, 0} : Vec3f{0, 0, -1};
  return {cross(up, side.normal()), up};
}

Vec2f BoxProjection::uv(Vec3f q, const Frame& frame, const ModelMaterials::Projection& projection,
                        Turn turn) {
  float r = dot(q, frame.right), u = dot(q, frame.up);
  return {(r * turn.cos + u * turn.sin) / projection.tile.x,
          (r * turn.sin - u * turn.cos) / projection.tile.y};
}

BoxProjection::Result BoxProjection::apply(std::span<const Vec3f> positions,
                                           std::span<const std::uint32_t> indices,
                                           std::span<const Vec3f> normals, float wound, Vec3f offset,
                                           const ModelMaterials::Projection& projection) {
  float theta = projection.rotate * 3.1415925f / 180.0f;
  Turn turn{std::cos(theta), std::sin(theta)};
  std::vector<float> outside = outsides(positions, indices, normals, wound);
  Result out;
  if (indices.size() < 3) return out;
  out.source.reserve(positions.size());
  out.uvs.reserve(positions.size());
  out.indices.reserve(indices.size());
  std::array<std::optional<Frame>, 6> frames;
  FlatIndexMap<std::uint64_t, IntegerHash> corners(positions.size());
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (!inRange(positions, indices, i)) continue;
    Side s = side(windingNormal(positions, indices, i) * outside[i / 3]);
    int code = s.axis * 2 + (s.sign < 0 ? 1 : 0);
    std::optional<Frame>& f = frames[static_cast<std::size_t>(code)];
    if (!f) f = frame(s, projection.grain);
    for (std::size_t k = i; k < i + 3; ++k) {
      std::uint32_t input = indices[k];
      auto next = static_cast<std::uint32_t>(out.source.size());
      auto [vertex, isNew] =
          corners.insert(static_cast<std::uint64_t>(input) * 6 + static_cast<std::uint64_t>(code), next);
      if (isNew) {
        out.source.push_back(input);
        out.uvs.push_back(uv(positions[input] + offset, *f, projection, turn));
      }
      out.indices.push_back(vertex);
    }
  }
  return out;
}

}  // namespace tavik
