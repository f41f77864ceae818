#include "TavikCore/Nature/LifeBook.h"

#include <cmath>

#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/ModelMaterials.h"

namespace tavik {

const BookFile LifeBook::file{"life.json", LifeBook::maxBytes, {10, 400'000, 256}, ""};

using book::fail;

LifeBook LifeBook::read(ByteView data) {
  const JSONValue root = file.parse(data);
  JSONFields top(root, "");
  LifeBook b;
  b.movers = top.optList("movers", readMover);
  b.flocks = top.optList("flocks", readFlock);
  b.moving = top.optList("moving", readMoving);
  b.timelines = top.optList("timelines", readTimeline);
  refuseUnknownKeys(top, "isn't a field of life.json (movers, flocks, moving, timelines)");
  if (b.movers.size() + b.flocks.size() + b.timelines.size() > maxMovers)
    fail("movers", "at most " + std::to_string(maxMovers) + " movers, flocks and timelines in all");
  return b;
}

std::string LifeBook::ref(JSONFields& fields, std::string_view key) {
  return book::needText(fields, key, MapProps::validRef,
                        "a model is its name in models/ (\"ferry\") or \"base:<name>\"");
}

Point2 LifeBook::point(Point2 point, const std::string& path) {
  book::nearOrigin(point, path);
  return point;
}

LifeBook::Triple LifeBook::triple(JSONFields& fields, std::string_view key,
                                  const std::optional<Triple>& fallback, double low, double high) {
  const JSONValue* v = fields.find(key);
  if (!v) {
    if (fallback) return *fallback;
    fail(fields.at(key), "is missing");
  }
  const JSONArray* list = v->asArray();
  Triple out{};
  bool good = list && list->size() == 3;
  for (std::size_t i = 0; good && i < 3; ++i) {
    const double* n = (*list)[i].asNumber();
    good = n && book::inRange(*n, low, high);
    if (good) out[i] = *n;
  }
  if (!good)
    fail(fields.at(key), std::string(key) + " is three numbers, each " + JSONValue::canonicalNumber(low) +
                             "\u2013" + JSONValue::canonicalNumber(high));
  return out;
}

LifeBook::Tints LifeBook::tints(const JSONValue& value, const std::string& path) {
  const JSONObject* object = value.asObject();
  if (!object) fail(path, "a tint is { \"material\": \"#rrggbb\" }");
  Tints out;
  for (const auto& m : object->members()) {
    const std::string entryPath = path + "." + m.key;
    if (!ModelMaterials::isTint(m.key))
      fail(entryPath,
           "only tint materials (paint, accent, clothes\u2026 and those with a -word) take a colour");
    const std::string* text = m.value.asString();
    out.emplace(m.key, book::colour(text ? std::string_view(*text) : std::string_view(), entryPath));
  }
  return out;
}

std::vector<std::string> LifeBook::routes(JSONFields& fields) {
  return book::routes(fields, "routes");
}

LifeBook::Height LifeBook::height(const JSONValue& value, const std::string& path) {
  if (const double* m = value.asNumber()) {
    if (!(std::abs(*m) <= 20'000)) fail(path, "a height is within 20,000 m");
    return {Height::Kind::at, *m};
  }
  JSONFields f(value, path);
  Height h;
  if (const JSONValue* v = f.find("surface")) {
    h = {Height::Kind::surface, JSONValue::number(*v, f.at("surface"))};
  } else if (const JSONValue* w = f.find("water")) {
    h = {Height::Kind::water, JSONValue::number(*w, f.at("water"))};
  } else if (f.find("clear")) {
    h.kind = Height::Kind::clear;
    h.by = book::needNumber(f, "clear", 0, 5000, book::rangeMessage("clear", 0, 5000));
    h.least = f.number("least", -20'000);
  } else {
    fail(path,
         "a height is metres, { \"surface\": m } (above the ground or water under it), { \"water\": m } "
         "(above the water) or { \"clear\": m, \"least\": m } (over the ground)");
  }
  refuseUnknownKeys(f, "isn't a field of a height (surface, water, clear, least)");
  return h;
}

namespace {

struct Findings {
  const LifeBook::Names& models;
  const LifeBook::Names& routes;
  std::vector<MapIssue>& issues;

  void model(const std::string& ref, const std::string& path) {
    if (ref.find(':') != std::string::npos || models.contains(ref)) return;
    issues.push_back(
        MapIssue::error(path, quotedName(ref) + " isn't in models/ (or a base model, \"base:<name>\")"));
  }
  void route(const std::vector<std::string>& ids, const std::string& path) {
    for (const auto& id : ids)
      if (!routes.contains(id))
        issues.push_back(MapIssue::error(path, quotedName(id) + " isn't one of the map's routes"));
  }
};

std::string entryPath(std::string_view list, std::size_t i, std::string_view field) {
  return std::string(LifeBook::file.name) + " " + std::string(list) + "[" + std::to_string(i) + "]." +
         std::string(field);
}

}  // namespace

BookCheck<LifeBook> LifeBook::check(ByteView data, const Names& models, const Names& routes) {
  auto checked = file.check([&] { return read(data); });
  if (!checked.book) return checked;
  const LifeBook& b = *checked.book;
  Findings find{models, routes, checked.issues};
  for (std::size_t i = 0; i < b.movers.size(); ++i) {
    find.model(b.movers[i].model, entryPath("movers", i, "model"));
    find.route(b.movers[i].routes, entryPath("movers", i, "routes"));
  }
  for (std::size_t i = 0; i < b.flocks.size(); ++i)
    find.route(b.flocks[i].routes, entryPath("flocks", i, "routes"));
  for (std::size_t i = 0; i < b.moving.size(); ++i)
    find.model(b.moving[i].model, entryPath("moving", i, "model"));
  for (std::size_t i = 0; i < b.timelines.size(); ++i) {
    find.model(b.timelines[i].model, entryPath("timelines", i, "model"));
    for (const auto& place : b.timelines[i].places)
      find.route(place.routes, entryPath("timelines", i, "places"));
  }
  return checked;
}

}  // namespace tavik
