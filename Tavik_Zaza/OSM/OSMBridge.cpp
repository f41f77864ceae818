#include "Tavik_Zaza/OSM/OSMBridge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>

#include "TavikFoundation/Files/UserFolders.h"

namespace tavik {

namespace {

double hundredth(double v) {
  return std::round(v * 100) / 100;
}

JSONValue tidyPoints(const std::vector<Point2>& points) {
  std::vector<Point2> out;
  out.reserve(points.size());
  for (auto p : points) out.push_back({hundredth(p.x), hundredth(p.y)});
  return JSONValue::pts(out);
}

// A folder of this user's alone: made 0700, or an existing real folder owned
// by this user, brought to 0700.
bool ownFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    return false;
  return (info.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

const std::vector<OSMBridge::LayerRow>& OSMBridge::layers() {
  static const std::vector<LayerRow> rows = {
      {"buildings", "Buildings", "Every building near the route, at its real height, with simple roofs."},
      {"roads", "Side roads and paths",
       "The roads, lanes and paths that meet the route, drawn on the ground."},
      {"trees", "Trees and woods",
       "Trees in the woods and parks, along tree rows and where single trees are mapped."},
      {"water", "Lakes and the sea",
       "Lakes and ponds near the route, and the coast where it reaches the sea."},
      {"landuse", "Country (fields, woods, towns)",
       "Woods, farmland, towns and moors set the country the route runs through."},
      {"places", "Town and village names", "The towns and villages the route passes, named on the map."},
      {"chart", "Drawn map",
       "A map of the area (roads, water, woods and buildings) for the map table and the map's card."},
  };
  return rows;
}

std::optional<std::filesystem::path> OSMBridge::replyCache() const {
  if (!cache) return std::nullopt;
  return *cache / "osm";
}

std::optional<std::filesystem::path> OSMBridge::userCache() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && std::filesystem::path(xdg).is_absolute())
    base = xdg;
  else
    base = UserFolders::home() / ".cache";
  if (base.empty() || !base.is_absolute()) return std::nullopt;
  const auto tavik = base / "tavik";
  if (!ownFolder(tavik) || !ownFolder(tavik / "MapMaker")) return std::nullopt;
  return tavik / "MapMaker";
}

std::vector<RoadWay> OSMBridge::roads(double south, double west, double north, double east,
                                      const GeoFrame& frame, const HttpCancel* cancel) const {
  OverpassClient client;
  client.cache = replyCache();
  if (configureClient) configureClient(client);
  const double lat0 = frame.origin.lat, lon0 = frame.origin.lon;
  const double c = std::cos(lat0 * std::numbers::pi / 180);
  std::vector<RoadWay> out;
  for (const auto& way : client.highways(south, west, north, east, cancel)) {
    if (way.geometry.size() < 2) continue;
    std::vector<Point2> points;
    for (auto p : way.geometry) points.push_back({(p.y - lon0) * c * 111320, (lat0 - p.x) * 110574});
    auto nodes = way.nodes.size() == points.size() ? way.nodes : std::vector<std::int64_t>{};
    out.emplace_back(way.id, way.tags, std::move(nodes), std::move(points));
  }
  return out;
}

OSMScenery::Request OSMBridge::request(const Ask& ask) const {
  std::vector<MapIssue> warnings;
  auto world = MapFile::World::fromJSON(
      JSONValue::object({{"box", JSONValue::object({{"origin", JSONValue::pt(ask.boxOrigin)},
                                                    {"size", JSONValue::number(ask.boxSize)}})}}),
      "world", warnings);
  // The map reader leaves a square's size to the checks; a build needs one.
  if (!(world.box.size > 0) || !std::isfinite(world.box.size))
    throw std::invalid_argument("The map's square has no size, so there is no scenery to build.");
  OSMScenery::Request r;
  r.name = ask.name;
  r.routeNames = ask.routeNames;
  r.geo = ask.geo;
  r.box = world.box;
  r.routes = ask.routes;
  for (const auto& id : ask.layers)
    if (auto layer = OSMScenery::layerNamed(id)) r.layers.insert(*layer);
  auto ground = ask.ground;
  r.ground = [ground](Point2 p) -> std::optional<double> {
    if (!ground) return std::nullopt;
    return ground(p);
  };
  r.cache = replyCache();
  r.worldOrigin = ask.worldOrigin;
  r.maxModels = 100;
  r.reach = 260;
  return r;
}

OSMScenery::Result OSMBridge::scenery(const Ask& ask, const OSMBuild::Progress& progress,
                                      const HttpCancel* cancel) const {
  OSMBuild build;
  build.request = request(ask);
  build.progress = progress;
  build.cancel = cancel;
  build.configureClient = configureClient;
  return build.run();
}

JSONValue OSMBridge::lakeJSON(const MapFile::Lake& lake) {
  JSONObject o{{"points", tidyPoints(lake.points)}, {"level", JSONValue::number(hundredth(lake.level))}};
  if (lake.name) o.set("name", JSONValue::string(*lake.name));
  if (lake.bank) o.set("bank", JSONValue::number(*lake.bank));
  if (lake.depth) o.set("depth", JSONValue::number(*lake.depth));
  if (lake.shore) o.set("shore", JSONValue::string(*lake.shore));
  return JSONValue::object(std::move(o));
}

JSONValue OSMBridge::riverJSON(const MapFile::River& river) {
  JSONObject o{{"points", tidyPoints(river.points)}, {"width", JSONValue::number(river.width)}};
  if (river.name) o.set("name", JSONValue::string(*river.name));
  return JSONValue::object(std::move(o));
}

JSONValue OSMBridge::villageJSON(const MapFile::Village& village) {
  JSONObject o{{"name", JSONValue::string(village.name)},
               {"kind", JSONValue::string(village.kind)},
               {"centre", JSONValue::pt({hundredth(village.centre.x), hundredth(village.centre.y)})},
               {"radius", JSONValue::number(village.radius)}};
  if (village.square) o.set("square", JSONValue::number(*village.square));
  return JSONValue::object(std::move(o));
}

}  // namespace tavik
