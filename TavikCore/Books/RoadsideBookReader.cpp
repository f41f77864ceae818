// Reading roadside.json: keys in a fixed order, entries of an object in
// ascending key order, so the first fault (and the one error) is always the same.
#include <cmath>

#include "TavikCore/Books/RoadsideBook.h"
#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/ModelMaterials.h"

namespace tavik {

const BookFile RoadsideBook::file{"roadside.json", 1'048'576, {10, 100'000, 256}, "1 MB"};

namespace {

using Kinds = std::set<std::string, std::less<>>;
using book::fail;

const std::string flavourMessage = "a flavour is one of alpine, mediterranean, other, temperate";

std::string notAScene(std::string_view name) {
  return quotedName(name) + " isn't one of the scenes";
}

void needKind(const Kinds& kinds, const std::string& name, const std::string& path) {
  if (!kinds.contains(name)) fail(path, notAScene(name));
}

// A required number from 0 to `most`, zero allowed.
double positive(JSONFields& f, std::string_view key, double most) {
  return book::needNumber(f, key, 0, most, "0\u2013" + std::to_string(static_cast<std::int64_t>(most)));
}

RoadsideBook::Range range(const JSONValue& value, const std::string& path) {
  const Point2 p = JSONValue::point(value, path);
  if (!book::inRange(p.x, 0, 1'000) || !book::inRange(p.y, p.x, 1'000))
    fail(path, "[least, most] metres, 0\u20131,000");
  return {p.x, p.y};
}

std::vector<std::string> flavourList(JSONFields& f, std::string_view key) {
  auto names = f.strings(key);
  for (std::size_t j = 0; j < names.size(); ++j)
    if (!RoadsideBook::flavours().contains(names[j]))
      fail(JSONValue::elementPath(f.at(key), j), flavourMessage);
  return names;
}

RoadsideBook::Line line(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  RoadsideBook::Line l;
  l.from = positive(f, "from", 2'000);
  l.to = positive(f, "to", 2'000);
  l.every = positive(f, "every", 500);
  l.clear = positive(f, "clear", 500);
  l.margin = positive(f, "margin", 500);
  l.bend = f.number("bend", 0);
  l.block = f.number("block", 0);
  l.climb = f.number("climb", 0);
  l.climbAt = f.number("climbAt", 0);
  if (const JSONValue* end = f.find("end")) {
    const Point2 p = JSONValue::point(*end, f.at("end"));
    l.end = std::pair{p.x, p.y};
  }
  const bool fits = l.every >= 1 && l.to >= l.from && book::inRange(l.bend, 0, 100'000) &&
                    book::inRange(l.block, 0, 500) && book::inRange(l.climb, -1'000, 1'000) &&
                    book::inRange(l.climbAt, 0, 2'000);
  // The climb bound holds too, although the message leaves it out.
  if (!fits)
    fail(f.at("every"),
         "every at least 1 m, from up to to, bend 0\u2013100,000, block 0\u2013500, climbAt 0\u20132,000");
  refuseUnknownKeys(
      f, "isn't a field of a line (from, to, every, clear, margin, bend, block, climb, climbAt, end)");
  return l;
}

std::map<std::string, std::vector<Vec3f>> tints(JSONFields& f, std::string_view key) {
  std::map<std::string, std::vector<Vec3f>> out;
  const JSONObject* object = book::keyed(f, key, "tints is { \"paint\": [\"#rrggbb\", \u2026] }", {});
  if (!object) return out;
  book::eachEntry(*object, f.at(key),
                  [&](const std::string& name, const JSONValue& value, const std::string& path) {
                    if (!ModelMaterials::isTint(name)) fail(path, "only tint materials");
                    out[name] = JSONValue::list(value, path, [](const JSONValue& e, const std::string& p) {
                      return book::colour(JSONValue::string(e, p), p);
                    });
                  });
  return out;
}

RoadsideBook::Arms arms(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  RoadsideBook::Arms a;
  a.model =
      book::needText(f, "model", MapProps::validRef, "a model is its name in models/ or \"base:<name>\"");
  a.first = positive(f, "first", 50);
  a.step = positive(f, "step", 10);
  a.most = book::integer(f, "most", 4, 1, 8, "most is 1\u20138 arms");
  a.tints = tints(f, "tints");
  refuseUnknownKeys(f, "isn't a field of arms (model, first, step, most, tints)");
  return a;
}

RoadsideBook::Variant variant(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  RoadsideBook::Variant v;
  v.flavours = flavourList(f, "flavour");
  v.biomes = book::biomes(f, "biome");
  v.snowy = book::optBool(f, "snowy");
  v.scenes = f.strings("scenes");
  const bool named =
      std::all_of(v.scenes.begin(), v.scenes.end(), [](const auto& n) { return book::isName(n); });
  if (v.scenes.empty() || v.scenes.size() > 64 || !named)
    fail(f.at("scenes"), "1\u201364 scenes, each its name in scenes/");
  v.curve = f.number("curve", 1);
  if (v.curve != 1 && v.curve != -1) fail(f.at("curve"), "curve is 1 or -1");
  if (const JSONValue* a = f.find("arms")) v.arms = arms(*a, f.at("arms"));
  refuseUnknownKeys(f, "isn't a field of a variant (flavour, biome, snowy, scenes, curve, arms)");
  return v;
}

RoadsideBook::Scene scene(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  RoadsideBook::Scene s;
  s.radius = positive(f, "radius", 200);
  if (!(s.radius > 0.1)) fail(f.at("radius"), "radius is 0.1\u2013200 m");
  s.setback = range(f.need("setback"), f.at("setback"));
  s.rise = positive(f, "rise", 1'000);
  s.step = positive(f, "step", 1'000);
  s.side =
      book::choice(f, "side", RoadsideBook::Side::either, {"either", "sea", "inland", "uphill", "downhill"},
                   "side is either, sea, inland, uphill or downhill");
  s.anySide = f.boolean("anySide", false);
  s.beach = f.boolean("beach", false);
  s.straight = book::number(f, "straight", 0, 0, 200, "straight is 0\u2013200 m");
  s.big = f.boolean("big", false);
  if (f.find("water"))
    s.water = book::choice(f, "water", RoadsideBook::Water::sea, {"sea", "lake"}, "water is sea or lake");
  s.slopeAbove = book::anyNumber(f, "slopeAbove");
  s.aboveRoad = book::anyNumber(f, "aboveRoad");
  s.landmarks = book::number(f, "landmarks", 55, 0, 5'000, "landmarks is 0\u20135,000 m");
  if (const JSONValue* l = f.find("line")) s.line = line(*l, f.at("line"));
  s.variants = book::countedList(f, "variants", {1, 64, "1\u201364 variants"}, variant, true);
  refuseUnknownKeys(
      f,
      "isn't a field of a scene (radius, setback, rise, step, side, anySide, beach, straight, big, "
      "water, slopeAbove, aboveRoad, landmarks, line, variants)");
  return s;
}

std::vector<RoadsideBook::Card> cards(JSONFields& f, std::string_view key, const Kinds& kinds) {
  return f.optList(key, [&](const JSONValue& value, const std::string& path) {
    const JSONArray& pair = JSONValue::array(value, path);
    if (pair.size() != 2) fail(path, "a card is [\"kind\", how often]");
    RoadsideBook::Card card{JSONValue::string(pair[0], path + "[0]"),
                            JSONValue::integer(pair[1], path + "[1]")};
    needKind(kinds, card.first, path + "[0]");
    if (card.second < 0 || card.second > 100) fail(path + "[1]", "how often is 0\u2013100");
    return card;
  });
}

RoadsideBook::Deck readDeck(const JSONValue& value, const std::string& path, const Kinds& kinds) {
  JSONFields f(value, path);
  RoadsideBook::Deck d;
  d.biomes = book::biomes(f, "biome");
  if (d.biomes.empty()) fail(f.at("biome"), "a deck is for one or more countries");
  d.flavours = flavourList(f, "flavour");
  d.snowy = book::optBool(f, "snowy");
  d.big = cards(f, "big", kinds);
  d.small = cards(f, "small", kinds);
  refuseUnknownKeys(f, "isn't a field of a deck (biome, flavour, snowy, big, small)");
  return d;
}

void readScenes(JSONFields& top, RoadsideBook& b) {
  const JSONObject* object = book::keyed(top, "scenes", "expected { \"kind\": { \u2026 } }",
                                         {0, 256, "at most 256 kinds of scene"}, true);
  book::eachEntry(*object, "scenes",
                  [&](const std::string& kind, const JSONValue& value, const std::string& path) {
                    if (!book::isName(kind)) fail(path, "a kind is a name (a\u2013z 0\u20139 - _)");
                    b.scenes.emplace(kind, scene(value, path));
                  });
}

void readSpacing(JSONFields& top, RoadsideBook& b) {
  const JSONObject* object = book::keyed(top, "spacing", "expected { \"country\": [big, small] }", {});
  if (!object) return;
  book::eachEntry(*object, "spacing",
                  [&](const std::string& name, const JSONValue& value, const std::string& path) {
                    const Point2 p = JSONValue::point(value, path);
                    if (!book::inRange(p.x, 10, 100'000) || !book::inRange(p.y, 10, 100'000))
                      fail(path, "[big, small] metres, 10\u2013100,000");
                    b.spacing[book::biome(name, path)] = {p.x, p.y};
                  });
}

void readVillageEdges(JSONFields& top, RoadsideBook& b, const Kinds& kinds) {
  const JSONObject* object =
      book::keyed(top, "villageEdges", "expected { \"kind of village\": [\"scene\", \u2026] }", {});
  if (!object) return;
  book::eachEntry(*object, "villageEdges",
                  [&](const std::string& village, const JSONValue& value, const std::string& path) {
                    auto names = JSONValue::list(value, path, [](const JSONValue& e, const std::string& p) {
                      return JSONValue::string(e, p);
                    });
                    for (std::size_t i = 0; i < names.size(); ++i)
                      needKind(kinds, names[i], JSONValue::elementPath(path, i));
                    b.villageEdges[village] = std::move(names);
                  });
}

std::optional<std::string> namedKind(JSONFields& top, std::string_view key, const Kinds& kinds) {
  auto name = top.optString(key);
  if (name) needKind(kinds, *name, top.at(key));
  return name;
}

}  // namespace

const std::set<std::string, std::less<>>& RoadsideBook::flavours() {
  static const std::set<std::string, std::less<>> names{"mediterranean", "alpine", "temperate", "other"};
  return names;
}

RoadsideBook RoadsideBook::read(ByteView data) {
  constexpr std::string_view unknown =
      "isn't a field of roadside.json (scenes, decks, spacing, villageEdges, junctions, summits, "
      "bridgeheads, "
      "farDetail)";
  return file.read<RoadsideBook>(data, unknown, [](JSONFields& top, RoadsideBook& b) {
    readScenes(top, b);
    Kinds kinds;
    for (const auto& [kind, s] : b.scenes) kinds.insert(kind);
    b.decks =
        top.optList("decks", [&](const JSONValue& v, const std::string& p) { return readDeck(v, p, kinds); });
    readSpacing(top, b);
    readVillageEdges(top, b, kinds);
    b.junctions = namedKind(top, "junctions", kinds);
    b.summits = namedKind(top, "summits", kinds);
    b.bridgeheads = namedKind(top, "bridgeheads", kinds);
    b.farDetail = book::number(top, "farDetail", 25, 0, 10'000, "farDetail is 0\u201310,000 m");
  });
}

}  // namespace tavik
