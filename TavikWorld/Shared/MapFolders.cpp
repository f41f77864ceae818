#include "TavikWorld/Shared/MapFolders.h"

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

namespace tavik {
namespace fs = std::filesystem;
namespace {

struct SupportRoot {
  std::mutex lock;
  std::optional<fs::path> value;
};

SupportRoot& supportRoot() {
  static SupportRoot root;
  return root;
}

}  // namespace

LockedBox<std::map<std::string, fs::path>>& MapFolders::shown() {
  static LockedBox<std::map<std::string, fs::path>> box{{}};
  return box;
}

void MapFolders::useSupport(std::optional<fs::path> folder) {
  auto& r = supportRoot();
  std::lock_guard g(r.lock);
  r.value = std::move(folder);
}

std::optional<fs::path> MapFolders::support() {
  {
    auto& r = supportRoot();
    std::lock_guard g(r.lock);
    if (r.value) return r.value;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return fs::path(xdg) / "tavik";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/tavik";
  return std::nullopt;
}

std::optional<std::string> MapFolders::key(std::string_view designID) {
  auto at = designID.rfind('@');
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view key = designID.substr(at + 1);
  if (key.size() != 12) return std::nullopt;
  for (char c : key)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::string(key);
}

std::optional<fs::path> MapFolders::installed(std::string_view designID) {
  auto k = key(designID);
  if (!k) return std::nullopt;
  auto hit = shown().withLock([&](auto& m) -> std::optional<fs::path> {
    auto it = m.find(*k);
    return it == m.end() ? std::nullopt : std::optional<fs::path>(it->second);
  });
  if (hit) return hit;
  auto root = support();
  if (!root) return std::nullopt;
  fs::path zaza = *root / "Zaza";
  std::error_code ec;
  fs::directory_iterator it(zaza, ec);
  if (ec) return std::nullopt;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return std::nullopt;
    std::string name = it->path().filename().string();
    if (name.size() == 64 && name.compare(0, k->size(), *k) == 0) return zaza / name / "";
  }
  return std::nullopt;
}

}  // namespace tavik
