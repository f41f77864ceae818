// Timelines of life.json: reading one, and the queries the show player asks
// every frame.
#include <algorithm>
#include <cmath>

#include "TavikCore/Nature/LifeBook.h"
#include "TavikCore/Nature/LifeFields.h"
#include "TavikCore/Nature/LooseNames.h"

namespace tavik {

using book::fail;
using life::needRanged;
using life::ranged;
using Timeline = LifeBook::Timeline;

std::optional<Timeline::Key::Ease> Timeline::Key::easeNamed(std::string_view rawValue) {
  for (Ease e : allCases)
    if (Key::rawValue(e) == rawValue) return e;
  return std::nullopt;
}

std::string_view Timeline::Key::rawValue(Ease ease) {
  switch (ease) {
    case Ease::in:
      return "in";
    case Ease::out:
      return "out";
    case Ease::linear:
      break;
  }
  return "linear";
}

namespace {

Timeline::Key key(const JSONValue& value, const std::string& path, double period) {
  const JSONArray* list = value.asArray();
  const double* at = list && list->size() >= 2 ? (*list)[0].asNumber() : nullptr;
  const double* lift = list && list->size() >= 2 ? (*list)[1].asNumber() : nullptr;
  if (!at || !lift || list->size() > 3 || !book::inRange(*at, 0, period) || !(std::abs(*lift) <= 1'000'000))
    fail(path,
         "a key is [seconds, metres] or [seconds, metres, \"in\"|\"out\"|\"linear\"], within the period");
  Timeline::Key k{*at, *lift};
  if (list->size() == 3) {
    const std::string* text = (*list)[2].asString();
    auto ease = text ? Timeline::Key::easeNamed(*text) : std::nullopt;
    if (!ease) fail(path, "ease is \"in\", \"out\" or \"linear\"");
    k.ease = *ease;
  }
  return k;
}

// A [first, second] pair that `good` accepts, else `message`; absent gives nothing.
template <class Good>
std::optional<Point2> optPair(JSONFields& f, std::string_view key, Good good, std::string_view message) {
  const JSONValue* v = f.find(key);
  if (!v) return std::nullopt;
  const Point2 p = JSONValue::point(*v, f.at(key));
  if (!good(p.x, p.y)) fail(f.at(key), std::string(message));
  return p;
}

Timeline::Part part(const JSONValue& value, const std::string& path, double period) {
  JSONFields f(value, path);
  Timeline::Part p;
  p.part = book::needText(f, "part", loose::isName, "a part is its o name in the model");
  p.with = f.optString("with");
  p.keys = f.optList("keys", [&](const JSONValue& v, const std::string& at) { return key(v, at, period); });
  for (std::size_t i = 1; i < p.keys.size(); ++i)
    if (p.keys[i].at < p.keys[i - 1].at) fail(f.at("keys"), "keys go in order of time");
  p.shown = LifeBook::spans(f, "shown", period);
  p.hideAbove = life::optRanged(f, "hideAbove", 0, 1'000'000);
  if (auto fl = optPair(
          f, "flicker",
          [](double size, double by) { return size > 0 && size <= 10 && by >= 0 && by <= size; },
          "flicker is [size, by]: by up to size"))
    p.flicker = Timeline::Flicker{fl->x, fl->y};
  if (auto st = optPair(
          f, "stretch", [](double, double by) { return by > 0 && by <= 100; },
          "stretch is [above metres, times as long]"))
    p.stretch = Timeline::Stretch{st->x, st->y};
  p.additive = f.boolean("additive", false);
  refuseUnknownKeys(
      f,
      "isn't a field of a timeline's part (part, with, keys, shown, hideAbove, flicker, stretch, "
      "additive)");
  return p;
}

Timeline::Effect effect(const JSONValue& value, const std::string& path,
                        const std::vector<Timeline::Part>& parts) {
  JSONFields f(value, path);
  Timeline::Effect e;
  e.kind = book::needText(
      f, "kind", [](std::string_view k) { return k == "dust"; }, "the effects are: dust");
  const JSONValue* colour = f.find("color");
  const std::string* text = colour ? colour->asString() : nullptr;
  e.colour = book::colour(text ? std::string_view(*text) : std::string_view(), f.at("color"));
  e.with = f.optString("with");
  e.below = book::anyNumber(f, "below");
  e.opacity = ranged(f, "opacity", 1, 0, 1);
  e.radius = needRanged(f, "radius", 0.1, 1000);
  e.rate = needRanged(f, "rate", 0, 2000);
  e.size = needRanged(f, "size", 0.01, 100);
  e.life = needRanged(f, "life", 0.1, 60);
  e.speed = needRanged(f, "speed", 0, 500);
  if (e.with && std::none_of(parts.begin(), parts.end(), [&](const auto& p) { return p.part == *e.with; }))
    fail(f.at("with"), quotedName(*e.with) + " isn't one of the timeline's parts");
  refuseUnknownKeys(
      f,
      "isn't a field of an effect (kind, with, below, color, opacity, radius, rate, size, life, "
      "speed)");
  return e;
}

Timeline::Place place(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Timeline::Place p;
  p.routes = LifeBook::routes(f);
  p.at = LifeBook::point(JSONValue::point(f.need("at"), f.at("at")), f.at("at"));
  refuseUnknownKeys(f, "isn't a field of a place (routes, at)");
  return p;
}

void places(JSONFields& f, Timeline& t) {
  if (const JSONValue* at = f.find("at"))
    t.places.push_back({{}, LifeBook::point(JSONValue::point(*at, f.at("at")), f.at("at"))});
  for (auto& p : f.optList("places", place)) t.places.push_back(std::move(p));
  if (t.places.empty()) fail(f.path(), "a timeline stands \"at\" a spot, or in \"places\" by route");
}

void parts(JSONFields& f, Timeline& t) {
  t.parts = JSONValue::list(f.need("parts"), f.at("parts"),
                            [&](const JSONValue& v, const std::string& at) { return part(v, at, t.period); });
  if (t.parts.empty() || t.parts.size() > Timeline::maxParts) fail(f.at("parts"), "1\u201316 parts");
  for (std::size_t i = 0; i < t.parts.size(); ++i) {
    const auto& with = t.parts[i].with;
    if (with && std::none_of(t.parts.begin(), t.parts.begin() + static_cast<std::ptrdiff_t>(i),
                             [&](const auto& p) { return p.part == *with; }))
      fail(JSONValue::elementPath(f.at("parts"), i) + ".with",
           quotedName(*with) + " isn't one of the parts before it");
  }
}

void moments(JSONFields& f, Timeline& t) {
  const JSONValue* v = f.find("moments");
  if (!v) return;
  const JSONObject* object = v->asObject();
  if (!object || object->size() > Timeline::maxMoments)
    fail(f.at("moments"), "moments are { \"name\": seconds }, at most 32");
  for (const auto& m : object->members()) {
    const double* seconds = m.value.asNumber();
    if (!book::isName(m.key) || !seconds || !book::inRange(*seconds, 0, t.period))
      fail(f.at("moments") + "." + m.key, "a moment is a name and its seconds into the cycle");
    t.moments.emplace(m.key, *seconds);
  }
}

Timeline::Start start(JSONFields& f) {
  const JSONValue* v = f.find("start");
  if (!v) return {};
  if (const std::string* text = v->asString(); text && *text == "clock") return {};
  JSONFields s(*v, f.at("start"));
  Timeline::Start out{Timeline::Start::Kind::near, needRanged(s, "near", 1, 50'000)};
  refuseUnknownKeys(s, "isn't a field of start (near)");
  return out;
}

}  // namespace

std::vector<Timeline::Span> LifeBook::spans(JSONFields& fields, std::string_view key, double period) {
  return fields.optList(key, [&](const JSONValue& v, const std::string& path) {
    const Point2 span = JSONValue::point(v, path);
    if (!(span.x >= 0 && span.x < span.y && span.y <= period))
      fail(path, "a span is [from, to] seconds, within the period");
    return Timeline::Span{span.x, span.y};
  });
}

Timeline LifeBook::readTimeline(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  Timeline t;
  t.model = ref(f, "model");
  t.period = needRanged(f, "period", 1, 1'000'000);
  places(f, t);
  parts(f, t);
  t.yaw = ranged(f, "yaw", 0, -3600, 3600);
  t.name = book::optText(f, "name", book::isName, life::nameMessage);
  moments(f, t);
  t.start = start(f);
  t.effects =
      f.optList("effects", [&](const JSONValue& v, const std::string& at) { return effect(v, at, t.parts); });
  if (t.effects.size() > Timeline::maxEffects) fail(f.at("effects"), "at most 8 effects");
  refuseUnknownKeys(
      f,
      "isn't a field of a timeline (name, model, at, places, yaw, period, start, parts, effects, "
      "moments)");
  return t;
}

std::optional<Point2> Timeline::place(std::string_view route) const {
  for (const auto& p : places)
    if (std::find(p.routes.begin(), p.routes.end(), route) != p.routes.end()) return p.at;
  for (const auto& p : places)
    if (p.routes.empty()) return p.at;
  return std::nullopt;
}

double Timeline::lift(const std::vector<Key>& keys, double t) {
  if (keys.empty()) return 0;
  if (t < keys.front().at) return keys.front().lift;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    if (!(a.at <= t && t < b.at)) continue;
    double f = (t - a.at) / (b.at - a.at);
    if (b.ease == Key::Ease::in) f = f * f;
    if (b.ease == Key::Ease::out) f = 1 - (1 - f) * (1 - f) * (1 - f);
    return a.lift + (b.lift - a.lift) * f;
  }
  return keys.back().lift;
}

bool Timeline::within(const std::vector<Span>& spans, double t) {
  return spans.empty() ||
         std::any_of(spans.begin(), spans.end(), [t](const Span& s) { return s.from <= t && t < s.to; });
}

}  // namespace tavik
