#pragma once
// Where a map issue was found: the map file it belongs to and the key path
// inside that file, read from the issue's path text ("a file", "a key path
// of map.json", or "a file, a space and a key path inside it").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct IssueLocation {
  // The map-folder names a path may start with; a folder location ends in "/".
  static constexpr std::array<std::string_view, 5> folders = {"models", "textures", "skins", "scenes",
                                                              "billboards"};

  std::optional<std::string> file;  // absent for an empty path
  std::string keyPath;

  friend bool operator==(const IssueLocation&, const IssueLocation&) = default;

  static IssueLocation of(std::string_view path);
};

// The index right after the first "key[" in a key path: legs[3] gives 3.
// Nothing without that key, without digits, or for digits past 64 bits.
std::optional<std::int64_t> pathIndex(std::string_view key, std::string_view path);

}  // namespace tavik
