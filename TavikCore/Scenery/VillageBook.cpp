#include "TavikCore/Scenery/VillageBook.h"

#include <algorithm>

#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/QuotedName.h"

namespace tavik {

const BookFile VillageBook::file{"villages.json", 1'048'576, {10, 100'000, 256}, "1 MB"};

namespace {

using book::fail;

VillageBook::Colour colour(JSONFields& f, std::string_view key, VillageBook::Colour fallback) {
  const JSONValue* v = f.find(key);
  return v ? VillageBook::hex(*v, f.at(key)) : fallback;
}

// A [width, height] both over 0 and at most the given ones.
Point2 boardSize(JSONFields& f, double width, double height, std::string_view message) {
  const Point2 size = JSONValue::point(f.need("size"), f.at("size"));
  if (!(size.x > 0 && size.x <= width && size.y > 0 && size.y <= height))
    fail(f.at("size"), std::string(message));
  return size;
}

std::string notAStyle(std::string_view name) {
  return quotedName(name) + " isn't one of the styles";
}

void readStyles(JSONFields& top, VillageBook& b) {
  constexpr std::string_view message = "expected { \"name\": { \u2026 } }, 1\u201364 styles";
  const JSONObject* styles = book::keyed(top, "styles", message, {1, 64, message}, true);
  book::eachEntry(*styles, "styles",
                  [&](const std::string& name, const JSONValue& v, const std::string& path) {
                    if (!book::isName(name))
                      fail(path, "a style's name is 1\u201364 of a\u2013z 0\u20139 - _");
                    b.styles.emplace(name, VillageBook::style(v, path));
                  });
}

void readStyleOf(JSONFields& top, VillageBook& b) {
  const JSONValue* v = top.find("styleOf");
  if (!v) return;
  JSONFields f(*v, "styleOf");
  if (const JSONValue* villages = f.find("villages"))
    b.villageStyles = VillageBook::names(*villages, f.at("villages"), b.styles);
  if (const JSONValue* regions = f.find("regions"))
    b.regionStyles = VillageBook::names(*regions, f.at("regions"), b.styles);
  b.otherwise = f.optString("otherwise").value_or("");
  if (!b.otherwise.empty() && !b.styles.contains(b.otherwise))
    fail(f.at("otherwise"), notAStyle(b.otherwise));
  refuseUnknownKeys(f, "isn't a field of styleOf (villages, regions, otherwise)");
}

void readKinds(JSONFields& top, VillageBook& b) {
  constexpr std::string_view message = "expected { \"kind\": { \u2026 } }, at most 64";
  const JSONObject* kinds = book::keyed(top, "kinds", message, {0, 64, message});
  if (!kinds) return;
  book::eachEntry(*kinds, "kinds", [&](const std::string& name, const JSONValue& v, const std::string& path) {
    if (!book::isName(name)) fail(path, "a kind's name is 1\u201364 of a\u2013z 0\u20139 - _");
    b.kinds.emplace(name, VillageBook::kind(v, path));
  });
}

void readSquares(JSONFields& top, VillageBook& b) {
  const JSONObject* squares = book::keyed(top, "squares", "expected { \"village\": \"scene\" }", {});
  if (!squares) return;
  book::eachEntry(*squares, "squares",
                  [&](const std::string& village, const JSONValue& v, const std::string& path) {
                    std::string scene = JSONValue::string(v, path);
                    if (!book::isName(scene)) fail(path, "a scene's name in scenes/");
                    b.squares.emplace(village, std::move(scene));
                  });
}

std::map<std::string, VillageBook::Colour> fills(JSONFields& shop) {
  std::map<std::string, VillageBook::Colour> out;
  const JSONObject* object = book::keyed(shop, "fills", "expected { \"material\": \"#rrggbb\" }", {});
  if (!object) return out;
  const auto& all = ModelMaterials::buildMaterials;
  book::eachEntry(*object, shop.at("fills"),
                  [&](const std::string& material, const JSONValue& v, const std::string& path) {
                    if (std::find(all.begin(), all.end(), material) == all.end())
                      fail(path, "a building material");
                    out.emplace(material, VillageBook::hex(v, path));
                  });
  return out;
}

VillageBook::Shop shop(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  VillageBook::Shop s;
  s.sign = JSONValue::point3(f.need("sign"), f.at("sign"));
  s.size = boardSize(f, 20, 5, "[width, height], up to 20 \u00d7 5 m");
  if (const JSONValue* table = f.find("table")) s.table = JSONValue::point(*table, f.at("table"));
  s.fill = colour(f, "fill", s.fill);
  s.text = colour(f, "text", s.text);
  s.fills = fills(f);
  refuseUnknownKeys(f, "isn't a field of a shop (sign, size, table, fill, fills, text)");
  return s;
}

void readShops(JSONFields& top, VillageBook& b) {
  constexpr std::string_view message = "expected { \"house\": { \"sign\": \u2026 } }";
  const JSONObject* shops = book::keyed(top, "shops", message, {0, 256, message});
  if (!shops) return;
  book::eachEntry(*shops, "shops",
                  [&](const std::string& house, const JSONValue& v, const std::string& path) {
                    if (!MapProps::validRef(house)) fail(path, "a house model's name or \"library:name\"");
                    b.shopSigns.emplace(house, shop(v, path));
                  });
}

void readTown(JSONFields& top, VillageBook& b) {
  const JSONValue* v = top.find("town");
  if (!v) return;
  JSONFields f(*v, "town");
  VillageBook::Town t;
  t.colours = VillageBook::colours(f.need("colours"), f.at("colours"));
  if (t.colours.size() != 6) fail(f.at("colours"), "six colours");
  t.below = JSONValue::number(f.need("below"), f.at("below"));
  t.pitched = book::number(f, "pitched", 0, 0, 1, "a share, 0\u20131");
  t.pitchedBelow = book::anyNumber(f, "pitchedBelow").value_or(0);
  if (!book::inRange(t.below, 0, 500) || !book::inRange(t.pitchedBelow, 0, 500))
    fail("town", "heights are 0\u2013500 m");
  refuseUnknownKeys(f, "isn't a field of the town (colours, below, pitched, pitchedBelow)");
  b.town = std::move(t);
}

VillageBook::Sign sign(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  VillageBook::Sign s;
  s.text = JSONValue::string(f.need("text"), f.at("text"));
  if (!book::charactersWithin(s.text, 1, 32)) fail(f.at("text"), "1\u201332 characters");
  s.sub = f.optString("sub");
  s.size = boardSize(f, 30, 10, "[width, height], up to 30 \u00d7 10 m");
  s.at = JSONValue::point3(f.need("at"), f.at("at"));
  s.yaw = book::anyNumber(f, "yaw").value_or(0);
  s.fill = colour(f, "fill", s.fill);
  s.ink = colour(f, "ink", s.ink);
  s.neon = f.boolean("neon", false);
  refuseUnknownKeys(f, "isn't a field of a sign (text, sub, at, yaw, size, fill, ink, neon)");
  return s;
}

void readSigns(JSONFields& top, VillageBook& b) {
  constexpr std::string_view message = "expected { \"scene\": [ \u2026 ] }";
  const JSONObject* signs = book::keyed(top, "signs", message, {0, 64, message});
  if (!signs) return;
  book::eachEntry(*signs, "signs",
                  [&](const std::string& scene, const JSONValue& v, const std::string& path) {
                    if (!book::isName(scene)) fail(path, "a scene's name");
                    b.signs.emplace(scene, JSONValue::list(v, path, sign));
                  });
}

}  // namespace

VillageBook VillageBook::read(ByteView data) {
  return file.read<VillageBook>(
      data, "isn't a field of villages.json (styles, styleOf, chalets, kinds, squares, shops, signs, town)",
      [](JSONFields& top, VillageBook& b) {
        readStyles(top, b);
        readStyleOf(top, b);
        b.chalets = top.optString("chalets");
        if (b.chalets && !b.styles.contains(*b.chalets)) fail("chalets", notAStyle(*b.chalets));
        readKinds(top, b);
        readSquares(top, b);
        readShops(top, b);
        readTown(top, b);
        readSigns(top, b);
      });
}

VillageBook::Checked VillageBook::check(ByteView data, const std::set<std::string>& scenes) {
  auto checked = file.check([&] { return read(data); });
  if (!checked.book) return checked;
  std::set<std::string> named;
  for (const auto& [name, kind] : checked.book->kinds)
    if (kind.square) named.insert(*kind.square);
  for (const auto& [village, scene] : checked.book->squares) named.insert(scene);
  for (const auto& [scene, signs] : checked.book->signs) named.insert(scene);
  for (const auto& name : named)
    if (!scenes.contains(name))
      checked.issues.push_back(
          MapIssue::error(std::string(file.name), quotedName(name) + " isn't in scenes/"));
  return checked;
}

}  // namespace tavik
