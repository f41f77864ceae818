#include "TavikCore/Models/YourModels.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <system_error>

#include "TavikCore/Models/ModelCopy.h"
#include "TavikCore/Models/ModelFiles.h"
#include "TavikCore/Models/ModelFolder.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> databaseHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return std::nullopt;
  std::string home = found->pw_dir;
  if (home.empty() || !isUTF8(asBytes(home))) return std::nullopt;
  return home;
}

fs::path home() {
  if (auto fromDatabase = databaseHome()) return *fromDatabase;
  const char* env = std::getenv("HOME");
  return env ? fs::path(env) : fs::path();
}

fs::path configHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute()) return xdg;
  return home() / ".config";
}

// The documents folder that the desktop's user-dirs.dirs names: a line
// XDG_DOCUMENTS_DIR="$HOME/..." or one with an absolute path.
std::optional<fs::path> userDirsDocuments() {
  constexpr std::int64_t mostBytes = 65'536;
  auto bytes = ModelFiles::read(configHome() / "user-dirs.dirs", mostBytes);
  if (!bytes) return std::nullopt;
  std::string_view text = asText(*bytes);
  constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with(key) || !line.ends_with('"')) continue;
    std::string_view value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.starts_with("$HOME/")) return home() / value.substr(6);
    if (value.starts_with('/')) return fs::path(value);
  }
  return std::nullopt;
}

}  // namespace

fs::path YourModels::documentsFolder() {
  if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && fs::path(xdg).is_absolute()) return xdg;
  if (auto named = userDirsDocuments()) return *named;
  return home() / "Documents";
}

fs::path YourModels::folder() {
  return documentsFolder() / name;
}

std::vector<std::string> YourModels::list(const fs::path& modelsFolder) {
  std::set<std::string> names;
  for (const auto& [file, path] : ModelFolder(modelsFolder).files)
    if (auto plain = ModelCopy::plainName(file)) names.insert(*plain);
  return {names.begin(), names.end()};
}

void YourModels::write(const std::map<std::string, std::optional<Bytes>>& files, const fs::path& folder) {
  for (const auto& [relative, bytes] : files) {
    fs::path target = folder / relative;
    if (!ModelFiles::isInside(relative))
      throw fs::filesystem_error("the path leaves the folder", target,
                                 std::make_error_code(std::errc::invalid_argument));
    if (bytes) {
      fs::create_directories(target.parent_path());
      try {
        ModelFiles::writeAtomically(target, *bytes);
      } catch (const std::system_error& e) {
        throw fs::filesystem_error("the file can't be written", target, e.code());
      }
    } else {
      std::error_code ec;
      if (fs::exists(fs::symlink_status(target, ec))) fs::remove(target);
    }
  }
}

}  // namespace tavik
