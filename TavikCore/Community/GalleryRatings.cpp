#include "TavikCore/Community/GalleryRatings.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {
namespace {

double finiteNumber(const JSONObject& o, std::string_view key) {
  const JSONValue* v = o.find(key);
  const double* n = v ? v->asNumber() : nullptr;
  return n && std::isfinite(*n) ? *n : 0;
}

// The whole part of a figure, never below 0; one too large for 64 bits reads as the largest.
std::int64_t wholeFigure(const JSONObject& o, std::string_view key) {
  const double n = std::trunc(finiteNumber(o, key));
  if (n <= 0) return 0;
  return n >= 9.2e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(n);
}

std::vector<std::int64_t> starCounts(const JSONObject& o) {
  const JSONValue* v = o.find("stars");
  if (!v || !v->asArray()) return {};
  std::vector<std::int64_t> out;
  for (const JSONValue& e : *v->asArray()) {
    const auto whole = e.asSigned64();
    if (!whole) return {};
    if (out.size() < 5) out.push_back(std::max<std::int64_t>(*whole, 0));
  }
  return out;
}

std::map<std::string, GalleryRatings::Map::Route> routesOf(const JSONObject& o) {
  std::map<std::string, GalleryRatings::Map::Route> out;
  const JSONValue* v = o.find("routes");
  if (!v || !v->asObject()) return out;
  std::size_t taken = 0;
  for (const auto& member : v->asObject()->members()) {
    if (taken++ == GalleryRatings::maxRoutes) break;
    const JSONObject* route = member.value.asObject();
    if (!route) continue;
    const JSONValue* count = route->find("count");
    const auto whole = count ? count->asSigned64() : std::nullopt;
    out[member.key] = {finiteNumber(*route, "mean"), std::max<std::int64_t>(whole.value_or(0), 0),
                       finiteNumber(*route, "weight")};
  }
  return out;
}

GalleryRatings::Map mapOf(const JSONObject& o) {
  GalleryRatings::Map m;
  m.stars = starCounts(o);
  m.routes = routesOf(o);
  m.mean = std::clamp(finiteNumber(o, "mean"), 0.0, 5.0);
  m.score = std::clamp(finiteNumber(o, "score"), 0.0, 5.0);
  m.count = wholeFigure(o, "count");
  m.rides = wholeFigure(o, "rides");
  m.weight = std::max(finiteNumber(o, "weight"), 0.0);
  return m;
}

JSONValue mapJSON(const GalleryRatings::Map& m) {
  JSONArray stars;
  for (std::int64_t s : m.stars) stars.push_back(JSONValue::signedInteger(s));
  JSONObject o{{"mean", JSONValue::number(m.mean)},           {"score", JSONValue::number(m.score)},
               {"count", JSONValue::signedInteger(m.count)},  {"weight", JSONValue::number(m.weight)},
               {"stars", JSONValue::array(std::move(stars))}, {"rides", JSONValue::signedInteger(m.rides)}};
  if (!m.routes.empty()) {
    JSONObject routes;
    for (const auto& [id, r] : m.routes)
      routes.set(id, JSONValue::object({{"mean", JSONValue::number(r.mean)},
                                        {"count", JSONValue::signedInteger(r.count)},
                                        {"weight", JSONValue::number(r.weight)}}));
    o.set("routes", JSONValue::object(std::move(routes)));
  }
  return JSONValue::object(std::move(o));
}

JSONObject unsignedObject(const GalleryRatings& r) {
  JSONObject zaza;
  for (const auto& [id, m] : r.zaza) zaza.set(id, mapJSON(m));
  return JSONObject{{"issued", JSONValue::number(r.issued)},
                    {"zaza", JSONValue::object(std::move(zaza))},
                    {"by", JSONValue::string(r.by)}};
}

Bytes prefixed(const JSONValue& object) {
  Bytes out(GalleryRatings::signedPrefix.begin(), GalleryRatings::signedPrefix.end());
  const Bytes body = object.canonicalData();
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

}  // namespace

GalleryRatings GalleryRatings::read(const JSONValue& json) {
  JSONFields fields(json, "ratings");
  GalleryRatings out;
  out.issued = fields.number("issued");
  out.by = asciiLower(fields.string("by"));
  out.signature = asciiLower(fields.string("signature"));
  const JSONValue& zaza = fields.need("zaza");
  if (!zaza.asObject()) throw MapDecodeError("ratings.zaza", "expected an object { … }");
  std::size_t taken = 0;
  for (const auto& member : zaza.asObject()->members()) {
    if (taken++ == maxZaza) break;
    const std::string key = asciiLower(member.key);
    if (!isLowerHex(key, 64) || !member.value.asObject()) continue;
    out.zaza[key] = mapOf(*member.value.asObject());
  }
  out.raw_ = json;
  return out;
}

JSONValue GalleryRatings::json() const {
  JSONObject o = unsignedObject(*this);
  o.set("signature", JSONValue::string(signature));
  return JSONValue::object(std::move(o));
}

Bytes GalleryRatings::signedBytes() const {
  if (raw_ && raw_->asObject()) {
    JSONObject sent;
    for (const auto& member : raw_->asObject()->members())
      if (member.key != "signature") sent.set(member.key, member.value);
    return prefixed(JSONValue::object(std::move(sent)));
  }
  return prefixed(JSONValue::object(unsignedObject(*this)));
}

bool GalleryRatings::isValid(const std::vector<std::string>& trusting) const {
  if (!std::isfinite(issued)) return false;
  if (std::find(trusting.begin(), trusting.end(), by) == trusting.end()) return false;
  const auto key = bytesFromHex(by);
  const auto sig = bytesFromHex(signature);
  return key && key->size() == 32 && sig && Identity::verify(*sig, signedBytes(), *key);
}

GalleryRatings GalleryRatings::signedBy(const Identity& identity) const {
  GalleryRatings out(issued, zaza, hex(identity.publicKey()), "");
  out.signature = hex(identity.sign(out.signedBytes()));
  return out;
}

}  // namespace tavik
