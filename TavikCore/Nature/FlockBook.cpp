#include "TavikCore/Nature/FlockBook.h"

#include <cmath>
#include "TavikCore/Nature/KeyedBook.h"

#include "TavikCore/Models/MapProps.h"

namespace tavik {

const BookFile FlockBook::file{"flocks.json", FlockBook::maxBytes, {8, 20'000, 256}, "1 MB"};

using book::fail;

namespace {

FlockBook::Ring ring(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  FlockBook::Ring r;
  r.count = f.integer("count");
  const double radius = f.number("radius", 1);
  r.period = f.number("period");
  const double lift = f.number("lift", 0);
  if (r.count < 1 || r.count > 200) fail(f.at("count"), "1\u2013200 birds a ring");
  if (!(radius > 0 && radius <= 10)) fail(f.at("radius"), "radius is a share of the flock's, 0\u201310");
  if (!(std::abs(r.period) >= 1 && std::abs(r.period) <= 3600))
    fail(f.at("period"), "period is 1\u20133,600 seconds a turn (below 0 the other way)");
  if (!(std::abs(lift) <= 500)) fail(f.at("lift"), "lift is within 500 m");
  r.radius = static_cast<float>(radius);
  r.lift = static_cast<float>(lift);
  refuseUnknownKeys(f, "isn't a field of a ring (count, radius, period, lift)");
  return r;
}

// A [least, most] pair within [low, high]; `bounds` is how the message writes them.
ModelVary::Range range(JSONFields& f, std::string_view key, ModelVary::Range fallback, double low,
                       double high, std::string_view bounds) {
  const JSONValue* v = f.find(key);
  if (!v) return fallback;
  const JSONArray* list = v->asArray();
  const double* lo = list && list->size() == 2 ? (*list)[0].asNumber() : nullptr;
  const double* hi = list && list->size() == 2 ? (*list)[1].asNumber() : nullptr;
  if (!lo || !hi || !book::inRange(*lo, low, high) || !book::inRange(*hi, *lo, high))
    fail(f.at(key), std::string(key) + " is [least, most], within " + std::string(bounds));
  return {static_cast<float>(*lo), static_cast<float>(*hi)};
}

FlockBook::Flock flock(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  FlockBook::Flock fl;
  const std::string* model = f.need("model").asString();
  if (!model || !MapProps::validRef(*model))
    fail(f.at("model"), "a model is its name (\"gull\") or \"base:<name>\"");
  fl.model = *model;
  fl.rings = f.list("rings", ring);
  if (fl.rings.empty() || fl.rings.size() > 8) fail(f.at("rings"), "1\u20138 rings");
  fl.spread = range(f, "spread", {1, 1}, 0, 10, "0.0\u201310.0");
  fl.height = range(f, "height", {0, 0}, -500, 500, "-500.0\u2013500.0");
  fl.size = range(f, "size", {1, 1}, 0.05, 20, "0.05\u201320.0");
  fl.bank = static_cast<float>(f.number("bank", 0));
  fl.bob = static_cast<float>(f.number("bob", 0));
  if (!(std::abs(fl.bank) <= 2) || !(std::abs(fl.bob) <= 100))
    fail(f.at("bank"), "bank is within 2, bob within 100 m");
  refuseUnknownKeys(f, "isn't a field of a flock (model, rings, spread, height, size, bank, bob)");
  return fl;
}

}  // namespace

FlockBook FlockBook::read(ByteView data) {
  return {keyed::read(file, data, "flocks", "expected { \"kind\": { \u2026 } }", flock)};
}

}  // namespace tavik
