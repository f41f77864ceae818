#pragma once
// A model read from the system's OBJ dialect under limits: parts with pivots
// and door openings, one indexed triangle mesh per material.
#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Models/OBJLimits.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

// A fault of an OBJ file: the 1-based line, or 0 for the whole file.
class OBJError : public std::exception {
 public:
  OBJError(std::int64_t line, std::string message) : line(line), message(std::move(message)) {}
  std::int64_t line;
  std::string message;
  // "line <n>: <message>", or the message alone for a fault of the whole file.
  std::string description() const;
  const char* what() const noexcept override;
  friend bool operator==(const OBJError& a, const OBJError& b) {
    return a.line == b.line && a.message == b.message;
  }

 private:
  mutable std::string described_;
};

struct OBJModel {
  // A door: how a part moves when a rider comes near.
  struct Opening {
    enum class Way { up, down, left, right, turn };
    static constexpr std::array<Way, 5> allWays = {Way::up, Way::down, Way::left, Way::right, Way::turn};
    static std::string_view rawValue(Way way);
    static std::optional<Way> parseWay(std::string_view rawValue);

    Way way = Way::turn;
    // Metres the door slides, or degrees it turns.
    float amount = 0;
    // The door opens when a rider comes within this many metres.
    float reach = 30;
    friend bool operator==(const Opening&, const Opening&) = default;
  };

  // An indexed triangle mesh of one material; every per-vertex list that is
  // present has one entry per vertex.
  struct Mesh {
    std::string material;
    // Relative to the part's pivot.
    std::vector<Vec3f> positions;
    // Linear light; empty unless some "v" line of the file has a colour.
    std::vector<Vec3f> colors;
    std::vector<Vec2f> uvs;
    // 0 to 1; empty unless the mesh has texture coordinates and some "vt" line has a third number.
    std::vector<float> sway;
    std::vector<Vec3f> normals;
    std::vector<std::uint32_t> indices;
    bool normalsFromFile = false;
    std::int64_t triangles() const { return static_cast<std::int64_t>(indices.size() / 3); }
  };

  struct Part {
    // Absent for the faces written before the first "o".
    std::optional<std::string> name;
    Vec3f pivot;
    std::vector<Mesh> meshes;
    std::optional<Opening> opens;
    std::int64_t triangles() const;
  };

  struct Bounds {
    Vec3f lo;
    Vec3f hi;
    friend bool operator==(const Bounds&, const Bounds&) = default;
  };

  std::vector<Part> parts;
  // One per kind of ignored statement.
  std::vector<std::string> warnings;

  // Reads one file's bytes; throws OBJError at the first fault. Pure.
  static OBJModel read(ByteView data, const OBJLimits& limits);

  std::int64_t triangles() const;
  // Each mesh's material once, in part and mesh order; "" when some faces had no "usemtl".
  std::vector<std::string> materials() const;
  // Of position + pivot over every vertex; zero when there is none.
  Bounds bounds() const;
  bool hasVertexColours() const;

  // The part names of a model's moving pieces.
  static const std::set<std::string, std::less<>>& movingParts();
};

}  // namespace tavik

template <>
struct std::hash<tavik::OBJModel::Opening> {
  std::size_t operator()(const tavik::OBJModel::Opening& o) const noexcept {
    std::size_t h = std::hash<int>{}(static_cast<int>(o.way));
    h = h * 31 + std::hash<float>{}(o.amount);
    return h * 31 + std::hash<float>{}(o.reach);
  }
};
