// Adding a map file: the read and check, the rider's consent, and installing
// a checked map through a staging folder so that a half-written map never
// stands under a map ID.

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Installed/CustomZaza.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikNet/Bytes/UUID.h"

namespace fs = std::filesystem;

namespace tavik {
namespace {

// Whether `file` lies strictly inside `folder`, both taken without links or
// "..", so a name alone can't reach outside it.
bool isInside(const fs::path& file, const fs::path& folder) {
  std::error_code error;
  const fs::path f = fs::weakly_canonical(fs::absolute(file, error), error);
  if (error) return false;
  const fs::path d = fs::weakly_canonical(fs::absolute(folder, error), error);
  if (error) return false;
  const fs::path relative = f.lexically_relative(d);
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

std::string problemList(const std::vector<MapIssue>& errors) {
  std::string text;
  for (std::size_t i = 0; i < errors.size() && i < 3; ++i) {
    if (i) text += " \u00b7 ";
    text += errors[i].path.empty() ? errors[i].message : errors[i].path + ": " + errors[i].message;
  }
  return text;
}

}  // namespace

std::string CustomZaza::warning() {
  return tr(
      "This map hasn't been checked by Tavik. Zaza can't run code, and Tavik checks every file in it, but "
      "its "
      "pictures and text are whatever its maker put in. Only add maps from people you trust.",
      "Adding a map: warning shown for a map the maintainers haven't checked");
}

void CustomZaza::startOffer() {
  checking.set(true);
  failure.set(std::nullopt);
}

CustomZaza::Checked CustomZaza::checkFile(const fs::path& file,
                                          const std::vector<std::string>& maintainerKeys) {
  try {
    const MapWad wad = MapWad::readContents(file, MapWadLimits::standard);
    return MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, maintainerKeys);
  } catch (const MapWadError& e) {
    return e;
  } catch (const std::exception& e) {
    return MapWadError(e.what());
  }
}

void CustomZaza::finishOffer(const fs::path& file, Checked checked) {
  // Only a copy handed to the app's own drop folder is the app's to delete;
  // a file the rider opened from their own folders stays where it is.
  if (options_.dropFolder && isInside(file, *options_.dropFolder)) {
    std::error_code ignored;
    fs::remove_all(file, ignored);
  }
  checking.set(false);
  if (auto* error = std::get_if<MapWadError>(&checked)) {
    failure.set(
        tr("%@ isn't a map Tavik can open: %@",
           "Adding a map file: %1$@ is the file's name, %2$@ what's wrong with it (in English, for the "
           "map's maker).",
           file.filename().string(), error->message()));
    return;
  }
  takeReport(std::get<MapReport>(checked));
}

void CustomZaza::offer(const fs::path& file) {
  startOffer();
  finishOffer(file, checkFile(file, options_.maintainerKeys));
}

void CustomZaza::takeReport(const MapReport& report) {
  if (report.ok() && report.file && report.contentHash) {
    const std::string id = hex(*report.contentHash);
    if (auto refused = refusal(id)) {
      failure.set(*refused);
      return;
    }
    pending.publish(Pending{id, report.file->name, report.file->author.name, routes(report),
                            report.checkedByTavik, report.signedBy.has_value(), report});
    return;
  }
  const auto errors = report.errors();
  std::string text =
      tr("It doesn't check out. %@",
         "Adding a map file: %@ lists its problems (in English, for the map's maker).", problemList(errors));
  if (errors.size() > 3)
    text += " " + tr("(and %lld more)",
                     "Adding a map file: after the first three problems, %lld is how many more there are.",
                     static_cast<long long>(errors.size() - 3));
  failure.set(text);
}

std::optional<std::string> CustomZaza::confirm() {
  if (!*pending) return std::nullopt;
  const Pending kept = **pending;
  pending.publish(std::nullopt);
  try {
    const Installed record = install(kept.report);
    if (record.routes.empty()) return std::nullopt;
    return record.routes.front().id;
  } catch (const std::exception& e) {
    failure.set(tr("Couldn't add %@: %@", "Adding a map: %1$@ is the map's name, %2$@ what went wrong.",
                   kept.name, std::string(e.what())));
    return std::nullopt;
  }
}

void CustomZaza::writeMapFolder(const MapWad& wad, const fs::path& destination) const {
  const fs::path staging = folder_ / (std::string(incomingPrefix) + UUID::random().uuidString());
  try {
    wad.writeFolder(staging);
    if (options_.stagingHook) options_.stagingHook(staging);
    fs::rename(staging, destination);
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    throw;
  }
}

CustomZaza::Installed CustomZaza::install(const MapReport& report) {
  if (!report.ok() || !report.wad || !report.contentHash)
    throw MapWadError(tr("it doesn't check out", "Adding a map: follows Couldn't add <map>: …"));
  const std::string id = hex(*report.contentHash);
  if (auto refused = refusal(id)) throw MapWadError(*refused);
  if (report.file) {
    const MapFile& file = *report.file;
    const Kind kind{file.id, file.author.name, file.author.key};
    auto copy = bundledCopies->find(file.id);
    if (copy != bundledCopies->end() && copy->second.deleted && copy->second.kind == kind) {
      auto next = *bundledCopies;
      next[file.id] = {id, file.version, kind, false};
      setBundledCopies(std::move(next));
      bundledIDs.insert(id);
    }
  }
  for (const auto& m : *installed)
    if (m.id == id) return m;
  fs::create_directories(folder_);
  const fs::path destination = mapFolder(id);
  if (!fs::exists(fs::symlink_status(destination))) writeMapFolder(*report.wad, destination);
  return registerMap(report, destination);
}

CustomZaza::Installed CustomZaza::install(const MapReport& report, const std::string& from) {
  Installed record = install(report);
  auto next = *origins;
  next[record.id] = from;
  setOrigins(std::move(next));
  return record;
}

}  // namespace tavik
