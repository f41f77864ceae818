// Reading and checking props.json. Every step runs in a fixed order so the
// first fault, and so the one error, is the same for every reader.
#include <cmath>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Models/BookReading.h"
#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/QuotedName.h"

namespace tavik {

namespace {

using Placement = MapProps::Placement;
using Thing = MapProps::Thing;

constexpr JSONValue::ParseLimits parseLimits{8, 2'000'000, 256};
constexpr double farthest = 1'000'000;

[[noreturn]] void fail(std::string path, std::string message) {
  throw MapDecodeError(std::move(path), std::move(message));
}

void within(const std::string& path, Point2 p) {
  bool inside =
      std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= farthest && std::abs(p.y) <= farthest;
  if (!inside) fail(path, "a point is within 1,000 km of the map's origin");
}

// A number whose wrong type fails the range test with the range's own message.
double ranged(JSONFields& fields, std::string_view key, double fallback, double lo, double hi,
              const char* message) {
  const JSONValue* v = fields.find(key);
  if (!v) return fallback;
  const double* n = v->asNumber();
  if (!n || !(*n >= lo && *n <= hi)) fail(fields.at(key), message);
  return *n;
}

bool inRange(double v, double lo, double hi) {
  return v >= lo && v <= hi;
}

template <class Enum, std::size_t N>
Enum choice(JSONFields& fields, std::string_view key, Enum fallback,
            const std::array<std::string_view, N>& names, const char* message) {
  auto text = fields.optString(key);
  if (!text) return fallback;
  for (std::size_t i = 0; i < N; ++i)
    if (*text == names[i]) return static_cast<Enum>(i);
  fail(fields.at(key), message);
}

bool isPicture(const std::string& name) {
  for (std::string_view ext : {".jpg", ".png"})
    if (name.ends_with(ext) && MapWad::isName(std::string_view(name).substr(0, name.size() - ext.size())))
      return true;
  return false;
}

MapProps::Billboard billboard(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  MapProps::Billboard b;
  Point2 size = f.point("size");
  if (!inRange(size.x, 0.5, 40) || !inRange(size.y, 0.5, 20))
    fail(f.at("size"), "size is [across, high] in metres: 0.5\u201340 by 0.5\u201320");
  b.across = size.x;
  b.high = size.y;
  static constexpr std::array<std::string_view, 3> mounts = {"stand", "wall", "bridge"};
  b.mount = choice(f, "mount", MapProps::Billboard::Mount::stand, mounts, "mount is stand, wall or bridge");
  b.image = f.optString("image");
  if (b.image && !isPicture(*b.image)) fail(f.at("image"), "a picture in billboards/: name.jpg or name.png");
  b.sides = f.optInteger("sides").value_or(1);
  if (b.sides != 1 && b.sides != 2) fail(f.at("sides"), "sides is 1 or 2");
  b.lit = f.boolean("lit", false);
  refuseUnknownKeys(f, "isn't a field of a billboard (size, mount, image, sides, lit)");
  return b;
}

MapProps::Along along(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  MapProps::Along a;
  a.route = f.string("route");
  if (!MapWad::isName(a.route)) fail(f.at("route"), "a route's id, as map.json names it");
  a.from = f.number("from", 0);
  a.to = f.number("to", 1);
  if (!inRange(a.from, 0, 1) || !inRange(a.to, 0, 1))
    fail(f.at("from"), "from and to are fractions of the lap, 0\u20131");
  a.bend = f.boolean("bend", false);
  if (const JSONValue* every = f.find("every")) {
    a.every = JSONValue::number(*every, f.at("every"));
    if (!inRange(*a.every, 1, 100'000)) fail(f.at("every"), "every is 1\u2013100,000 m");
  } else if (!a.bend) {
    fail(f.at("every"), "is missing: how many metres between copies (a bent segment may leave it out)");
  }
  static constexpr std::array<std::string_view, 3> sides = {"left", "right", "both"};
  a.side = choice(f, "side", MapProps::Side::right, sides, "side is left, right or both");
  a.offset = f.number("offset", 0);
  if (!inRange(a.offset, -2000, 2000)) fail(f.at("offset"), "offset is within 2,000 m");
  refuseUnknownKeys(f, "isn't a field of along (route, from, to, every, side, offset, bend)");
  return a;
}

std::optional<ModelVary::Range> scatterScale(const JSONValue* value, const std::string& path) {
  if (!value) return std::nullopt;
  const JSONArray* list = value->asArray();
  const double* lo = list && list->size() == 2 ? (*list)[0].asNumber() : nullptr;
  const double* hi = list && list->size() == 2 ? (*list)[1].asNumber() : nullptr;
  if (!lo || !hi || !(*lo >= 0.01 && *hi <= 100 && *lo <= *hi))
    fail(path, "scale is [smallest, largest], each 0.01\u2013100");
  return ModelVary::Range{static_cast<float>(*lo), static_cast<float>(*hi)};
}

MapProps::Scatter scatter(const JSONValue& value, const std::string& path, const MapProps::Limits& limits) {
  JSONFields f(value, path);
  MapProps::Scatter s;
  s.centre = f.point("centre");
  within(f.at("centre"), s.centre);
  s.radius = f.number("radius");
  if (!(s.radius > 0 && s.radius <= 50'000)) fail(f.at("radius"), "radius is up to 50,000 m");
  s.count = f.integer("count");
  if (s.count < 1 || s.count > limits.scatter)
    fail(f.at("count"), "count is 1\u2013" + std::to_string(limits.scatter));
  s.seed = f.optInteger("seed").value_or(1);
  if (s.seed < 0) fail(f.at("seed"), "seed is a whole number, 0 or more");
  s.scale = scatterScale(f.find("scale"), f.at("scale"));
  refuseUnknownKeys(f, "isn't a field of scatter (centre, radius, count, seed, scale)");
  return s;
}

Thing thing(JSONFields& f) {
  auto model = f.optString("model");
  auto scene = f.optString("scene");
  const JSONValue* board = f.find("billboard");
  if (int(model.has_value()) + int(scene.has_value()) + int(board != nullptr) != 1)
    fail(f.path(), "a placement has a \"model\", a \"scene\" or a \"billboard\" (one of them)");
  if (model) {
    if (!MapProps::validRef(*model))
      fail(f.at("model"), "a model is its name in models/ (\"gate\") or \"base:<name>\"");
    return Thing::model(*model);
  }
  if (scene) {
    if (!MapProps::validRef(*scene)) fail(f.at("scene"), "a scene is its name in scenes/ (\"roadhouse\")");
    return Thing::scene(*scene);
  }
  return Thing::board(billboard(*board, f.at("billboard")));
}

MapProps::Place place(JSONFields& f, const MapProps::Limits& limits) {
  const JSONValue* at = f.find("at");
  const JSONValue* alongValue = f.find("along");
  const JSONValue* scatterValue = f.find("scatter");
  if (int(at != nullptr) + int(alongValue != nullptr) + int(scatterValue != nullptr) != 1)
    fail(f.path(), "a placement has one of \"at\", \"along\" or \"scatter\"");
  if (at) {
    Point2 p = JSONValue::point(*at, f.at("at"));
    within(f.at("at"), p);
    return p;
  }
  if (alongValue) return along(*alongValue, f.at("along"));
  return scatter(*scatterValue, f.at("scatter"), limits);
}

void readVary(JSONFields& f, Placement& p) {
  const JSONValue* vary = f.find("vary");
  if (!vary) return;
  std::string path = f.at("vary");
  if (p.thing.kind == Thing::Kind::billboard)
    fail(path, "a billboard doesn't vary (its size and picture are its own)");
  if (p.thing.kind == Thing::Kind::scene)
    fail(path, "a scene doesn't vary (its pieces are as the scene lays them out)");
  if (std::holds_alternative<Point2>(p.place)) fail(path, "vary is for many copies (along or scatter)");
  p.vary = ModelVary::read(*vary, path);
}

Placement placement(const JSONValue& value, const std::string& path, const MapProps::Limits& limits) {
  JSONFields f(value, path);
  Placement p;
  p.thing = thing(f);
  p.place = place(f, limits);
  p.yaw = ranged(f, "yaw", 0, -3600, 3600, "yaw is degrees, -3600\u20133600");
  p.scale = ranged(f, "scale", 1, 0.01, 100, "scale is 0.01\u2013100");
  p.clear = ranged(f, "clear", 0, 0, 500, "clear is 0\u2013500 m");
  p.lift = ranged(f, "lift", 0, -1000, 1000, "lift is within 1,000 m");
  readVary(f, p);
  const auto* a = std::get_if<MapProps::Along>(&p.place);
  if (a && a->bend && p.thing.kind == Thing::Kind::billboard)
    fail(f.at("along"), "a billboard isn't a bent segment");
  refuseUnknownKeys(
      f,
      "isn't a field of a placement (model, scene, billboard, at, along, scatter, yaw, scale, clear, lift, "
      "vary)");
  return p;
}

std::int64_t copiesAsked(const Placement& p) {
  const auto* s = std::get_if<MapProps::Scatter>(&p.place);
  return s ? s->count : 1;
}

// What a read book names that the map lacks; each missing model, scene and
// picture is reported once, at the first placement that uses it.
struct MissingNames {
  const MapProps::Names& models;
  const MapProps::Names& scenes;
  const MapProps::Names& routes;
  const MapProps::Names& billboards;
  std::set<std::string, std::less<>> reported;
  std::vector<MapIssue>& issues;

  bool once(std::string key) { return reported.insert(std::move(key)).second; }

  void check(const Placement& p, std::size_t index) {
    std::string at = "props.json props[" + std::to_string(index) + "]";
    const std::string& ref = p.thing.reference;
    if (p.thing.kind == Thing::Kind::model && !ref.starts_with("base:") && !models.contains(ref) && once(ref))
      issues.push_back(MapIssue::error(
          at + ".model", quotedName(ref) + " isn't in models/ (or a base model, \"base:<name>\")"));
    if (p.thing.kind == Thing::Kind::scene && !scenes.contains(ref) && once("scene " + ref))
      issues.push_back(MapIssue::error(at + ".scene", quotedName(ref) + " isn't in scenes/"));
    if (p.thing.kind == Thing::Kind::billboard) board(p.thing.billboard, at);
    if (const auto* a = std::get_if<MapProps::Along>(&p.place); a && !routes.contains(a->route))
      issues.push_back(
          MapIssue::error(at + ".along.route", quotedName(a->route) + " isn't one of the map's routes"));
  }

  void board(const MapProps::Billboard& b, const std::string& at) {
    if (b.image && !billboards.contains(*b.image) && once("billboard " + *b.image))
      issues.push_back(
          MapIssue::error(at + ".billboard.image", quotedName(*b.image) + " isn't in billboards/"));
    if (!b.image && billboards.empty() && once("billboards"))
      issues.push_back(MapIssue::warning(
          at + ".billboard", "the map has no pictures in billboards/, so its billboards are blank"));
  }
};

}  // namespace

bool MapProps::validRef(std::string_view reference) {
  auto colon = reference.find(':');
  if (colon == std::string_view::npos) return MapWad::isName(reference);
  std::string_view second = reference.substr(colon + 1);
  return MapWad::isName(reference.substr(0, colon)) && MapWad::isName(second);
}

MapProps MapProps::read(ByteView data, const Limits& limits) {
  if (static_cast<std::int64_t>(data.size()) > limits.bytes)
    fail("", "props.json is " + std::to_string(data.size()) + " bytes; it may be " +
                 std::to_string(limits.bytes));
  JSONValue root = parseBook(data, parseLimits);
  JSONFields top(root, "");
  const JSONArray& list = JSONValue::array(top.need("props"), "props");
  refuseUnknownKeys(top, "isn't a field of props.json (props)");
  if (static_cast<std::int64_t>(list.size()) > limits.placements)
    fail("props",
         std::to_string(list.size()) + " placements; a map may have " + std::to_string(limits.placements));
  MapProps book;
  book.props.reserve(list.size());
  std::int64_t asked = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    book.props.push_back(placement(list[i], JSONValue::elementPath("props", i), limits));
    if (__builtin_add_overflow(asked, copiesAsked(book.props.back()), &asked)) asked = INT64_MAX;
  }
  if (asked > limits.copies)
    fail("props",
         std::to_string(asked) + " copies scattered; a map may have " + std::to_string(limits.copies));
  return book;
}

MapProps::Checked MapProps::check(ByteView data, const Names& models, const Names& scenes,
                                  const Names& routes, const Names& billboards, const Limits& limits) {
  Checked out;
  MapProps book;
  try {
    book = read(data, limits);
  } catch (const MapDecodeError& e) {
    out.issues.push_back(readingIssue("props.json", e));
    return out;
  } catch (const std::exception& e) {
    out.issues.push_back(MapIssue::error("props.json", e.what()));
    return out;
  }
  MissingNames missing{models, scenes, routes, billboards, {}, out.issues};
  for (std::size_t i = 0; i < book.props.size(); ++i) missing.check(book.props[i], i);
  out.props = std::move(book);
  return out;
}

std::size_t MapProps::Thing::hash() const {
  std::size_t h =
      std::hash<std::string>{}(reference) ^ static_cast<std::size_t>(kind) * 0x9E3779B97F4A7C15ULL;
  if (kind != Kind::billboard) return h;
  for (double d : {billboard.across, billboard.high}) h = h * 31 + std::hash<double>{}(d);
  h = h * 31 + static_cast<std::size_t>(billboard.mount);
  h = h * 31 + std::hash<std::string>{}(billboard.image.value_or(""));
  return (h * 31 + static_cast<std::size_t>(billboard.sides)) * 2 + (billboard.lit ? 1 : 0);
}

}  // namespace tavik
