#pragma once
// The maps that ship with the system: a maps folder holding the index
// "zaza.json" and one folder per pack with its map.json. The packs are read
// once, on first use, and kept for the life of the process; a maps folder
// that is missing or does not read ends the process, because the system never
// runs on with part of its own maps.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Model/MapFile.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct BuiltInPacks {
  struct Pack {
    std::string name;  // the pack's folder name
    std::filesystem::path folder;
    MapFile file;
    std::vector<RouteDesign> designs;  // one per route, in route order
  };

  // A group of packs shown together in the map picker.
  struct World {
    std::string id;
    std::string name;
    std::string blurb;
    std::string symbol;
    std::vector<std::string> packs;
    bool autoPick = false;  // "auto" in the file
    std::string thumbnail = "first";
    friend bool operator==(const World&, const World&) = default;
  };

  struct Index {
    std::vector<std::string> packs;
    std::vector<std::string> calendarHome;
    std::vector<std::string> calendarTour;
    std::vector<World> worlds;
    friend bool operator==(const Index&, const Index&) = default;
  };

  static constexpr const char* indexEntry = "zaza.json";
  static constexpr std::int64_t format = 1;
  static constexpr const char* environmentKey = "TAVIK_ZAZA";

  // Where the maps folder is; loads nothing.
  static std::optional<std::filesystem::path> locate();
  // Makes `folder` the first place `locate` looks; packs already loaded stay.
  static void use(const std::filesystem::path& folder);

  // These load the packs on first use.
  static const std::vector<Pack>& packs();
  static const Index& index();
  static std::vector<RouteDesign> designs();
  static std::optional<Pack> pack(std::string_view name);
  // The pack of the design's data file.
  static std::optional<Pack> pack(const RouteDesign& design);
  // The first world listing the pack of the design's data file.
  static std::optional<World> world(const RouteDesign& design);

  // Reads a maps folder: its index and every pack. Fails with the platform's
  // error for a file that can't be read, a JSONParseError for a broken
  // zaza.json and a MapDecodeError for everything else.
  static std::pair<Index, std::vector<Pack>> read(const std::filesystem::path& folder);
  static Index readIndex(ByteView bytes);
};

}  // namespace tavik
