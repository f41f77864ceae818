#pragma once
// The stages of the folder check that have files of their own; each reads
// what the report holds so far and adds its findings to it.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Check/ModelGround.h"
#include "TavikCore/Container/MapWadLimits.h"

namespace tavik {

struct MapFolderStages {
  using Names = std::set<std::string, std::less<>>;

  // What the file kinds of a folder name, gathered once from its paths.
  struct Folder {
    std::map<std::string, std::set<MapWad::ModelLevel>> modelLevels;
    Names textures, skins, scenes, billboards;
  };

  // Main model name to the extent of its standing geometry.
  using Shapes = std::map<std::string, ModelGround::Shape>;

  static Folder folderOf(const std::vector<std::string>& sortedPaths);

  // theme.json against the texture names and the route ids.
  static void theme(const MapWad& wad, const Folder& folder, MapReport& report);
  // heights.png against world.terrain.base and the road's own height.
  static void heights(const MapWad& wad, MapReport& report);
  // Skin files and cast.json.
  static void skins(const MapWad& wad, const Folder& folder, const MapWadLimits& limits, MapReport& report);
  // One model file read on its own: its triangles and, for a main model,
  // the extent of its standing geometry; or why it can't be read.
  struct ModelRead {
    std::string name;
    MapWad::ModelLevel level = MapWad::ModelLevel::near;
    std::string path;
    std::int64_t triangles = 0;
    std::optional<ModelGround::Shape> shape;
    std::optional<MapIssue> issue;
  };
  // Every model file of the folder, in name and level order, read side by
  // side. It needs nothing the other stages find, so it may run beside them.
  static std::vector<ModelRead> readModels(const MapWad& wad, const Folder& folder);

  // Model families, lighter versions without a main model, every model file
  // and the theme's plant models; with the files read already, or reading them.
  static void models(const MapWad& wad, const Folder& folder, const MapWadLimits& limits, MapReport& report,
                     Shapes& shapes);
  static void models(const MapWad& wad, const Folder& folder, const MapWadLimits& limits, MapReport& report,
                     Shapes& shapes, std::vector<ModelRead> reads);
  // Textures, billboard pictures and the decoded size of both.
  static void pictures(const MapWad& wad, const Folder& folder, const MapWadLimits& limits,
                       MapReport& report);
  static void preview(const MapWad& wad, MapReport& report);
  // What the skins put on the rider, against the models' triangle counts,
  // the theme and the textures' widths.
  static void attachments(MapReport& report);
  // Scenes, every JSON book with the checks that need several at once, and
  // the grounding of the models the books set down.
  static void books(const MapWad& wad, const Folder& folder, const MapWadLimits& limits, const Shapes& shapes,
                    MapReport& report);
  // materials.json against the textures.
  static void materials(const MapWad& wad, const Folder& folder, const MapWadLimits& limits,
                        MapReport& report);
};

}  // namespace tavik
