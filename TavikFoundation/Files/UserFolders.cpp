#include "TavikFoundation/Files/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

std::filesystem::path fromEnvironment(const char* name, const std::filesystem::path& fallback) {
  const char* value = std::getenv(name);
  if (value && *value == '/') return value;
  return fallback;
}

}  // namespace

std::filesystem::path UserFolders::home() {
  if (const passwd* entry = ::getpwuid(::getuid());
      entry && entry->pw_dir && *entry->pw_dir == '/' && unicode::isValidUTF8(entry->pw_dir))
    return entry->pw_dir;
  const char* home = std::getenv("HOME");
  return home && *home ? home : "/";
}

std::filesystem::path UserFolders::config() {
  return fromEnvironment("XDG_CONFIG_HOME", home() / ".config");
}

std::filesystem::path UserFolders::data() {
  return fromEnvironment("XDG_DATA_HOME", home() / ".local/share");
}

std::filesystem::path UserFolders::documents() {
  // Lines such as XDG_DOCUMENTS_DIR="$HOME/Documents"; only "$HOME/..." and
  // absolute paths are meaningful, as the user-dirs tools write them.
  std::ifstream in(config() / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=\"";
  while (std::getline(in, line)) {
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.starts_with("$HOME/")) return home() / value.substr(6);
    if (value.starts_with("/")) return value;
  }
  return home() / "Documents";
}

}  // namespace tavik
