#pragma once
// What a catalogue shows of each model in a folder: its title and category,
// the triangles of each level of detail, and from its main model the tints it
// offers, its named parts and its size, or why it can't be used.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Models/Vec3f.h"

namespace tavik {

struct ModelListing {
  struct PartCount {
    std::string name;
    std::int64_t count = 0;
    friend bool operator==(const PartCount&, const PartCount&) = default;
  };

  std::string name;
  std::optional<std::string> title;
  std::optional<std::string> category;
  std::map<MapWad::ModelLevel, std::int64_t> triangles;
  std::vector<std::string> tints;
  std::vector<PartCount> parts;
  Vec3f size;
  std::optional<std::string> problem;

  friend bool operator==(const ModelListing&, const ModelListing&) = default;

  // The catalogue file at the top of a listed folder.
  static constexpr const char* catalogueFile = "catalog.json";

  // In ascending order of name. Throws std::filesystem::filesystem_error when
  // nothing exists at the folder's path; every other fault becomes a problem.
  static std::vector<ModelListing> list(const std::filesystem::path& folder);

  // "<library>:<name>  <triangles> · <size> · ..." for a catalogue's text view.
  std::string line(const std::string& library) const;
};

}  // namespace tavik
