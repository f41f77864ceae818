// Maps made, renamed, copied and trashed on disk. Moving to the trash keeps
// a private copy first, so the move can be undone even when the trash can't
// give the folder back.
#include <sys/stat.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <system_error>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Text/TextFold.h"
#include "Tavik_Zaza/Library/Library.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

constexpr JSONValue::ParseLimits mapLimits{48, 8'000'000, 65'536};

bool isTaken(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Trims white space (and, with `lines`, line breaks) at both ends.
std::string trimmed(std::string_view text, bool lines) {
  auto scalars = TextFold::scalars(text);
  auto strip = [lines](char32_t c) {
    bool lineBreak =
        c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029 || c == 0x0B || c == 0x0C;
    return lineBreak ? lines : TextFold::isWhiteSpace(c);
  };
  std::size_t start = 0, end = scalars.size();
  while (start < end && strip(scalars[start])) ++start;
  while (end > start && strip(scalars[end - 1])) --end;
  return TextFold::utf8(std::u32string_view(scalars).substr(start, end - start));
}

// The first characters of a text, counted as a reader counts them (an
// accented letter or a flag is one character, whatever its code points).
std::string prefix(std::string_view text, std::size_t characters) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  auto source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  if (U_FAILURE(status)) return std::string(text);
  it->setText(source);
  int32_t end = 0;
  for (std::size_t n = 0; n < characters; ++n) {
    int32_t next = it->next();
    if (next == icu::BreakIterator::DONE) break;
    end = next;
  }
  std::string out;
  source.tempSubString(0, end).toUTF8String(out);
  return out;
}

// Copies a folder with everything in it; links are copied as links.
bool copyFolder(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  return !error;
}

// Moves an item, across file systems when it has to.
bool moveItem(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (!error) return true;
  if (!copyFolder(from, to)) return false;
  fs::remove_all(from, error);
  return true;
}

}  // namespace

std::string Library::slug(std::string_view name) {
  std::string dashed;
  for (char32_t c : TextFold::fold(name, false)) {
    bool keep = (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
    dashed += keep ? static_cast<char>(c) : '-';
  }
  std::string joined;
  for (std::size_t i = 0; i < dashed.size(); ++i) {
    if (dashed[i] == '-' && (joined.empty() || joined.back() == '-')) continue;
    joined += dashed[i];
  }
  if (joined.size() > 40) joined.resize(40);
  while (!joined.empty() && joined.back() == '-') joined.pop_back();
  if (joined.empty()) return "map";
  if (joined.size() == 1) return "map-" + joined;
  return joined;
}

fs::path Library::newFolder(std::string_view name) const {
  auto base = slug(name);
  auto candidate = root_ / base;
  for (int counter = 2; isTaken(candidate); ++counter)
    candidate = root_ / (base.substr(0, 36) + "-" + std::to_string(counter));
  return candidate;
}

Library::Entry Library::rename(const Entry& entry, std::string_view name) {
  auto newName = trimmed(name, true);
  if (auto problem = MapText::problem(newName, MapText::Kind::title))
    throw MapWadError("\u201C" + newName + "\u201D can't be a map's name: " + *problem);
  if (!entry.isEditable()) throw MapWadError("Only your own maps can be renamed: use Edit a Copy first.");
  auto map = project(entry);
  const std::string unreadable = "map.json isn't readable, so the map can't be renamed";
  auto bytes = map->data(MapWad::mapEntry);
  if (!bytes) throw MapWadError(unreadable);
  auto root = JSONValue::parse(*bytes, mapLimits);
  const auto* object = root.asObject();
  if (!object) throw MapWadError(unreadable);
  JSONObject renamed = *object;
  renamed.set("name", JSONValue::string(newName));
  map->set({{MapWad::mapEntry, share(JSONValue::object(std::move(renamed)).prettyData())}}, "Rename");
  map->save();

  if (entry.kind == Entry::Kind::mine && map->source->isFolder()) {
    auto target = newFolder(newName);
    auto wanted = slug(newName);
    auto current = fs::path(map->source->url).lexically_normal();
    if (!current.has_filename()) current = current.parent_path();
    if (wanted != current.filename().string() && target.filename().string().starts_with(wanted)) {
      map->moveFolder(target);
      Entry moved{Entry::Kind::mine, newName, target.string()};
      projects_.erase(entry.id());
      projects_[moved.id()] = map;
      renameRecent(entry.id(), moved.id());
      reload();
      return this->entry(moved.id()).value_or(moved);
    }
  }
  reload();
  return this->entry(entry.id()).value_or(entry);
}

Library::Entry Library::makeEditable(const std::shared_ptr<MapProject>& map,
                                     const std::optional<Entry>& from) {
  if (map->source->isFolder()) {
    if (from) return *from;
    return entryForFolder(map->source->url)
        .value_or(Entry{Entry::Kind::mine, map->name(), map->source->url.string()});
  }
  auto name = map->name();
  auto target = newFolder(name);
  map->makeEditable(target);
  if (from) projects_.erase(from->id());
  reload();
  auto result = entryForFolder(target).value_or(Entry{Entry::Kind::mine, name, target.string()});
  projects_[result.id()] = map;
  noteOpened(result);
  return result;
}

Library::Entry Library::duplicate(const Entry& entry) {
  auto map = project(entry);
  if (map->source->isFolder()) map->save();
  FileSet files = *map->files;
  auto name = map->name();
  bool editable = entry.isEditable();
  if (editable) name = trimmed(prefix(name, 40 - std::string_view(" copy").size()), false) + " copy";
  auto target = newFolder(name);
  if (editable) {
    if (auto json = map->json(MapWad::mapEntry); json && json->asObject()) {
      JSONObject copy = *json->asObject();
      copy.set("name", JSONValue::string(name));
      copy.set("id", JSONValue::string(target.filename().string()));
      files[MapWad::mapEntry] = share(JSONValue::object(std::move(copy)).prettyData());
      files.erase(MapWad::signaturesEntry);
    }
  }
  MapProject::write(files, target, environment_.project.writeHook);
  if (map->source->isFolder()) {
    auto tools = map->source->url / MapWad::makersFolder;
    std::error_code error;
    if (fs::is_directory(fs::symlink_status(tools, error))) copyFolder(tools, target / MapWad::makersFolder);
  }
  reload();
  auto copy = entryForFolder(target).value_or(Entry{Entry::Kind::mine, name, target.string()});
  registerUndo("Duplicate", [copy](Library& library) {
    try {
      library.moveToTrash(copy, false);
    } catch (const std::exception&) {
      // An undo has no one to tell; the copy stays listed.
    }
  });
  return copy;
}

void Library::moveToTrash(const Entry& entry, bool undoable) {
  if (entry.kind != Entry::Kind::mine) throw MapWadError("Only your own maps can be moved to the Trash.");
  fs::path folder = entry.location;
  if (auto cached = cachedProject(entry); cached && *cached->dirty) {
    try {
      cached->save();
    } catch (const std::exception&) {
    }
  }
  // The kept copy lives in a private folder of the user's own.
  std::error_code error;
  fs::create_directories(environment_.keptCopies.parent_path(), error);
  ::mkdir(environment_.keptCopies.c_str(), 0700);
  ::chmod(environment_.keptCopies.c_str(), 0700);
  auto kept = environment_.keptCopies / UUID::random().uuidString();
  bool copied = copyFolder(folder, kept);
  fs::path trashed;
  try {
    trashed = environment_.trash.moveToTrash(folder);
  } catch (const std::system_error& failure) {
    // Nothing is deleted for good: without a trash to take it, the map stays.
    fs::remove_all(kept, error);
    auto reason = failure.code() == std::errc::cross_device_link
                      ? std::string("the Trash is on another drive")
                      : failure.code().message();
    throw MapWadError("\u201C" + entry.name + "\u201D can't be moved to the Trash: " + reason);
  }
  projects_.erase(entry.id());
  reload();
  if (!undoable) return;
  std::optional<fs::path> keptCopy = copied ? std::optional(kept) : std::nullopt;
  registerUndo("Move to Trash",
               [folder, trashed, keptCopy](Library& library) { library.putBack(folder, trashed, keptCopy); });
}

void Library::putBack(const fs::path& folder, const std::optional<fs::path>& fromTrash,
                      const std::optional<fs::path>& kept) {
  if (isTaken(folder)) return;
  std::error_code error;
  bool restored = false;
  if (fromTrash) {
    try {
      environment_.trash.restore(*fromTrash, folder);
      restored = true;
      if (kept) fs::remove_all(*kept, error);
    } catch (const std::system_error&) {
    }
  }
  if (!restored && kept) moveItem(*kept, folder);
  reload();
  if (auto back = entryForFolder(folder))
    registerUndo("Move to Trash", [entry = *back](Library& library) {
      try {
        library.moveToTrash(entry, true);
      } catch (const std::exception&) {
      }
    });
}

void Library::registerUndo(const std::string& name, std::function<void(Library&)> action) {
  undo.registerUndo([weak = std::weak_ptr<Library*>(self_), action = std::move(action)] {
    if (auto self = weak.lock()) action(**self);
  });
  undo.setActionName(name);
  lastChange.set(environment_.project.runtime.clock().wallNow());
}

}  // namespace tavik
