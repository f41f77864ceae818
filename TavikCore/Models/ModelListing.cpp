#include "TavikCore/Models/ModelListing.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Models/ModelFiles.h"
#include "TavikCore/Models/ModelFolder.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/OBJModel.h"
#include "TavikCore/Models/QuotedName.h"
#include "TavikFoundation/Text/DigitGrouping.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string title;
  std::optional<std::string> category;
};
using Catalogue = std::map<std::string, Entry>;

constexpr std::int64_t catalogueBytes = 16'777'216;

Catalogue readCatalogue(const fs::path& folder) {
  Catalogue out;
  auto bytes = ModelFiles::read(folder / ModelListing::catalogueFile, catalogueBytes);
  if (!bytes) return out;
  JSONValue root;
  try {
    root = JSONValue::parse(*bytes);
  } catch (const JSONParseError&) {
    return out;
  }
  const JSONArray* list = root.asArray();
  if (!list) return out;
  for (const JSONValue& item : *list)
    if (!item.asObject()) return {};
  for (const JSONValue& item : *list) {
    const JSONObject& o = *item.asObject();
    const JSONValue* id = o.find("id");
    const JSONValue* name = o.find("name");
    if (!id || !id->asString() || !name || !name->asString()) continue;
    const JSONValue* category = o.find("category");
    std::optional<std::string> cat;
    if (category && category->asString()) cat = *category->asString();
    out[*id->asString()] = Entry{*name->asString(), cat};
  }
  return out;
}

void recordNear(ModelListing& listing, const OBJModel& model) {
  listing.tints.clear();
  for (const auto& material : model.materials())
    if (ModelMaterials::isTint(material)) listing.tints.push_back(material);
  std::sort(listing.tints.begin(), listing.tints.end());
  std::map<std::string, std::int64_t> counts;
  for (const auto& part : model.parts)
    if (part.name) ++counts[*part.name];
  listing.parts.clear();
  for (const auto& [name, count] : counts) listing.parts.push_back({name, count});
  auto bounds = model.bounds();
  listing.size = bounds.hi - bounds.lo;
}

// Reads one level's file into the listing; gives the problem when it fails.
std::optional<std::string> readLevel(ModelListing& listing, const fs::path& file, MapWad::ModelLevel level) {
  OBJLimits limits = OBJLimits::checking(level);
  auto size = ModelFiles::regularSize(file);
  if (size && *size > limits.bytes)
    return OBJError(0, "the file is " + std::to_string(*size) + " bytes; a model may be " +
                           std::to_string(limits.bytes))
        .description();
  auto bytes = ModelFiles::read(file, limits.bytes);
  if (!bytes) return std::string("the file can't be read");
  try {
    OBJModel model = OBJModel::read(*bytes, limits);
    listing.triangles[level] = model.triangles();
    if (level == MapWad::ModelLevel::near) recordNear(listing, model);
  } catch (const OBJError& e) {
    return e.description();
  }
  return std::nullopt;
}

// One decimal with a point whatever the process's C locale says.
std::string oneDecimal(float value) {
  char buffer[64];
  auto end =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 1)
          .ptr;
  return std::string(buffer, end);
}

std::string sizeText(Vec3f size) {
  return oneDecimal(size.x) + " \u00d7 " + oneDecimal(size.y) + " \u00d7 " + oneDecimal(size.z) + " m";
}

}  // namespace

std::vector<ModelListing> ModelListing::list(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(folder, ec)))
    throw fs::filesystem_error("the folder doesn't exist", folder,
                               std::make_error_code(std::errc::no_such_file_or_directory));
  ModelFolder index(folder);
  Catalogue catalogue = readCatalogue(folder);
  std::map<std::string, ModelListing> listings;
  for (const auto& [file, path] : index.files) {
    if (!file.ends_with(".obj")) continue;
    auto kind = MapWad::kind("models/" + file);
    if (!kind || kind->kind != MapWad::Kind::Case::model) continue;
    auto [at, added] = listings.try_emplace(kind->name);
    ModelListing& listing = at->second;
    if (added) {
      listing.name = kind->name;
      if (auto entry = catalogue.find(kind->name); entry != catalogue.end()) {
        listing.title = entry->second.title;
        listing.category = entry->second.category;
      }
    }
    if (auto problem = readLevel(listing, path, kind->level)) listing.problem = file + ": " + *problem;
    if (index.twice.contains(file)) listing.problem = file + " is in more than one folder";
  }
  std::vector<ModelListing> out;
  out.reserve(listings.size());
  for (auto& [name, listing] : listings) out.push_back(std::move(listing));
  return out;
}

std::string ModelListing::line(const std::string& library) const {
  std::vector<std::string> pieces;
  std::string counts;
  for (auto level : {MapWad::ModelLevel::near, MapWad::ModelLevel::far, MapWad::ModelLevel::mid,
                     MapWad::ModelLevel::distant, MapWad::ModelLevel::hi}) {
    auto found = triangles.find(level);
    if (found == triangles.end()) continue;
    if (!counts.empty()) counts += " / ";
    counts += DigitGrouping::format(found->second);
    if (level != MapWad::ModelLevel::near) counts += " " + std::string(MapWad::rawValue(level).substr(1));
  }
  if (!counts.empty()) pieces.push_back(counts + " triangles");
  pieces.push_back(sizeText(size));
  auto joined = [](const auto& items, auto text) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ", ") + text(item);
    return out;
  };
  if (!tints.empty()) pieces.push_back("tints " + joined(tints, [](const std::string& t) { return t; }));
  if (!parts.empty())
    pieces.push_back("parts " + joined(parts, [](const PartCount& p) {
                       return p.count >= 2 ? p.name + " \u00d7" + std::to_string(p.count) : p.name;
                     }));
  if (title)
    pieces.push_back(quotedName(*title) + (category && !category->empty() ? " (" + *category + ")" : ""));
  if (problem) pieces.push_back("doesn't read: " + *problem);
  std::string text = library + ":" + name + "  ";
  for (std::size_t i = 0; i < pieces.size(); ++i) text += (i ? " \u00b7 " : "") + pieces[i];
  return text;
}

}  // namespace tavik
