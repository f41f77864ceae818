#pragma once
// How the library names maps and orders them.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct MapNames {
  // The "name" string of a map.json's top object; nothing in every other case.
  static std::optional<std::string> fromJSON(ByteView bytes);
  // The name in the map.json directly inside a folder, or the fallback.
  static std::string ofFolder(const std::filesystem::path& folder, const std::string& fallback);
  // The name in a packed map's map.json, or nothing.
  static std::optional<std::string> ofPacked(const std::filesystem::path& file);
  // The last path component without its extension, "-" as spaces, capitalised.
  static std::string fromFileName(const std::filesystem::path& url);
  // The first letter of each word upper-case, the others lower-case.
  static std::string capitalised(std::string_view text);
  // The ordering a file browser uses: case-insensitive, digits as numbers.
  // `locale` empty means the user's.
  using Order = std::function<bool(const std::string&, const std::string&)>;
  static Order peopleOrder(const std::string& locale);
};

}  // namespace tavik
