// Reading one element of life.json's "movers".
#include <cmath>

#include "TavikCore/Nature/LifeBook.h"
#include "TavikCore/Nature/LifeFields.h"

namespace tavik {

using book::fail;
using life::needRanged;
using life::optRanged;
using life::ranged;

namespace {

// A required pair whose two numbers both pass `good`, else `message`.
Point2 pair(JSONFields& f, std::string_view key, bool (*good)(double), std::string_view message) {
  const Point2 p = JSONValue::point(f.need(key), f.at(key));
  if (!good(p.x) || !good(p.y)) fail(f.at(key), std::string(message));
  return p;
}

Point2 centre(JSONFields& f) {
  return LifeBook::point(JSONValue::point(f.need("centre"), f.at("centre")), f.at("centre"));
}

LifeBook::Motion::Drift drift(JSONFields& f) {
  LifeBook::Motion::Drift d;
  d.reach = pair(
      f, "reach", [](double v) { return book::inRange(v, 0, 50'000); }, "reach is 0\u201350,000 m");
  d.centre = centre(f);
  d.rise = ranged(f, "rise", 0, 0, 5000);
  d.periods = LifeBook::triple(f, "periods", std::nullopt, 1, 100'000);
  d.phases = LifeBook::triple(f, "phases", LifeBook::Triple{0, 0, 0}, -1000, 1000);
  return d;
}

LifeBook::Motion::Circuit circuit(JSONFields& f) {
  LifeBook::Motion::Circuit c;
  c.radii = pair(
      f, "radii", [](double v) { return book::inRange(v, 0, 50'000) && v > 0; }, "radii are 0\u201350,000 m");
  c.centre = centre(f);
  c.period = needRanged(f, "period", 1, 100'000);
  c.phase = book::anyNumber(f, "phase").value_or(0);
  c.clockwise = f.boolean("clockwise", true);
  return c;
}

Point3 pathPoint(const JSONValue& value, const std::string& path) {
  const JSONArray* list = value.asArray();
  const bool shaped = list && (list->size() == 2 || list->size() == 3);
  Point3 p;
  for (std::size_t i = 0; shaped && i < list->size(); ++i)
    if (!(*list)[i].asNumber()) fail(path, "a point is [x, y] or [x, y, height]");
  if (!shaped) fail(path, "a point is [x, y] or [x, y, height]");
  p.x = *(*list)[0].asNumber();
  p.y = *(*list)[1].asNumber();
  if (list->size() == 3) p.height = *(*list)[2].asNumber();
  book::nearOrigin({p.x, p.y}, path);
  return p;
}

LifeBook::Motion::Path path(JSONFields& f, const std::string& moverPath) {
  LifeBook::Motion::Path p;
  p.follow = f.strings("follow");
  for (const auto& name : p.follow)
    if (!book::isName(name)) fail(f.at("follow"), quotedName(name) + " isn't a path's name");
  if (const JSONValue* v = f.find("points")) {
    const JSONArray& list = JSONValue::array(*v, f.at("points"));
    p.points.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      p.points.push_back(pathPoint(list[i], JSONValue::elementPath(f.at("points"), i)));
      p.heights = p.heights || list[i].asArray()->size() == 3;
    }
  }
  const bool followsOnly = p.points.empty() && !p.follow.empty();
  if (!followsOnly && (p.points.size() < 2 || p.points.size() > LifeBook::maxPoints))
    fail(f.at("points"), "a path is 2\u2013" + std::to_string(LifeBook::maxPoints) +
                             " points (or follows a set piece's paths)");
  p.speed = optRanged(f, "speed", 0.01, 500);
  p.period = optRanged(f, "period", 1, 1'000'000);
  if (!p.speed && !p.period)
    fail(moverPath + ".path", "a path has a speed (m/s) or a period (seconds a lap)");
  if (!p.speed && !p.follow.empty())
    fail(moverPath + ".path", "a path that follows a set piece's lines goes at a speed");
  p.closed = f.boolean("closed", true);
  p.smooth = f.boolean("smooth", false);
  return p;
}

LifeBook::Motion motion(JSONFields& mover) {
  constexpr std::array<std::string_view, 3> keys{"drift", "circuit", "path"};
  const std::size_t chosen =
      life::oneOf(mover, keys, "a mover has one of \"drift\", \"circuit\" or \"path\"");
  JSONFields f(*mover.find(keys[chosen]), mover.at(keys[chosen]));
  LifeBook::Motion m;
  if (chosen == 0) m.way = drift(f);
  if (chosen == 1) m.way = circuit(f);
  if (chosen == 2) m.way = path(f, mover.path());
  refuseUnknownKeys(f, "isn't a field of " + std::string(keys[chosen]));
  return m;
}

void readTints(JSONFields& f, LifeBook::Mover& m) {
  const JSONValue* one = f.find("tint");
  if (one) m.tints = {LifeBook::tints(*one, f.at("tint"))};
  const JSONValue* many = f.find("tints");
  if (!many) return;
  if (one) fail(f.at("tints"), "give tint (every copy alike) or tints (each copy in turn), not both");
  m.tints = JSONValue::list(*many, f.at("tints"), LifeBook::tints);
  if (m.tints.empty() || m.tints.size() > 64) fail(f.at("tints"), "1\u201364 tints");
}

std::optional<LifeBook::Bob> bob(JSONFields& mover) {
  const JSONValue* v = mover.find("bob");
  if (!v) return std::nullopt;
  JSONFields f(*v, mover.at("bob"));
  LifeBook::Bob b;
  b.height = needRanged(f, "height", 0, 1000);
  b.period = needRanged(f, "period", 0.1, 100'000);
  b.phase = book::anyNumber(f, "phase").value_or(0);
  refuseUnknownKeys(f, "isn't a field of bob (height, period, phase)");
  return b;
}

std::optional<LifeBook::Lean> lean(JSONFields& mover) {
  const JSONValue* v = mover.find("lean");
  if (!v) return std::nullopt;
  JSONFields f(*v, mover.at("lean"));
  LifeBook::Lean l;
  l.angle = needRanged(f, "angle", -90, 90);
  l.sway = ranged(f, "sway", 0, 0, 10);
  refuseUnknownKeys(f, "isn't a field of lean (angle, sway)");
  return l;
}

}  // namespace

LifeBook::Mover LifeBook::readMover(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Mover m;
  m.name = book::optText(f, "name", book::isName, life::nameMessage);
  m.model = ref(f, "model");
  m.motion = motion(f);
  readTints(f, m);
  m.scale = ranged(f, "scale", 1, 0.01, 100);
  m.routes = routes(f);
  m.count = static_cast<std::int64_t>(ranged(f, "count", 1, 1, 64));
  if (m.count > 1 && !std::holds_alternative<Motion::Path>(m.motion.way))
    fail(f.at("count"), "copies are spaced along a path: count is for a path");
  if (const JSONValue* h = f.find("height")) m.height = height(*h, f.at("height"));
  m.spin = optRanged(f, "spin", 1, 100'000);
  m.facing = optRanged(f, "facing", -3600, 3600);
  m.bob = bob(f);
  m.lean = lean(f);
  refuseUnknownKeys(
      f,
      "isn't a field of a mover (name, model, tint, tints, scale, routes, count, drift, circuit, "
      "path, height, spin, facing, bob, lean)");
  return m;
}

}  // namespace tavik
