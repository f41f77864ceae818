#pragma once
// The one place that names the base library's folder inside the
// application's resources. It reads and writes nothing itself.
#include <filesystem>
#include <string_view>

namespace tavik {

struct BaseFolder {
  static constexpr std::string_view name = "Base";
  static constexpr std::string_view models = "Base/models";
  static constexpr std::string_view textures = "Base/textures";

  // Each takes the resource root.
  static std::filesystem::path url(const std::filesystem::path& root) { return root / name; }
  static std::filesystem::path modelsURL(const std::filesystem::path& root) { return root / models; }
  // A base book by its file name with extension ("materials.json").
  static std::filesystem::path book(std::string_view fileName, const std::filesystem::path& root) {
    return url(root) / fileName;
  }
};

}  // namespace tavik
