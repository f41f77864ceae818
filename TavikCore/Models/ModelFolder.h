#pragma once
// A folder tree of model files indexed by file name: a model's files are found
// wherever they sit below the root.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tavik {

struct ModelFolder {
  std::filesystem::path root;
  // Every regular, non-hidden file below the root by its name; for a name
  // found more than once, the file whose full path sorts first.
  std::map<std::string, std::filesystem::path, std::less<>> files;
  // The names found more than once.
  std::set<std::string, std::less<>> twice;

  ModelFolder() = default;
  // Scans the tree once; links, unreadable entries and hidden names are left
  // out, and a root that can't be listed gives an empty folder.
  explicit ModelFolder(std::filesystem::path root);

  // The folder holding the model's ".obj" file, else its ".usdz" file.
  std::optional<std::filesystem::path> folder(std::string_view model) const;
  // Where a file that goes with the model belongs: beside the model when it
  // is here, else in the root or its `kind` sub-folder.
  std::filesystem::path place(std::string_view fileName, std::string_view model, std::string_view kind) const;
};

}  // namespace tavik
