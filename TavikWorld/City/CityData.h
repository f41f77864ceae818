#pragma once
// A map's city file as plan geometry in the file's own frame: buildings,
// river, lakes, greens, trees, bridges, rails, platforms, landmark
// footprints, stations, walls, islands, streets, gardens, paved areas and
// parkland. Read strictly (a missing required key or a wrong type refuses
// the whole file) and kept per data-file key for the process.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"

namespace tavik {

struct CityData {
  using Line = std::vector<Point2>;

  struct Polygon {
    Line ring;
    std::string name;
    friend bool operator==(const Polygon&, const Polygon&) = default;
  };
  struct Building {
    Line ring;
    double height = 0;
    double minHeight = 0;
    std::int64_t style = 0;
    bool hipped = false;
    std::optional<std::string> name;
    std::int64_t kind = 0;
    friend bool operator==(const Building&, const Building&) = default;
  };
  struct Tree {
    Point2 at;
    double height = 0;
    double spread = 0;
    std::int64_t kind = 0;
    friend bool operator==(const Tree&, const Tree&) = default;
  };
  struct Bridge {
    std::string name;
    std::string kind;
    Line line;
    bool ridden = false;
    friend bool operator==(const Bridge&, const Bridge&) = default;
  };
  struct Rail {
    Line line;
    std::vector<double> rise;
    bool bridge = false;
    bool service = false;
    friend bool operator==(const Rail&, const Rail&) = default;
  };
  struct Platform {
    Line ring;
    double rise = 0;
    bool covered = false;
    friend bool operator==(const Platform&, const Platform&) = default;
  };
  struct Footprint {
    std::string kind;
    Line ring;
    friend bool operator==(const Footprint&, const Footprint&) = default;
  };
  struct Station {
    std::string kind;
    std::string name;
    Point2 at;
    double bearing = 0;
    friend bool operator==(const Station&, const Station&) = default;
  };
  struct Street {
    Line line;
    double halfWidth = 0;
    bool near = false;
    friend bool operator==(const Street&, const Street&) = default;
  };

  // The file does not read; the text says where and why.
  struct Unreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  double lap = 0;
  Line route;
  std::vector<Line> river;
  Line riverCentre;
  std::vector<Polygon> lakes;
  std::vector<Building> buildings;
  std::vector<Polygon> greens;
  std::vector<Tree> trees;
  std::vector<Bridge> bridges;
  std::vector<Rail> rails;
  std::vector<Platform> platforms;
  std::vector<Line> gardens;
  std::vector<Line> paved;
  std::vector<Footprint> footprints;
  std::vector<Station> stations;
  std::vector<Polygon> walls;
  std::vector<Line> islands;
  std::vector<Street> streets;
  std::vector<Line> parkland;

  friend bool operator==(const CityData&, const CityData&) = default;

  // The city of a design's data file, or none; cached per key once read.
  static std::optional<CityData> load(const RouteDesign& design);
  // Throws Unreadable.
  static CityData read(ByteView bytes);
  // Where the file of a key lies: a registered map data folder for
  // "zaza/<folder>/<name>" keys, else the resources' top level, then the
  // sub-folder named by the key in capitals. Keys that could leave those
  // folders find nothing.
  static std::optional<std::filesystem::path> locate(const std::string& key, std::string_view suffix);
  // "old town" → "Old Town".
  static std::string capitalised(std::string_view text);
};

}  // namespace tavik
