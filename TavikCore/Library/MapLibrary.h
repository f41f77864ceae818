#pragma once
// The process-wide registry of every route design the game can ride: the
// built-in maps, downloaded race maps and installed custom maps. Each table
// that changes sits in a lock of its own; no operation holds two at once.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Courses/SceneryChoice.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct MapLibrary {
  // Library indexes of downloaded race maps.
  static constexpr std::int64_t downloadFirst = 128;
  static constexpr std::int64_t downloadLast = 255;
  static bool isDownloadIndex(std::int64_t index) { return index >= downloadFirst && index <= downloadLast; }

  // The built-in designs, made once; never empty.
  static const std::vector<RouteDesign>& all();
  static const std::vector<std::string>& multiplayerIDs();
  // The built-in list the library keeps: the packs' designs, or the
  // compiled-in fallback when they hold none, so a default always exists.
  static std::vector<RouteDesign> builtIns(std::vector<RouteDesign> packDesigns);
  // The design ridden when the built-in packs hold none.
  static RouteDesign fallback();

  static std::vector<RouteDesign> downloaded();
  static std::vector<RouteDesign> custom();
  static std::vector<RouteDesign> everything();
  static std::vector<RouteDesign> multiplayer();
  static std::vector<RouteDesign> rideWithOthers();

  static std::optional<RouteDesign> find(std::string_view id);
  static std::optional<RouteDesign> find(std::int64_t index);
  static bool isMultiplayer(std::string_view id);
  static bool isCustom(std::string_view id);
  static bool isDownloaded(std::string_view id);
  static std::optional<std::string> customMapID(std::string_view designID);
  static std::vector<RouteDesign> customRoutes(std::string_view mapID);
  static std::optional<std::string> customMap(ByteView prefix);

  // The name and map number a design has on the network.
  static std::string wireName(const RouteDesign& design);
  static std::optional<RouteDesign> design(std::string_view wireName);
  static std::int64_t wireIndex(const RouteDesign& design);
  // Where a downloaded map's data file "zaza/<key>/<name>" lies; nothing for
  // any name that would leave the folder registered for its key.
  static std::optional<std::filesystem::path> dataURL(std::string_view name, std::string_view suffix);

  // The design picked for a course type, world and seed.
  static RouteDesign automatic(CourseType type, WorldChoice world, std::uint64_t seed);
  static RouteDesign automatic(const std::vector<RouteDesign>& from, CourseType type, WorldChoice world,
                               std::uint64_t seed);

  static void addDownloaded(const std::vector<RouteDesign>& designs,
                            const std::optional<std::string>& dataKey,
                            const std::optional<std::filesystem::path>& dataFolder);
  static void addCustom(const std::vector<RouteDesign>& designs, const std::optional<std::string>& mapID);
  static void removeCustom(const std::vector<std::string>& ids);
  static void removeDownloaded();
};

}  // namespace tavik
