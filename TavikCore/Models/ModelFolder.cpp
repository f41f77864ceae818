#include "TavikCore/Models/ModelFolder.h"

#include <algorithm>
#include <vector>

namespace tavik {

namespace fs = std::filesystem;

namespace {

bool isHidden(const fs::path& p) {
  return p.filename().string().starts_with('.');
}

std::vector<fs::path> regularFiles(const fs::path& root) {
  std::vector<fs::path> found;
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  if (ec) return found;
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path& p = it->path();
    // The entry's own type: a link is never taken for the file it points at.
    fs::file_status status = it->symlink_status(ec);
    if (ec) {
      ec.clear();
      continue;
    }
    if (isHidden(p)) {
      if (fs::is_directory(status)) it.disable_recursion_pending();
      continue;
    }
    if (fs::is_regular_file(status)) found.push_back(p);
  }
  std::sort(found.begin(), found.end(),
            [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
  return found;
}

}  // namespace

ModelFolder::ModelFolder(fs::path root) : root(std::move(root)) {
  for (auto& file : regularFiles(this->root)) {
    std::string name = file.filename().string();
    if (!files.emplace(name, std::move(file)).second) twice.insert(std::move(name));
  }
}

std::optional<fs::path> ModelFolder::folder(std::string_view model) const {
  for (std::string_view ext : {".obj", ".usdz"}) {
    auto found = files.find(std::string(model) + std::string(ext));
    if (found != files.end()) return found->second.parent_path();
  }
  return std::nullopt;
}

fs::path ModelFolder::place(std::string_view fileName, std::string_view model, std::string_view kind) const {
  if (auto home = folder(model)) return *home / fileName;
  fs::path base = kind.empty() ? root : root / kind;
  return base / fileName;
}

}  // namespace tavik
