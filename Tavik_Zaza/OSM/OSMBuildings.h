#pragma once
// OpenStreetMap buildings made ready to draw: footprint, wall height, roof
// form and rise, colours and materials from their tags, the land use under
// them and the region's building character; then drawn as OBJ parts, near
// or far, with stock models standing in past the map's limit on models.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/OSMRandom.h"
#include "Tavik_Zaza/OSM/OBJText.h"
#include "Tavik_Zaza/OSM/OSMWorld.h"

namespace tavik {

struct OSMBuildings {
  using Colour = OSMColour::Colour;
  using Ground = std::function<std::optional<double>(Point2)>;

  enum class Roof { flat, gabled, hipped, pyramidal };
  enum class Feel { temperate, mediterranean, alpine, other };

  struct Shape {
    std::int64_t id = 0;
    Geo2::Points ring;
    Point2 centre;
    Geo2::OrientedBox box;
    double wall = 0;
    double rise = 0;
    Roof roof = Roof::flat;
    Colour wallColour{1, 1, 1};
    Colour roofColour{1, 1, 1};
    std::string roofMaterial;
    bool glass = false;
    double skirt = 0;
    double distance = 0;
    double area = 0;
    std::optional<std::string> name;

    // Triangles of the near version, for budgets.
    std::int64_t triangles() const;
  };

  struct Stock {
    std::string name;
    double length = 0;
    double height = 0;
    bool gabled = false;
  };
  struct StockPiece {
    std::string name;
    double yaw = 0;  // degrees
    double scale = 1;
  };

  using Kinds = std::unordered_set<std::string_view>;
  static const Kinds& houseKinds();
  static const Kinds& smallKinds();
  static const Kinds& farmKinds();
  static const std::vector<Stock>& stock();

  // A length tag in metres, feet converted; nothing when it does not read.
  static std::optional<double> metres(std::optional<std::string_view> text);
  static std::optional<Colour> materialColour(std::string_view material, OSMRandom& rng);
  static std::vector<std::uint32_t> palette(std::string_view kind, std::optional<OSMWorld::AreaKind> landuse,
                                            Feel feel, bool tall);
  static std::optional<Shape> shape(const OSMWorld::Building& building, Feel feel,
                                    std::optional<OSMWorld::AreaKind> landuse, double distance,
                                    const Ground& ground, OSMRandom& rng);

  static void draw(const Shape& shape, std::int64_t index, Point2 origin, bool far, OBJText& into);
  static StockPiece stockPiece(const Shape& shape);
  static Bytes stockModel(const Stock& stock, Feel feel);
};

}  // namespace tavik
