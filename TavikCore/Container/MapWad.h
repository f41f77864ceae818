#pragma once
// A map as plain data: every file of a map folder in memory under its
// relative path, read from a folder or a .tavikwad, written back byte for
// byte, identified by its content hash and signed with Ed25519.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapWadError.h"
#include "TavikCore/Container/MapWadLimits.h"
#include "TavikCore/Container/MapZip.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

class Identity;

struct MapWad {
  // A model file's level of detail; its raw value is the suffix before ".obj".
  enum class ModelLevel { near, far, mid, distant, hi };
  static constexpr std::array<ModelLevel, 5> allModelLevels = {
      ModelLevel::near, ModelLevel::far, ModelLevel::mid, ModelLevel::distant, ModelLevel::hi};
  static std::string_view rawValue(ModelLevel level);
  static std::optional<ModelLevel> modelLevel(std::string_view raw);

  // What a file of a map folder is. The last five carry the name the path
  // gives (and a model its level); the others are single top-level files.
  struct Kind {
    enum class Case {
      map,
      theme,
      props,
      materials,
      cast,
      preview,
      signatures,
      heights,
      roadside,
      villages,
      life,
      structures,
      landmarks,
      cityKit,
      signs,
      viewpoints,
      chart,
      chartPicture,
      crowds,
      model,
      texture,
      skin,
      scene,
      billboard
    };
    Case kind;
    std::string name;                     // for the five named kinds
    ModelLevel level = ModelLevel::near;  // for models
    friend bool operator==(const Kind&, const Kind&) = default;
    friend auto operator<=>(const Kind&, const Kind&) = default;
  };

  static constexpr const char* mapEntry = "map.json";
  static constexpr const char* signaturesEntry = "signatures.json";
  static constexpr const char* fileExtension = "tavikwad";
  static constexpr int format = 2;
  static constexpr const char* makersFolder = "tools";
  static constexpr std::array<const char*, 2> toolFiles = {"preview-profile.png", "preview-map.png"};
  static constexpr std::array<const char*, 5> folders = {"models", "textures", "skins", "scenes",
                                                         "billboards"};
  static const std::array<const char*, 20> topFiles;

  MapZip::Files files;

  friend bool operator==(const MapWad&, const MapWad&) = default;

  // Path rules.
  static std::optional<Kind> kind(std::string_view path);
  static bool isName(std::string_view text);
  // Nothing when the path is part of a map, else why not (callers put the
  // path and a space before it).
  static std::optional<std::string> pathProblem(std::string_view path);
  static std::string family(std::string_view modelName);
  static bool isSkipped(std::string_view path);

  // Readers; each throws MapWadError, or std::system_error from the file system.
  static MapWad read(const std::filesystem::path& folder, const MapWadLimits& limits);
  static MapWad readContents(const std::filesystem::path& location, const MapWadLimits& limits);
  static MapWad decode(ByteView archive, const MapWadLimits& limits);

  // Writes every file that has a kind, each atomically, never through a
  // symbolic link inside the folder; throws std::system_error.
  void writeFolder(const std::filesystem::path& folder) const;
  // Writes the .tavikwad atomically; throws std::system_error.
  void write(const std::filesystem::path& location) const;
  Bytes zipped() const { return MapZip::write(files); }
  // A copy with the file set and the signatures dropped, since they covered
  // the old content.
  MapWad replacing(const std::string& path, Bytes bytes) const;

  // Content identity: one line a file (path, size, SHA-256) but the
  // signatures, in byte order of the paths, and the SHA-256 of that list.
  Bytes identityList() const;
  Bytes contentHash() const;
  std::string contentID() const { return hex(contentHash()); }
  Bytes signedMessage() const { return MapPackage::signedMessage(contentHash()); }
  // Throws MapPackageError when signatures.json is there but can't be read.
  std::vector<MapPackage::Signature> signatures() const;
  // An unreadable signatures.json counts as none. Never throws.
  MapPackage::SignatureCheck signatureCheck() const;
  // A copy whose signatures.json holds the good signatures of other keys and
  // then this identity's new one; throws MapPackageError when signing fails.
  MapWad countersigned(const Identity& identity) const;
};

inline constexpr std::array<const char*, 20> MapWad::topFiles = {
    "map.json",        "theme.json",      "props.json",     "materials.json", "cast.json",
    "preview.png",     "signatures.json", "heights.png",    "roadside.json",  "villages.json",
    "life.json",       "structures.json", "landmarks.json", "city-kit.json",  "signs.json",
    "viewpoints.json", "chart.json",      "chart.png",      "chart.jpg",      "crowds.json"};

}  // namespace tavik
