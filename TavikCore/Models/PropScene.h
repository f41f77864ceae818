#pragma once
// A prop scene ("scenes/<name>.json"): a small arrangement of models laid out
// once and placed as a whole. Read strictly; the first fault throws.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikFoundation/Geometry/Point.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct PropScene {
  struct Piece {
    // A model in the map's models/, or "base:" and a base model.
    std::string model;
    // Metres from the scene's middle in the scene's own plane.
    Point2 at;
    double yaw = 0;
    double scale = 1;
    double lift = 0;
    // Stands at the ground height of the scene's middle rather than its own.
    bool flat = false;
    // Linear light, by tint material name.
    std::map<std::string, Vec3f> tint;
    friend bool operator==(const Piece&, const Piece&) = default;
  };

  struct Limits {
    std::int64_t bytes;
    std::int64_t pieces;
  };
  static constexpr Limits limits{1'048'576, 2'000};

  struct Checked;

  std::vector<Piece> pieces;

  // Throws MapDecodeError at the first fault.
  static PropScene read(ByteView data);
  // Never throws: a reading fault is the one issue; otherwise each missing model once.
  static Checked check(ByteView data, const std::string& name,
                       const std::set<std::string, std::less<>>& models);

  friend bool operator==(const PropScene&, const PropScene&) = default;
};

struct PropScene::Checked {
  std::optional<PropScene> scene;
  std::vector<MapIssue> issues;
};

}  // namespace tavik
