// Adding, deleting, duplicating, renaming and reversing: each one write
// through the project, named for the undo menu.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "TavikCore/Community/MapText.h"
#include "Tavik_Zaza/Plan/PlanState.h"

namespace tavik {

namespace {

using Kind = PlanSelection::Kind;
using Placement = PlanDoc::Placement;

template <class List>
bool inRange(std::int64_t i, const List& list) {
  return i >= 0 && i < static_cast<std::int64_t>(list.size());
}

std::size_t at(std::int64_t i) {
  return static_cast<std::size_t>(i);
}

std::int64_t last(std::size_t count) {
  return static_cast<std::int64_t>(count) - 1;
}

double reduced(double u) {
  double r = std::fmod(u, 1.0);
  return r < 0 ? r + 1 : r;
}

double tens(double v) {
  return std::round(v / 10) * 10;
}

JSONValue num(double v) {
  return JSONValue::num(v + 0.0);
}

std::int64_t systemSeed() {
  static std::random_device device;
  return std::uniform_int_distribution<std::int64_t>(1, 9999)(device);
}

}  // namespace

std::string PlanState::referenceTitle(const std::string& ref) {
  std::string title = ref;
  std::size_t start = 0;
  while (start <= ref.size()) {
    std::size_t end = ref.find(':', start);
    if (end == std::string::npos) end = ref.size();
    if (end > start) title = ref.substr(start, end - start);
    start = end + 1;
  }
  if (!title.empty()) title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  return title;
}

void PlanState::addRegion(Point2 p) {
  const PlanDoc& d = *doc;
  std::vector<std::string> names;
  std::string biome = "village";
  double nearest = 0;
  for (std::size_t i = 0; i < d.regions.size(); ++i) {
    names.push_back(d.regions[i].name);
    Point2 gap = d.regions[i].centre - p;
    double distance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    if (i == 0 || distance < nearest) nearest = distance, biome = d.regions[i].biome;
  }
  const double w = 0.12 * d.box.size;
  const double radius = w <= 200 ? 200 : tens(std::min(w, 20000.0));
  JSONValue region = JSONValue::object({{"name", JSONValue::string(uniqueName("Region", names))},
                                        {"biome", JSONValue::string(biome)},
                                        {"centre", PlanJSON::metresPoint(p)},
                                        {"radius", num(radius)}});
  JSONValue changed = *map;
  PlanJSON::append(changed, region, {"world", "regions"});
  write({{"map.json", changed}}, "Add Region");
  select(PlanSelection::region(last(doc->regions.size())));
}

void PlanState::addHill(Point2 p) {
  const double w = 0.03 * doc->box.size;
  const double s = w <= 80 ? 80 : tens(std::min(w, 3000.0));
  JSONValue hill = JSONValue::object({{"centre", PlanJSON::metresPoint(p)},
                                      {"sigma", JSONValue::array({num(s), num(s)})},
                                      {"height", num(60)}});
  JSONValue changed = *map;
  PlanJSON::append(changed, hill, {"world", "terrain", "hills"});
  write({{"map.json", changed}}, "Add Hill");
  select(PlanSelection::hill(last(doc->hills.size())));
}

void PlanState::addLake(Point2 p) {
  std::vector<std::string> names;
  for (const auto& lake : doc->lakes)
    if (lake.name) names.push_back(*lake.name);
  const double r = std::clamp(0.015 * doc->box.size, 40.0, 1000.0);
  std::vector<Point2> outline;
  for (int k = 0; k < 8; ++k) {
    double a = k * 2 * std::numbers::pi / 8;
    outline.push_back({p.x + r * std::cos(a), p.y + 0.7 * r * std::sin(a)});
  }
  JSONValue lake = JSONValue::object({{"name", JSONValue::string(uniqueName("Lake", names))},
                                      {"points", PlanJSON::metresList(outline)},
                                      {"level", num(-2)}});
  JSONValue changed = *map;
  PlanJSON::append(changed, lake, {"world", "terrain", "lakes"});
  write({{"map.json", changed}}, "Add Lake");
  select(PlanSelection::lake(last(doc->lakes.size())));
}

void PlanState::addVillage(Point2 p) {
  std::vector<std::string> names;
  for (const auto& village : doc->villages) names.push_back(village.name);
  JSONValue village = JSONValue::object({{"name", JSONValue::string(uniqueName("Village", names))},
                                         {"kind", JSONValue::string("market")},
                                         {"centre", PlanJSON::metresPoint(p)},
                                         {"radius", num(220)},
                                         {"square", num(30)}});
  JSONValue changed = *map;
  PlanJSON::append(changed, village, {"world", "villages"});
  write({{"map.json", changed}}, "Add Village");
  select(PlanSelection::village(last(doc->villages.size())));
}

void PlanState::addRoute(Point2 p) {
  const double r = std::clamp(0.08 * doc->box.size, 450.0, 4000.0);
  std::vector<Point2> points;
  for (int k = 0; k < 8; ++k) {
    double a = k * 2 * std::numbers::pi / 8;
    points.push_back({std::round(p.x + r * std::cos(a)) + 0.0, std::round(p.y + r * std::sin(a)) + 0.0});
  }
  const double length = tens(RouteCurve(points, 0).length());
  std::size_t n = doc->routes.size() + 1;
  while (doc->routeIndex("route-" + std::to_string(n))) ++n;
  JSONValue route = JSONValue::object(
      {{"id", JSONValue::string("route-" + std::to_string(n))},
       {"name", JSONValue::string("New Route " + std::to_string(n))},
       {"points", PlanJSON::metresList(points)},
       {"legs", JSONValue::array({JSONValue::object({{"length", num(length)}, {"grade", num(0)}})})}});
  JSONValue changed = *map;
  PlanJSON::append(changed, route, {"routes"});
  write({{"map.json", changed}}, "Add Route");
  setActive(last(doc->routes.size()));
  select(PlanSelection::route(*active_));
}

void PlanState::addZone(std::int64_t r, double u) {
  if (!inRange(r, doc->routes) || !inRange(r, *curves)) return;
  const double L = (*curves)[at(r)].length();
  const double h = L <= 1 ? 0.05 : std::min(600 / L, 0.05);
  JSONValue zone = JSONValue::object(
      {{"route", JSONValue::string(doc->routes[at(r)].id)},
       {"from", num(fraction(reduced(u - h)))},
       {"to", num(fraction(reduced(u + h)))},
       {"blend", num(40)},
       {"fog",
        JSONValue::object({{"color", JSONValue::string("#b8a48a")}, {"near", num(80)}, {"far", num(900)}})},
       {"sky", JSONValue::object({{"horizon", JSONValue::string("#d8c4a0")}})}});
  if (editable()) {
    JSONValue changed = theme->value_or(JSONValue::object(JSONObject{}));
    PlanJSON::append(changed, zone, {"zones"});
    write({{"theme.json", changed}}, "Add Zone");
  }
  select(PlanSelection::zone(last(doc->zones.size())));
}

void PlanState::addPlacement(const std::string& ref, bool scene, PlanAdd::How how, Point2 p) {
  JSONObject object{{scene ? "scene" : "model", JSONValue::string(ref)}};
  switch (how) {
    case PlanAdd::How::at:
      object.set("at", PlanJSON::metresPoint(p));
      break;
    case PlanAdd::How::along: {
      auto on = nearestRoute(p, std::numeric_limits<double>::infinity());
      if (!on) return;
      const double L = (*curves)[at(on->route)].length();
      const double l = L <= 1 ? 0.08 : std::min(400 / L, 0.08);
      object.set("along", JSONValue::object({{"route", JSONValue::string(doc->routes[at(on->route)].id)},
                                             {"from", num(fraction(on->u))},
                                             {"to", num(fraction(reduced(on->u + l)))},
                                             {"every", num(40)},
                                             {"side", JSONValue::string("both")},
                                             {"offset", num(8)}}));
      break;
    }
    case PlanAdd::How::scatter:
      object.set("scatter", JSONValue::object({{"centre", PlanJSON::metresPoint(p)},
                                               {"radius", num(150)},
                                               {"count", num(30)},
                                               {"seed", num(double(seeds ? seeds() : systemSeed()))},
                                               {"scale", JSONValue::array({num(0.8), num(1.2)})}}));
      break;
  }
  JSONValue placement = JSONValue::object(std::move(object));
  changeProps("Add " + referenceTitle(ref), [&](JSONValue& v) { PlanJSON::append(v, placement, {"props"}); });
  select(PlanSelection::placement(last(doc->placements.size())));
}

std::optional<PlanState::OnRoute> PlanState::nearestRoute(Point2 p, double within) const {
  std::optional<OnRoute> best;
  double bestDistance = 0;
  for (std::size_t i = 0; i < curves->size(); ++i) {
    auto n = (*curves)[i].nearest(p);
    if (!n || !(n->distance <= within)) continue;
    if (!best || n->distance < bestDistance)
      best = OnRoute{std::int64_t(i), n->u}, bestDistance = n->distance;
  }
  return best;
}

void PlanState::remove(const PlanSelection& s) {
  static const std::map<Kind, const char*> plainDeletes{{Kind::region, "Delete Region"},
                                                        {Kind::hill, "Delete Hill"},
                                                        {Kind::lake, "Delete Lake"},
                                                        {Kind::coast, "Delete Coast"},
                                                        {Kind::village, "Delete Village"}};
  switch (s.kind) {
    case Kind::route:
      return deleteRoute(s.a);
    case Kind::routePoint:
      return deleteRoutePoint(s.a, s.b);
    case Kind::forkPoint:
      return deleteForkPoint(s.a, s.b, s.c);
    case Kind::fork: {
      JSONValue changed = *map;
      PlanJSON::remove(changed, path(s), true);
      write({{"map.json", changed}}, "Delete Fork");
      return select(PlanSelection::route(s.a));
    }
    case Kind::lakePoint:
    case Kind::coastPoint: {
      const bool lake = s.kind == Kind::lakePoint;
      if (!isValid(s)) return;
      auto points = lake ? doc->lakes[at(s.a)].points : doc->coasts[at(s.a)];
      if (points.size() <= 3) {
        note.set(lake ? "A lake needs at least 3 points." : "A coast needs at least 3 points.");
        return;
      }
      points.erase(points.begin() + s.b);
      JSONValue changed = *map;
      PlanPath target = path(s);
      if (lake) target.push_back("points");
      PlanJSON::set(changed, target, PlanJSON::metresList(points));
      write({{"map.json", changed}}, "Delete Point");
      return select(lake ? PlanSelection::lake(s.a) : PlanSelection::coast(s.a));
    }
    case Kind::placement: {
      std::string name = inRange(s.a, doc->placements) ? title(doc->placements[at(s.a)]) : "Placement";
      changeProps("Delete " + name, [&](JSONValue& v) { PlanJSON::remove(v, path(s), false); });
      return select(std::nullopt);
    }
    case Kind::zone: {
      if (editable()) {
        JSONValue changed = theme->value_or(JSONValue::object(JSONObject{}));
        PlanJSON::remove(changed, path(s), true);
        write({{"theme.json", changed}}, "Delete Zone");
      }
      return select(std::nullopt);
    }
    default: {
      JSONValue changed = *map;
      PlanJSON::remove(changed, path(s), true);
      write({{"map.json", changed}}, plainDeletes.at(s.kind));
      return select(std::nullopt);
    }
  }
}

void PlanState::deleteRoutePoint(std::int64_t r, std::int64_t p) {
  if (!inRange(r, doc->routes) || !inRange(p, doc->routes[at(r)].points)) return;
  auto points = doc->routes[at(r)].points;
  if (points.size() <= 4) {
    note.set("A route needs at least 4 points.");
    return;
  }
  points.erase(points.begin() + p);
  JSONValue changed = *map;
  PlanJSON::set(changed, {"routes", r, "points"}, PlanJSON::metresList(points));
  write({{"map.json", changed}}, "Delete Point");
  select(PlanSelection::routePoint(r, std::max<std::int64_t>(0, p - 1)));
}

void PlanState::deleteForkPoint(std::int64_t r, std::int64_t f, std::int64_t p) {
  if (!inRange(r, doc->routes) || !inRange(f, doc->routes[at(r)].forks) ||
      !inRange(p, doc->routes[at(r)].forks[at(f)].points))
    return;
  auto points = doc->routes[at(r)].forks[at(f)].points;
  points.erase(points.begin() + p);
  JSONValue changed = *map;
  PlanJSON::set(changed, {"routes", r, "forks", f, "points"}, PlanJSON::metresList(points));
  write({{"map.json", changed}}, "Delete Point");
  if (points.empty())
    select(PlanSelection::fork(r, f));
  else
    select(PlanSelection::forkPoint(r, f, std::max<std::int64_t>(0, p - 1)));
}

void PlanState::duplicatePlacement(std::int64_t i) {
  if (!*props) return;
  auto source = PlanJSON::get(**props, {"props", i});
  if (!source) return;
  JSONValue copy = *source;
  auto pointAt = [&](const PlanPath& where) -> std::optional<Point2> {
    auto v = PlanJSON::get(copy, where);
    return v ? PlanJSON::point(*v) : std::nullopt;
  };
  if (auto spot = pointAt({"at"})) PlanJSON::set(copy, {"at"}, PlanJSON::metresPoint(*spot + Point2{6, 6}));
  if (auto centre = pointAt({"scatter", "centre"}))
    PlanJSON::set(copy, {"scatter", "centre"}, PlanJSON::metresPoint(*centre + Point2{40, 40}));
  std::string name = inRange(i, doc->placements) ? title(doc->placements[at(i)]) : "Placement";
  changeProps("Duplicate " + name, [&](JSONValue& v) {
    auto current = PlanJSON::get(v, {"props"});
    JSONArray list = current && current->asArray() ? *current->asArray() : JSONArray{};
    list.insert(list.begin() + std::min<std::int64_t>(i + 1, std::int64_t(list.size())), copy);
    PlanJSON::set(v, {"props"}, JSONValue::array(std::move(list)));
  });
  select(PlanSelection::placement(i + 1));
}

void PlanState::duplicateRoute(std::int64_t r) {
  auto source = PlanJSON::get(*map, {"routes", r});
  if (!source || !inRange(r, doc->routes)) return;
  const auto& route = doc->routes[at(r)];
  std::int64_t n = 2;
  while (doc->routeIndex(route.id + "-" + std::to_string(n))) ++n;
  JSONValue copy = *source;
  PlanJSON::set(copy, {"id"}, JSONValue::string(route.id + "-" + std::to_string(n)));
  PlanJSON::set(copy, {"name"},
                JSONValue::string((route.name.empty() ? route.id : route.name) + " " + std::to_string(n)));
  PlanJSON::set(copy, {"index"}, std::nullopt);
  JSONValue changed = *map;
  JSONArray list = *PlanJSON::get(changed, {"routes"})->asArray();
  list.insert(list.begin() + r + 1, copy);
  PlanJSON::set(changed, {"routes"}, JSONValue::array(std::move(list)));
  write({{"map.json", changed}}, "Duplicate Route");
  setActive(r + 1);
  select(PlanSelection::route(r + 1));
}

namespace {

// The elements of a list whose text at `key` is `id` dropped; whether any were.
bool dropReferring(JSONArray& list, const PlanPath& key, const std::string& id) {
  auto kept = std::remove_if(list.begin(), list.end(), [&](const JSONValue& e) {
    auto v = PlanJSON::get(e, key);
    return v && v->asString() && *v->asString() == id;
  });
  bool dropped = kept != list.end();
  list.erase(kept, list.end());
  return dropped;
}

void renameReferring(JSONArray& list, const PlanPath& key, const std::string& from, const std::string& to) {
  for (auto& e : list) {
    auto v = PlanJSON::get(e, key);
    if (v && v->asString() && *v->asString() == from) PlanJSON::set(e, key, JSONValue::string(to));
  }
}

}  // namespace

void PlanState::deleteRoute(std::int64_t r) {
  if (!inRange(r, doc->routes)) return;
  if (doc->routes.size() < 2) {
    note.set("A map needs at least one route.");
    return;
  }
  const std::string id = doc->routes[at(r)].id;
  Files files;
  JSONValue changed = *map;
  auto routes = PlanJSON::get(changed, {"routes"});
  JSONArray list = routes && routes->asArray() ? *routes->asArray() : JSONArray{};
  if (inRange(r, list)) list.erase(list.begin() + r);
  PlanJSON::set(changed, {"routes"}, JSONValue::array(std::move(list)));
  files["map.json"] = changed;
  if (*props)
    if (auto placements = PlanJSON::get(**props, {"props"}); placements && placements->asArray()) {
      JSONArray kept = *placements->asArray();
      if (dropReferring(kept, {"along", "route"}, id)) {
        JSONValue p = **props;
        PlanJSON::set(p, {"props"}, JSONValue::array(std::move(kept)));
        files["props.json"] = p;
      }
    }
  if (*theme)
    if (auto zones = PlanJSON::get(**theme, {"zones"}); zones && zones->asArray()) {
      JSONArray kept = *zones->asArray();
      if (dropReferring(kept, {"route"}, id)) {
        JSONValue t = **theme;
        PlanJSON::set(
            t, {"zones"},
            kept.empty() ? std::nullopt : std::optional<JSONValue>(JSONValue::array(std::move(kept))));
        files["theme.json"] = t;
      }
    }
  select(std::nullopt);
  write(files, "Delete Route");
  setActive(std::min(r, last(doc->routes.size())));
}

void PlanState::renameRoute(std::int64_t r, const std::string& id) {
  if (!inRange(r, doc->routes) || doc->routes[at(r)].id == id) return;
  if (!MapText::isIdentifier(id)) {
    note.set("A route's id is 2\u201340 of a\u2013z, 0\u20139 and hyphens.");
    return;
  }
  if (doc->routeIndex(id)) {
    note.set("Another route already has the id " + id + ".");
    return;
  }
  const std::string old = doc->routes[at(r)].id;
  Files files;
  JSONValue changed = *map;
  PlanJSON::set(changed, {"routes", r, "id"}, JSONValue::string(id));
  files["map.json"] = changed;
  if (*props)
    if (auto placements = PlanJSON::get(**props, {"props"}); placements && placements->asArray()) {
      JSONArray list = *placements->asArray();
      renameReferring(list, {"along", "route"}, old, id);
      JSONValue p = **props;
      PlanJSON::set(p, {"props"}, JSONValue::array(std::move(list)));
      files["props.json"] = p;
    }
  if (*theme)
    if (auto zones = PlanJSON::get(**theme, {"zones"}); zones && zones->asArray()) {
      JSONArray list = *zones->asArray();
      renameReferring(list, {"route"}, old, id);
      JSONValue t = **theme;
      PlanJSON::set(t, {"zones"}, JSONValue::array(std::move(list)));
      files["theme.json"] = t;
    }
  write(files, "Rename Route");
  if (auto link = studio.lock()) link->routeID.set(id);
}

void PlanState::reverseRoute(std::int64_t r) {
  if (!inRange(r, doc->routes)) return;
  const auto& route = doc->routes[at(r)];
  if (!route.forks.empty()) {
    note.set("Take the forks off first: a route with forks can't be reversed here.");
    return;
  }
  std::vector<Point2> points(route.points.rbegin(), route.points.rend());
  std::vector<PlanLeg> legs(route.legs.rbegin(), route.legs.rend());
  for (auto& leg : legs) leg.grade = -leg.grade + 0.0;
  if (!editable()) return;
  JSONValue changed = *map;
  PlanJSON::set(changed, {"routes", r, "points"}, PlanJSON::metresList(points));
  if (route.startAt > 0)
    PlanJSON::set(changed, {"routes", r, "startAt"}, num(fraction(reduced(1 - route.startAt))));
  PlanJSON::set(changed, {"routes", r, "legs"}, legsJSON(legs, std::nullopt));
  write({{"map.json", changed}}, "Reverse Route");
}

}  // namespace tavik
