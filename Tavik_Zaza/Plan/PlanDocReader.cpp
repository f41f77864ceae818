// Reading the plan document: forgiving, never failing, one entry per JSON
// element so that document indices stay JSON indices.
#include <algorithm>
#include <cmath>
#include <limits>

#include "TavikCore/Theme/MapColour.h"
#include "Tavik_Zaza/Plan/PlanDoc.h"
#include "Tavik_Zaza/Plan/PlanPath.h"

namespace tavik {

namespace {

const JSONValue& nothing() {
  static const JSONValue null;
  return null;
}

const JSONValue* member(const JSONValue& v, std::string_view key) {
  const JSONObject* o = v.asObject();
  return o ? o->find(key) : nullptr;
}

const JSONValue& at(const JSONValue& v, std::string_view key) {
  const JSONValue* m = member(v, key);
  return m ? *m : nothing();
}

std::optional<double> number(const JSONValue& v, std::string_view key) {
  const double* n = at(v, key).asNumber();
  return n ? std::optional<double>(*n) : std::nullopt;
}

std::optional<std::string> text(const JSONValue& v, std::string_view key) {
  const std::string* s = at(v, key).asString();
  return s ? std::optional<std::string>(*s) : std::nullopt;
}

std::optional<Point2> point(const JSONValue& v, std::string_view key) {
  return PlanJSON::point(at(v, key));
}

std::vector<Point2> points(const JSONValue& v, std::string_view key) {
  return PlanJSON::points(at(v, key));
}

const JSONArray& list(const JSONValue& v, std::string_view key) {
  static const JSONArray empty;
  const JSONArray* a = at(v, key).asArray();
  return a ? *a : empty;
}

template <class Reader>
auto each(const JSONValue& v, std::string_view key, Reader&& reader) {
  std::vector<decltype(reader(nothing()))> out;
  for (const auto& e : list(v, key)) out.push_back(reader(e));
  return out;
}

PlanDoc::Region region(const JSONValue& v) {
  return {text(v, "name").value_or(""), text(v, "biome").value_or("village"),
          point(v, "centre").value_or(Point2{}), number(v, "radius").value_or(0), text(v, "flavour")};
}

PlanDoc::Hill hill(const JSONValue& v) {
  return {point(v, "centre").value_or(Point2{}), point(v, "sigma").value_or(Point2{100, 100}),
          number(v, "rotation").value_or(0), number(v, "height").value_or(0)};
}

PlanDoc::Lake lake(const JSONValue& v) {
  return {text(v, "name"), points(v, "points"), number(v, "level").value_or(0)};
}

PlanDoc::River river(const JSONValue& v) {
  return {text(v, "name"), points(v, "points"), number(v, "width").value_or(10)};
}

PlanDoc::Village village(const JSONValue& v) {
  return {text(v, "name").value_or(""), text(v, "kind").value_or("market"),
          point(v, "centre").value_or(Point2{}), number(v, "radius").value_or(100), number(v, "square")};
}

PlanDoc::Fork fork(const JSONValue& v) {
  return {number(v, "start").value_or(0), number(v, "end").value_or(0), points(v, "points"),
          PlanDoc::legs(at(v, "legs")), text(v, "name")};
}

PlanDoc::Route route(const JSONValue& v, std::size_t i) {
  return {text(v, "id").value_or("route-" + std::to_string(i + 1)),
          text(v, "name").value_or(""),
          points(v, "points"),
          number(v, "startAt").value_or(0),
          number(v, "startHeight").value_or(0),
          PlanDoc::legs(at(v, "legs")),
          each(v, "forks", fork)};
}

std::optional<PlanDoc::Rect> bounds(const std::vector<Point2>& road) {
  if (road.empty()) return std::nullopt;
  const double inf = std::numeric_limits<double>::infinity();
  double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
  for (Point2 p : road) {
    if (!std::isnan(p.x)) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    if (!std::isnan(p.y)) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return PlanDoc::Rect{x0, y0, x1 - x0, y1 - y0};
}

// Truncated toward zero; counts beyond a 64-bit integer (or not numbers) read as none.
std::int64_t count(std::optional<double> n) {
  if (!n || !std::isfinite(*n) || std::fabs(*n) >= 9.2e18) return 0;
  return static_cast<std::int64_t>(std::trunc(*n));
}

}  // namespace

std::vector<PlanLeg> PlanDoc::legs(const std::optional<JSONValue>& value) {
  std::vector<PlanLeg> out;
  if (!value || !value->asArray()) return out;
  for (const auto& e : *value->asArray())
    out.push_back({number(e, "length").value_or(0), number(e, "grade").value_or(0), text(e, "name"),
                   text(e, "kind").value_or("road")});
  return out;
}

PlanDoc::Placement PlanDoc::placement(const JSONValue& v) {
  Placement p;
  if (auto model = text(v, "model"))
    p.thing = Placement::Model{*model};
  else if (auto scene = text(v, "scene"))
    p.thing = Placement::Scene{*scene};
  const JSONValue& along = at(v, "along");
  const JSONValue& scatter = at(v, "scatter");
  if (auto spot = point(v, "at")) {
    p.place = Placement::At{*spot};
  } else if (auto route = text(along, "route")) {
    const JSONValue* bend = member(along, "bend");
    p.place = Placement::Along{*route,
                               number(along, "from").value_or(0),
                               number(along, "to").value_or(1),
                               number(along, "every"),
                               text(along, "side").value_or("right"),
                               number(along, "offset").value_or(7),
                               bend && bend->asBool() && *bend->asBool()};
  } else if (auto centre = point(scatter, "centre")) {
    p.place =
        Placement::Scatter{*centre, number(scatter, "radius").value_or(100), count(number(scatter, "count"))};
  }
  p.yaw = number(v, "yaw").value_or(0);
  p.scale = number(v, "scale").value_or(1);
  p.clear = number(v, "clear").value_or(0);
  p.kind = Placement::kindOf(p.thing);
  return p;
}

std::optional<PlanDoc::Zone> PlanDoc::zone(const JSONValue& v) {
  auto route = text(v, "route");
  if (!route) return std::nullopt;
  Zone z;
  z.route = *route;
  static const std::pair<const char*, const char*> colourSources[] = {
      {"fog", "color"},    {"sky", "horizon"}, {"water", "color"},
      {"ground", "color"}, {"road", "color"},  {"indoors", "light"}};
  for (const auto& [part, key] : colourSources)
    if (auto t = text(at(v, part), key))
      if (auto c = MapColour::parse(*t)) {
        z.colour = *c;
        break;
      }
  for (const char* part : {"sky", "sun", "ambient", "fog", "ground", "road", "water", "music"})
    if (member(v, part)) z.changes.push_back(part);
  z.from = number(v, "from").value_or(0);
  z.to = number(v, "to").value_or(1);
  z.blend = number(v, "blend").value_or(40);
  z.indoors = member(v, "indoors") != nullptr;
  z.gate = member(v, "gate") != nullptr;
  return z;
}

void PlanDoc::readMap(const JSONValue& map) {
  const JSONValue& world = at(map, "world");
  const JSONValue& terrain = at(world, "terrain");
  auto origin = point(at(world, "box"), "origin");
  auto size = number(at(world, "box"), "size");
  if (origin && size && *size > 0) box = {*origin, *size};
  geo = point(at(world, "geo"), "origin");
  regions = each(world, "regions", region);
  hills = each(terrain, "hills", hill);
  lakes = each(terrain, "lakes", lake);
  coasts = each(terrain, "coasts", [](const JSONValue& e) { return PlanJSON::points(e); });
  const JSONValue& base = at(terrain, "base");
  if (base.asObject()) {
    auto o = point(base, "origin");
    auto cell = number(base, "cell"), low = number(base, "low"), high = number(base, "high");
    if (o && cell && low && high) heightGrid = MapFile::TerrainBase{*o, *cell, *low, *high};
  }
  rivers = each(world, "rivers", river);
  villages = each(world, "villages", village);
  roads = each(at(world, "network"), "roads", [](const JSONValue& e) { return points(e, "points"); });
  roadBounds.clear();
  for (const auto& road : roads) roadBounds.push_back(bounds(road));
  for (const auto& e : list(world, "landmarks")) {
    auto kind = text(e, "kind");
    auto spot = point(e, "at");
    if (kind && spot) landmarks.push_back({*kind, *spot});
  }
  const JSONArray& routeList = list(map, "routes");
  for (std::size_t i = 0; i < routeList.size(); ++i) routes.push_back(route(routeList[i], i));
}

PlanDoc PlanDoc::read(const std::optional<JSONValue>& map, const std::optional<JSONValue>& props,
                      const std::optional<JSONValue>& theme, const std::optional<JSONValue>& chart) {
  PlanDoc doc;
  if (map) doc.readMap(*map);
  if (props) doc.placements = each(*props, "props", placement);
  if (theme)
    for (const auto& e : list(*theme, "zones"))
      if (auto z = zone(e)) doc.zones.push_back(*z);
  if (chart) doc.chartPicture = text(*chart, "picture");
  return doc;
}

std::pair<Point2, Point2> PlanDoc::extent() const {
  std::optional<Point2> lo, hi;
  for (const auto& r : routes)
    for (Point2 p : r.points) {
      if (!lo) {
        lo = hi = p;
        continue;
      }
      if (!std::isnan(p.x)) lo->x = std::min(lo->x, p.x), hi->x = std::max(hi->x, p.x);
      if (!std::isnan(p.y)) lo->y = std::min(lo->y, p.y), hi->y = std::max(hi->y, p.y);
    }
  if (!lo) return {box.origin, box.origin + Point2{box.size, box.size}};
  return {*lo, *hi};
}

std::optional<std::size_t> PlanDoc::routeIndex(const std::optional<std::string>& id) const {
  if (!id) return std::nullopt;
  for (std::size_t i = 0; i < routes.size(); ++i)
    if (routes[i].id == *id) return i;
  return std::nullopt;
}

PlanDoc::Placement::Kind PlanDoc::Placement::kindOf(const Thing& thing) {
  const Model* model = std::get_if<Model>(&thing);
  if (!model) return Kind::plain;
  const std::string& ref = model->ref;
  if (ref == "osm-clear") return Kind::clearing;
  if (ref.starts_with("osm-roads")) return Kind::osmRoads;
  if (ref.starts_with("osm-")) return Kind::osmBuildings;
  if (ref.starts_with("base:")) return trees().contains(ref.substr(5)) ? Kind::tree : Kind::plain;
  return Kind::plain;
}

const std::set<std::string>& PlanDoc::Placement::trees() {
  static const std::set<std::string> names{
      "pine",  "pine-snow", "fir",  "broadleaf-tree", "autumn-tree", "birch", "poplar", "willow",
      "olive", "cypress",   "palm", "cactus",         "dead-tree",   "bush",  "fern",   "reeds"};
  return names;
}

}  // namespace tavik
