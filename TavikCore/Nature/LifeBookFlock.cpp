// Reading one element of life.json's "flocks" and of its "moving".
#include <array>
#include <cmath>

#include "TavikCore/Nature/LifeBook.h"
#include "TavikCore/Nature/LifeFields.h"

namespace tavik {

using book::fail;
using life::needRanged;
using life::ranged;

LifeBook::Flock LifeBook::readFlock(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Flock fl;
  fl.flock =
      book::needText(f, "flock", book::isName, "a flock is its name in Tavik's flocks.json (\"gulls\")");
  fl.at = point(JSONValue::point(f.need("at"), f.at("at")), f.at("at"));
  fl.height = height(f.need("height"), f.at("height"));
  fl.radius = needRanged(f, "radius", 1, 2000);
  fl.slower = ranged(f, "slower", 0, -1000, 1000);
  fl.phase = book::anyNumber(f, "phase").value_or(0);
  fl.seed = static_cast<std::uint64_t>(ranged(f, "seed", 0, 0, 1'000'000));
  fl.routes = routes(f);
  fl.name = book::optText(f, "name", book::isName, life::nameMessage);
  refuseUnknownKeys(
      f, "isn't a field of a flock (flock, at, height, radius, slower, phase, seed, routes, name)");
  return fl;
}

namespace {

LifeBook::Way::Pop pop(JSONFields& f) {
  LifeBook::Way::Pop p;
  p.depth = needRanged(f, "depth", 0, 100);
  p.period = needRanged(f, "period", 0.5, 10'000);
  p.hidden = needRanged(f, "hidden", 0, 1);
  return p;
}

LifeBook::Way::Roll roll(JSONFields& f) {
  LifeBook::Way::Roll r;
  r.distance = needRanged(f, "distance", 0, 1000);
  r.period = needRanged(f, "period", 0.5, 10'000);
  r.radius = needRanged(f, "radius", 0.01, 100);
  return r;
}

LifeBook::Graze::Pause pause(JSONFields& f) {
  constexpr double most = 3600;
  const JSONValue* v = f.find("pause");
  if (v) {
    if (const double* p = v->asNumber(); p && book::inRange(*p, 0, most)) return {*p, *p};
    const JSONArray* list = v->asArray();
    if (list && list->size() == 2 && (*list)[0].asNumber() && (*list)[1].asNumber()) {
      const double lo = *(*list)[0].asNumber(), hi = *(*list)[1].asNumber();
      if (book::inRange(lo, 0, most) && book::inRange(hi, lo, most)) return {lo, hi};
    }
  }
  fail(f.at("pause"), "pause is seconds, or [least, most], each 0\u20133600");
}

LifeBook::Graze graze(JSONFields& f) {
  LifeBook::Graze g;
  g.radius = needRanged(f, "radius", 0.1, 100);
  g.pace = needRanged(f, "pace", 0.05, 10);
  g.pause = pause(f);
  g.dip = ranged(f, "dip", 40, 0, 90);
  return g;
}

}  // namespace

LifeBook::Moving LifeBook::readMoving(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Moving m;
  m.model = ref(f, "model");
  constexpr std::array<std::string_view, 3> ways{"pop", "roll", "graze"};
  const std::size_t chosen =
      life::oneOf(f, ways, "moving copies \"pop\", \"roll\" or \"graze\" (one of them)");
  JSONFields w(*f.find(ways[chosen]), f.at(ways[chosen]));
  if (chosen == 0) m.way.way = pop(w);
  if (chosen == 1) m.way.way = roll(w);
  if (chosen == 2) m.way.way = graze(w);
  refuseUnknownKeys(w, "isn't a field of " + std::string(ways[chosen]));
  refuseUnknownKeys(f, "isn't a field of moving (model, pop, roll, graze)");
  return m;
}

}  // namespace tavik
