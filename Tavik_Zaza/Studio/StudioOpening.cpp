// The studio's doors for files: the one road every URL takes (the open
// panel, a drop, a file handed over by the desktop or a second launch, the
// "zaza-open" flag), and the launch flags that put the studio in a state.
#include <algorithm>
#include <cctype>
#include <system_error>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "Tavik_Zaza/Studio/Studio.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

std::string inQuotes(const std::string& name) {
  return "\u201C" + name + "\u201D";
}

std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The last path component, also of a folder given with a trailing slash.
std::string lastComponent(const fs::path& url) {
  auto path = url;
  if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
  return path.filename().string();
}

// A text flag's value. A command-line value that reads as a number or a
// truth value ("-zaza-open 2024") is still the text that was typed.
std::optional<std::string> flagText(const UserDefaults& defaults, std::string_view key) {
  auto value = defaults.value(key);
  if (!value) return std::nullopt;
  if (const auto* text = value->asString()) return *text;
  if (value->asNumber() || value->asBool()) return value->canonicalText();
  return std::nullopt;
}

}  // namespace

void Studio::openFile(const fs::path& url) {
  auto extension = url.extension().string();
  extension = lowered(extension.empty() ? extension : extension.substr(1));
  std::error_code error;
  auto openEntryOf = [&] {
    try {
      open(library.open(url));
    } catch (const std::exception& failure) {
      openError.set(inQuotes(lastComponent(url)) + " couldn't be opened: " + failure.what());
    }
  };
  if (extension == MapWad::fileExtension) {
    openEntryOf();
  } else if (extension == "gpx") {
    pendingGPX.set(url);
    showingNewFromGPX.set(true);
  } else if (fs::exists(url / MapWad::mapEntry, error)) {
    openEntryOf();
  } else if (fs::is_directory(url, error)) {
    openError.set(inQuotes(lastComponent(url)) +
                  " isn't a map's folder: a map's folder has a map.json at its top.");
  } else {
    openError.set("Tavik Zaza opens map files (.tavikwad), map folders and GPX tracks (.gpx). " +
                  inQuotes(lastComponent(url)) + " isn't one of those.");
  }
}

void Studio::openFlag(const std::string& value) {
  static constexpr std::string_view builtInPrefix = "builtin:", examplePrefix = "example:";
  if (value.starts_with(builtInPrefix)) {
    auto wanted = value.substr(builtInPrefix.size());
    for (const auto& entry : *library.builtIn)
      if (entry.location == wanted) return open(entry);
    return;
  }
  if (value.starts_with(examplePrefix)) {
    auto wanted = value.substr(examplePrefix.size());
    for (const auto& entry : *library.examples)
      if (fs::path(entry.location).stem() == wanted) return open(entry);
    return;
  }
  std::string path = value;
  if (path == "~" || path.starts_with("~/")) path = UserFolders::home().string() + path.substr(1);
  fs::path url = path.starts_with("/") ? fs::path(path) : library.root() / path;
  if (auto own = library.entryForFolder(url)) return open(*own);
  openFile(url);
}

void Studio::applyLaunchFlags(const UserDefaults& defaults, std::function<void()> done) {
  auto value = flagText(defaults, "zaza-open");
  if (!value) {
    applyFlagsAfterOpen(defaults);
    if (done) done();
    return;
  }
  openFlag(*value);
  // The other flags act on the map once it is open.
  waitUntilOpen([this, &defaults, done] {
    applyFlagsAfterOpen(defaults);
    if (done) done();
  });
}

void Studio::applyFlagsAfterOpen(const UserDefaults& defaults) {
  if (auto raw = flagText(defaults, "zaza-mode"))
    if (auto wanted = WorkspaceModes::fromRaw(*raw)) mode.set(*wanted);
  if (auto route = flagText(defaults, "zaza-route")) routeID.set(*route);
  if (auto sheet = flagText(defaults, "zaza-sheet")) {
    if (*sheet == "new") showingNewMap.set(true);
    if (*sheet == "gpx") showingNewFromGPX.set(true);
    if (*sheet == "settings") showingSettings.set(true);
    if (*sheet == "open") showingOpenPanel.set(true);
  }
  if (auto text = flagText(defaults, "zaza-notice")) notice.set(StudioNotice::make(*text, true, true));
  if (defaults.boolean("zaza-rename").value_or(false) && *selection)
    if (auto entry = library.entry(**selection)) renaming.set(*entry);
}

}  // namespace tavik
