#include "TavikCore/Books/LandmarkBook.h"

#include <algorithm>
#include <cmath>

#include "TavikCore/Books/LandmarkRecords.h"
#include "TavikCore/Models/MapProps.h"

namespace tavik {

const BookFile LandmarkBook::file{"landmarks.json", 1'048'576, {8, 50'000, 256}, "1 MB"};

namespace {

using book::fail;

constexpr std::array<std::string_view, 8> placingNames = {"spot",       "faceRoad", "faceAway", "riverFront",
                                                          "facesRiver", "ship",     "onRoad",   "building"};
constexpr std::string_view modelMessage = "a model is its name, or \"library:name\"";

bool isRef(std::string_view text) {
  return MapProps::validRef(text);
}

// 1 to 64 bytes of ASCII letters of either case, digits and hyphens.
bool isKind(std::string_view text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

template <std::size_t N>
std::array<double, N> fixed(JSONFields& f, std::string_view key, std::array<double, N> fallback) {
  const JSONValue* v = f.find(key);
  if (!v) return fallback;
  std::ranges::copy(LandmarkBook::numbers(*v, f.at(key), N), fallback.begin());
  return fallback;
}

// A number or a list of 1 to 64 numbers; absent gives nothing.
std::optional<std::vector<double>> numberOrList(JSONFields& f, std::string_view key) {
  const JSONValue* v = f.find(key);
  if (!v) return std::nullopt;
  if (const double* n = v->asNumber()) return std::vector<double>{*n};
  auto list = JSONValue::list(
      *v, f.at(key), [](const JSONValue& e, const std::string& p) { return JSONValue::number(e, p); });
  if (list.empty() || list.size() > 64) fail(f.at(key), "1\u201364 numbers");
  return list;
}

LandmarkBook::Turn turn(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  LandmarkBook::Turn t;
  const auto periods = numberOrList(f, "period");
  if (!periods || !std::ranges::all_of(*periods, [](double p) { return book::inRange(p, 0.5, 86'400); }))
    fail(f.at("period"), "period is seconds a turn, 0.5\u201386,400 (or a list of them)");
  t.periods = *periods;
  t.phases = numberOrList(f, "phase").value_or(std::vector<double>{0});
  if (!std::ranges::all_of(t.phases, [](double p) { return book::inRange(p, 0, 1); }))
    fail(f.at("phase"), "phase is 0\u20131");
  const auto axis = f.optString("axis").value_or("z");
  if (axis != "z" && axis != "y") fail(f.at("axis"), "axis is z (the way it faces) or y (upright)");
  t.vertical = axis == "y";
  t.direction = f.number("direction", 1);
  if (t.direction != 1 && t.direction != -1) fail(f.at("direction"), "direction is 1 or -1");
  t.facing = f.number("facing", 0);
  if (std::abs(t.facing) > 360) fail(f.at("facing"), "facing is degrees, -360\u2013360");
  refuseUnknownKeys(f, "isn't a field of a turn (period, phase, axis, direction, facing)");
  return t;
}

void readModels(JSONFields& f, LandmarkBook::Landmark& l) {
  l.model = f.optString("model");
  l.herd = f.optString("herd");
  if (l.model && !isRef(*l.model)) fail(f.at("model"), std::string(modelMessage));
  if (!l.model && !l.herd) fail(f.at("model"), "a landmark is a model (or a herd)");
  if (l.herd && !book::isName(*l.herd)) fail(f.at("herd"), "a herd is the base's herd's name");
}

void readTurns(JSONFields& f, LandmarkBook::Landmark& l) {
  const JSONObject* parts = book::keyed(f, "turn", "turn is { \"part\": { \"period\": seconds } }", {});
  if (!parts) return;
  book::eachEntry(*parts, f.at("turn"),
                  [&](const std::string& part, const JSONValue& v, const std::string& path) {
                    l.turn.emplace(part, turn(v, path));
                  });
}

void readFitted(JSONFields& f, LandmarkBook::Landmark& l) {
  const JSONObject* routes = book::keyed(f, "fitted", "fitted is { \"route\": [\"model\", \u2026] }", {});
  if (!routes) return;
  book::eachEntry(
      *routes, f.at("fitted"), [&](const std::string& route, const JSONValue& v, const std::string& path) {
        auto models = JSONValue::list(
            v, path, [](const JSONValue& e, const std::string& p) { return JSONValue::string(e, p); });
        if (!book::isName(route) || models.empty() || models.size() > 64 ||
            !std::ranges::all_of(models, isRef))
          fail(path, "a route's id and 1\u201364 models");
        l.fitted.emplace(route, std::move(models));
      });
}

LandmarkBook::Quad footprintBox(const JSONValue& value, const std::string& path) {
  const auto n = LandmarkBook::numbers(value, path, 4);
  if (n[2] < 0 || n[3] < 0) fail(path, "half extents are 0 or more");
  return {n[0], n[1], n[2], n[3]};
}

void readPlacing(JSONFields& f, LandmarkBook::Landmark& l) {
  const auto place = f.optString("place");
  if (place) {
    const auto found = LandmarkBook::placing(*place);
    if (!found)
      fail(f.at("place"),
           "place is one of spot, faceRoad, faceAway, riverFront, facesRiver, ship, onRoad, building");
    l.place = *found;
  }
  l.from = f.optString("from");
  l.gap = f.number("gap", 0);
  l.side = fixed(f, "side", l.side);
  l.building = f.optString("building");
  l.margin = fixed(f, "margin", l.margin);
  l.shift = f.number("shift", 4);
  if (l.place == LandmarkBook::Placing::faceAway && !l.from)
    fail(f.at("from"), "faceAway needs the kind it turns from");
  if (l.place == LandmarkBook::Placing::building && !l.building)
    fail(f.at("building"), "building needs the map's building's name");
}

LandmarkBook::Landmark landmark(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  LandmarkBook::Landmark l;
  readModels(f, l);
  readTurns(f, l);
  readFitted(f, l);
  l.table = f.optString("table");
  if (l.table && !isRef(*l.table)) fail(f.at("table"), std::string(modelMessage));
  l.footprint = f.optList("footprint", footprintBox);
  readPlacing(f, l);
  l.river = f.boolean("river", false);
  l.footings = f.boolean("footings", true);
  l.sight = f.boolean("sight", true);
  l.clearTrees = book::number(f, "clearTrees", 0, 0, 2'000, "0\u20132,000 metres");
  l.skyscraper = f.boolean("skyscraper", false);
  l.cluster = f.boolean("cluster", false);
  l.signs = f.optList("signs", LandmarkRecords::sign);
  if (const JSONValue* board = f.find("board")) l.board = LandmarkRecords::board(*board, f.at("board"));
  refuseUnknownKeys(
      f,
      "isn't a field of a landmark (model, turn, fitted, table, herd, footprint, place, from, gap, "
      "side, building, margin, shift, river, footings, sight, clearTrees, skyscraper, cluster, "
      "signs, board)");
  return l;
}

LandmarkBook::Avenue avenue(const JSONValue& value) {
  JSONFields f(value, "avenue");
  LandmarkBook::Avenue a{f.string("from"), f.string("to"), f.number("start", 0), f.number("end", 0)};
  refuseUnknownKeys(f, "isn't a field of the avenue (from, to, start, end)");
  return a;
}

LandmarkBook::Heights heights(const JSONValue& value) {
  JSONFields f(value, "heights");
  LandmarkBook::Heights h;
  f.need("cluster");
  h.cluster = fixed(f, "cluster", h.cluster);
  f.need("skyscraper");
  h.skyscraper = fixed(f, "skyscraper", h.skyscraper);
  h.cap = f.number("cap");
  h.share = f.number("share");
  refuseUnknownKeys(f, "isn't a field of the heights (cap, share, cluster, skyscraper)");
  return h;
}

void readTop(JSONFields& top, LandmarkBook& b) {
  b.boats = top.strings("boats");
  if (b.boats.size() > 64 || !std::ranges::all_of(b.boats, isRef))
    fail("boats", "up to 64 models, each its name or \"library:name\"");
  if (const JSONValue* v = top.find("avenue")) b.avenue = avenue(*v);
  if (const JSONValue* v = top.find("heights")) b.heights = heights(*v);
  b.placed =
      book::countedList(top, "placed", {0, 4'096, "up to 4,096 placed models"}, LandmarkRecords::placed);
  b.sites = book::countedList(top, "sites", {0, 1'024, "up to 1,024 sites"}, LandmarkRecords::site);
}

void testSiteKinds(const LandmarkBook& b) {
  for (std::size_t i = 0; i < b.sites.size(); ++i) {
    const auto found = b.landmarks.find(b.sites[i].kind);
    if (found == b.landmarks.end() || !found->second.model)
      fail(JSONValue::elementPath("sites", i) + ".kind",
           quotedName(b.sites[i].kind) + " isn't a kind of the book's landmarks with a model");
  }
}

}  // namespace

std::string_view LandmarkBook::rawValue(Placing placing) {
  return placingNames[static_cast<std::size_t>(placing)];
}

std::optional<LandmarkBook::Placing> LandmarkBook::placing(std::string_view rawValue) {
  const auto found = std::ranges::find(placingNames, rawValue);
  if (found == placingNames.end()) return std::nullopt;
  return allPlacings[static_cast<std::size_t>(found - placingNames.begin())];
}

LandmarkBook LandmarkBook::read(ByteView data) {
  const JSONValue root = file.parse(data);
  JSONFields top(root, "");
  LandmarkBook b;
  const JSONObject* kinds = top.need("landmarks").asObject();
  if (!kinds) fail("landmarks", "expected { \"kind\": { \u2026 } }");
  readTop(top, b);
  refuseUnknownKeys(top,
                    "isn't a field of landmarks.json (landmarks, boats, avenue, heights, placed, sites)");
  // The landmarks are read after the top level's own keys are known good.
  book::eachEntry(*kinds, "landmarks",
                  [&](const std::string& kind, const JSONValue& v, const std::string& path) {
                    if (!isKind(kind)) fail(path, "a kind is 1\u201364 letters, digits and hyphens");
                    b.landmarks.emplace(kind, landmark(v, path));
                  });
  testSiteKinds(b);
  return b;
}

}  // namespace tavik
