// Hidden, withdrawn and reported maps, and "hidden.json" that keeps them.
#include <algorithm>

#include "TavikCore/Installed/CustomZaza.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Settings/Localizer.h"

namespace fs = std::filesystem;

namespace tavik {
namespace {

JSONValue mapJSON(const CustomZaza::HiddenMap& m) {
  return JSONValue::object({{"id", JSONValue::string(m.id)},
                            {"name", JSONValue::string(m.name)},
                            {"author", JSONValue::string(m.author)}});
}

JSONValue reportJSON(const CustomZaza::Report& r) {
  return JSONValue::object({{"id", JSONValue::string(r.id)},
                            {"name", JSONValue::string(r.name)},
                            {"author", JSONValue::string(r.author)},
                            {"reason", JSONValue::string(std::string(MapReportReasons::id(r.reason)))},
                            {"at", JSONValue::number(r.at)}});
}

const std::string* text(const JSONObject& o, std::string_view key) {
  const JSONValue* v = o.find(key);
  return v ? v->asString() : nullptr;
}

std::optional<CustomZaza::HiddenMap> readMap(const JSONValue& v) {
  const JSONObject* o = v.asObject();
  if (!o) return std::nullopt;
  auto id = text(*o, "id"), name = text(*o, "name"), author = text(*o, "author");
  if (!id || !name || !author) return std::nullopt;
  return CustomZaza::HiddenMap{*id, *name, *author};
}

std::optional<CustomZaza::Report> readReport(const JSONValue& v) {
  auto map = readMap(v);
  if (!map) return std::nullopt;
  const JSONObject& o = *v.asObject();
  const std::string* reason = text(o, "reason");
  auto parsed = reason ? MapReportReasons::fromRawValue(*reason) : std::nullopt;
  const JSONValue* at = o.find("at");
  if (!parsed || !at || !at->asNumber()) return std::nullopt;
  return CustomZaza::Report{map->id, map->name, map->author, *parsed, *at->asNumber()};
}

// A list that fails to read as a whole reads as empty.
template <class T, class Reader>
std::vector<T> readList(const JSONObject& o, std::string_view key, Reader reader) {
  const JSONValue* v = o.find(key);
  const JSONArray* list = v ? v->asArray() : nullptr;
  if (!list) return {};
  std::vector<T> out;
  for (const auto& element : *list) {
    auto item = reader(element);
    if (!item) return {};
    out.push_back(std::move(*item));
  }
  return out;
}

bool holds(const std::vector<CustomZaza::HiddenMap>& list, const std::string& id) {
  return std::any_of(list.begin(), list.end(), [&](const CustomZaza::HiddenMap& m) { return m.id == id; });
}

}  // namespace

void CustomZaza::setHiding(Hiding next) {
  if (!hiding.set(std::move(next))) return;
  JSONArray hiddenList, withdrawnList, reportList;
  for (const auto& m : hiding->hidden) hiddenList.push_back(mapJSON(m));
  for (const auto& m : hiding->withdrawn) withdrawnList.push_back(mapJSON(m));
  for (const auto& r : hiding->reports) reportList.push_back(reportJSON(r));
  writeFile(hiddenFile, JSONValue::object({{"hidden", JSONValue::array(std::move(hiddenList))},
                                           {"withdrawn", JSONValue::array(std::move(withdrawnList))},
                                           {"reports", JSONValue::array(std::move(reportList))}}));
}

void CustomZaza::loadHiding() {
  auto json = readJSON(hiddenFile);
  const JSONObject* o = json ? json->asObject() : nullptr;
  if (!o) return;
  Hiding read{readList<HiddenMap>(*o, "hidden", readMap), readList<HiddenMap>(*o, "withdrawn", readMap),
              readList<Report>(*o, "reports", readReport)};
  std::erase_if(read.hidden, [](const HiddenMap& m) { return !isMapID(m.id); });
  std::erase_if(read.withdrawn, [](const HiddenMap& m) { return !isMapID(m.id); });
  setHiding(std::move(read));
}

void CustomZaza::hide(const std::string& id, const std::string& name, const std::string& author) {
  if (!isMapID(id) || holds(hidden(), id)) return;
  Hiding next = *hiding;
  next.hidden.push_back({id, name, author});
  setHiding(std::move(next));
  auto found =
      std::find_if(installed->begin(), installed->end(), [&](const Installed& m) { return m.id == id; });
  if (found != installed->end()) {
    std::vector<std::string> ids;
    for (const auto& route : found->routes) ids.push_back(route.id);
    MapLibrary::removeCustom(ids);
    installed.mutate([&](std::vector<Installed>& list) {
      std::erase_if(list, [&](const Installed& m) { return m.id == id; });
    });
  }
  if (*pending && (*pending)->id == id) pending.publish(std::nullopt);
  log("map " + id.substr(0, 12) + " hidden: " + name);
}

void CustomZaza::unhide(const std::string& id) {
  if (!holds(hidden(), id)) return;
  Hiding next = *hiding;
  std::erase_if(next.hidden, [&](const HiddenMap& m) { return m.id == id; });
  setHiding(std::move(next));
  log("map " + id.substr(0, 12) + " unhidden");
  if (maintainersHidden->count(id)) return;
  if (std::any_of(installed->begin(), installed->end(), [&](const Installed& m) { return m.id == id; }))
    return;
  std::error_code error;
  if (fs::is_directory(mapFolder(id), error)) loadKept(id);
}

bool CustomZaza::isHidden(const std::string& id) const {
  return maintainersHidden->count(id) || holds(hidden(), id);
}

std::optional<std::string> CustomZaza::refusal(const std::string& id) const {
  if (maintainersHidden->count(id))
    return tr(
        "Tavik's maintainers have hidden this map from every computer, so Tavik won't add it or race on it.",
        "Refusing a map the maintainers have hidden");
  for (const auto& m : hidden())
    if (m.id == id)
      return tr("You've hidden %@. To add it or race on it, bring it back in Settings, under Hidden maps.",
                "Refusing a map the rider hid: %@ is the map's name", m.name);
  return std::nullopt;
}

std::optional<std::string> CustomZaza::refusal(const RaceInvite& invite) const {
  const auto* custom = std::get_if<RaceInvite::Custom>(&invite.map);
  if (!custom) return std::nullopt;  // the game's own maps are never refused
  std::set<std::string> ids = *maintainersHidden;
  for (const auto& m : hidden()) ids.insert(m.id);
  const std::string lead = hex(custom->prefix);
  for (const auto& id : ids)
    if (invite.mapID ? id == *invite.mapID : id.rfind(lead, 0) == 0) return refusal(id);
  return std::nullopt;
}

void CustomZaza::noteWithdrawn(const HiddenMap& map) {
  if (holds(withdrawn(), map.id)) return;
  Hiding next = *hiding;
  next.withdrawn.push_back(map);
  setHiding(std::move(next));
  log("map " + map.id.substr(0, 12) + " taken off this device: the maintainers' hide list names it");
}

std::vector<std::string> CustomZaza::adoptMaintainersHidden(const std::set<std::string>& ids) {
  std::set<std::string> wellFormed;
  for (const auto& id : ids)
    if (isMapID(id)) wellFormed.insert(id);
  maintainersHidden.set(wellFormed);
  std::vector<std::string> routeIDs;
  const auto current = *installed;
  for (const auto& m : current) {
    if (!wellFormed.count(m.id)) continue;
    std::vector<std::string> ids;
    for (const auto& route : m.routes) ids.push_back(route.id);
    routeIDs.insert(routeIDs.end(), ids.begin(), ids.end());
    MapLibrary::removeCustom(ids);
    noteWithdrawn({m.id, m.name, m.author});
    removeFiles(m.id);
  }
  if (std::any_of(current.begin(), current.end(), [&](const Installed& m) { return wellFormed.count(m.id); }))
    installed.mutate([&](std::vector<Installed>& list) {
      std::erase_if(list, [&](const Installed& m) { return wellFormed.count(m.id) > 0; });
    });
  for (const auto& m : hidden())
    if (wellFormed.count(m.id)) removeFiles(m.id);
  if (*pending && wellFormed.count((*pending)->id)) {
    const std::string id = (*pending)->id;
    pending.publish(std::nullopt);
    failure.set(refusal(id));
  }
  return routeIDs;
}

void CustomZaza::dismissWithdrawn() {
  Hiding next = *hiding;
  next.withdrawn.clear();
  setHiding(std::move(next));
}

std::optional<std::string> CustomZaza::report(const std::string& id, const std::string& name,
                                              const std::string& author, MapReportReason reason) {
  Hiding next = *hiding;
  next.reports.push_back({id, name, author, reason, options_.now()});
  setHiding(next);
  if (next.reports.size() > maxReports) {
    next.reports.erase(next.reports.begin(), next.reports.end() - maxReports);
    setHiding(std::move(next));
  }
  log("map " + id.substr(0, 12) + " reported: " + std::string(MapReportReasons::id(reason)));
  return MapReportMail::url(options_.supportEmail, name, author, id, reason);
}

}  // namespace tavik
