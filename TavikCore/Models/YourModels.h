#pragma once
// The user's own model shelf: one folder, shared by all maps, with the model
// side of a map folder's layout ("models/", "materials.json", "textures/").
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct YourModels {
  static constexpr const char* name = "Tavik Models";
  static constexpr const char* library = "your-models";

  // "Tavik Models" in the user's documents folder: XDG_DOCUMENTS_DIR when it
  // names an absolute folder, else the one user-dirs.dirs names, else
  // "Documents" in the home folder that the user database gives (or $HOME).
  // Not created here.
  static std::filesystem::path folder();
  static std::filesystem::path documentsFolder();

  static std::filesystem::path models(const std::filesystem::path& shelf) { return shelf / "models"; }
  static std::filesystem::path materials(const std::filesystem::path& shelf) {
    return shelf / "materials.json";
  }
  static std::filesystem::path textures(const std::filesystem::path& shelf) { return shelf / "textures"; }

  // The plain model names under a models folder, sorted; nothing when it can't be read.
  static std::vector<std::string> list(const std::filesystem::path& modelsFolder);

  // In ascending path order: writes each file with bytes atomically (making
  // its folders) and removes each file without. The first failure throws
  // std::filesystem::filesystem_error, leaving the earlier entries done; a
  // path that would leave the folder is such a failure.
  static void write(const std::map<std::string, std::optional<Bytes>>& files,
                    const std::filesystem::path& folder);
};

}  // namespace tavik
