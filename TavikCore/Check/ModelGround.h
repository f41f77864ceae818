#pragma once
// Finds the models that the map's books set on the ground whose lowest point
// lies clearly below their origin (sunk) or above it (floating).
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Books/RoadsideBoards.h"
#include "TavikCore/Books/RoadsideBook.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/OBJModel.h"
#include "TavikCore/Models/PropScene.h"
#include "TavikCore/Nature/CrowdBook.h"
#include "TavikCore/Scenery/VillageBook.h"

namespace tavik {

struct ModelGround {
  static constexpr float sunkTolerance = 0.25f;
  static constexpr float sunkShare = 0.25f;
  static constexpr float floatTolerance = 0.05f;
  static constexpr float panelShare = 0.25f;

  // The extent of a model's standing geometry, in model space.
  struct Shape {
    Vec3f lo;
    Vec3f hi;
    // The model brings its own ground (a stand or footing part).
    bool ownGround = false;
    Vec3f size() const { return hi - lo; }
    friend bool operator==(const Shape&, const Shape&) = default;
  };

  struct Footing {
    enum class Kind { sunk, floats };
    Kind kind = Kind::sunk;
    // The depth below, or the height above, y 0; positive.
    float amount = 0;
    float lowest() const { return kind == Kind::sunk ? -amount : amount; }
    friend bool operator==(const Footing&, const Footing&) = default;
  };

  struct Books {
    std::optional<MapProps> props;
    std::map<std::string, PropScene> scenes;
    std::optional<RoadsideBook> roadside;
    std::optional<VillageBook> villages;
    std::optional<CrowdBook> crowds;
    std::optional<RoadsideBoards> viewpoints;
  };

  // Model name to the paths ("<file> <JSON path>") where it is set on the ground.
  using Places = std::map<std::string, std::vector<std::string>>;

  struct Report {
    std::vector<MapIssue> issues;
    // Model name to its lowest point (negative when sunk).
    std::map<std::string, float> offGround;
  };

  static bool ownGround(const std::optional<std::string>& part);
  static bool stands(std::string_view material);
  static std::optional<Shape> shape(const OBJModel& model);
  static std::optional<Footing> footing(const Shape& shape);
  static Places places(const Books& books);
  static Report issues(const std::map<std::string, Shape>& shapes, const Places& places);
  static std::string placesText(const std::vector<std::string>& paths, std::size_t most);
  // The model a grounding warning is about.
  static std::optional<std::string> model(const MapIssue& issue);
};

}  // namespace tavik
