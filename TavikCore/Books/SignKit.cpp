#include "TavikCore/Books/SignKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TavikCore/Container/MapWad.h"

namespace tavik {

const BookFile SignKit::file{"signs.json", 262'144, {8, 10'000, 256}, "256 KB"};

namespace {

using book::fail;

constexpr std::string_view fontMessage = "align is left, center or right; the font's sizes above 0";

// A list of exactly two finite numbers from 0 to 4,096.
std::pair<double, double> pair(const JSONValue& value, const std::string& path) {
  const auto numbers = JSONValue::list(
      value, path, [](const JSONValue& e, const std::string& p) { return JSONValue::number(e, p); });
  if (numbers.size() != 2 ||
      !std::all_of(numbers.begin(), numbers.end(), [](double n) { return book::inRange(n, 0, 4'096); }))
    fail(path, "two numbers, 0\u20134,096");
  return {numbers[0], numbers[1]};
}

Vec3f needColour(JSONFields& f, std::string_view key) {
  return book::colour(f.string(key), f.at(key));
}

void readPost(JSONFields& top, SignKit& kit) {
  const JSONValue* value = top.find("post");
  if (!value) return;
  JSONFields f(*value, "post");
  kit.postColor = needColour(f, "color");
  kit.postWidth = f.number("width", kit.postWidth);
  if (const JSONValue* foot = f.find("foot")) kit.foot = pair(*foot, f.at("foot"));
  refuseUnknownKeys(f, "isn't a field of the post (color, width, foot)");
}

bool isPlate(std::string_view name) {
  return name.ends_with(".png") && book::isName(name.substr(0, name.size() - 4));
}

SignKit::Text text(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  SignKit::Text t;
  t.hex = f.string("color");
  t.x = f.number("x");
  t.y = f.number("y");
  t.width = f.number("width");
  t.fit = f.number("fit");
  t.font = f.number("font");
  t.least = f.number("least");
  t.step = f.number("step", t.step);
  t.color = book::colour(t.hex, f.at("color"));
  t.align = f.optString("align").value_or(t.align);
  t.upper = f.boolean("upper", false);
  t.nudge = f.number("nudge", 0);
  t.pad = f.number("pad", 0);
  const bool aligned = t.align == "left" || t.align == "center" || t.align == "right";
  if (!aligned || !(t.font > 0) || !(t.least > 0) || !(t.step > 0))
    fail(f.at("align"), std::string(fontMessage));
  refuseUnknownKeys(f, "isn't a field of a sign's text");
  return t;
}

SignKit::Style style(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  SignKit::Style s;
  s.plate = book::needText(f, "plate", isPlate, "a texture in textures/: name.png");
  const auto size = pair(f.need("size"), f.at("size"));
  if (!book::inRange(size.first, 16, 1'024) || !book::inRange(size.second, 16, 1'024))
    fail(f.at("size"), "16\u20131,024 pixels each way");
  s.size = {static_cast<std::int64_t>(size.first), static_cast<std::int64_t>(size.second)};
  s.text = text(f.need("text"), f.at("text"));
  s.post = f.number("post", s.post);
  s.above = f.number("above", s.above);
  s.board = pair(f.need("board"), f.at("board"));
  refuseUnknownKeys(f, "isn't a field of a sign (plate, size, text, post, above, board)");
  return s;
}

void readStyles(JSONFields& top, SignKit& kit) {
  const JSONObject* signs =
      book::keyed(top, "signs", "expected { \"style\": { \u2026 } }", {0, 32, "up to 32 styles"}, true);
  book::eachEntry(*signs, "signs",
                  [&](const std::string& name, const JSONValue& value, const std::string& path) {
                    if (!book::isName(name)) fail(path, "a style's name is a name (a\u2013z 0\u20139 - _)");
                    kit.styles.emplace(name, style(value, path));
                  });
}

void readStreet(JSONFields& top, SignKit& kit) {
  const JSONValue* value = top.find("street");
  if (!value) return;
  JSONFields f(*value, "street");
  SignKit::Street s;
  s.plate = needColour(f, "plate");
  s.edge = needColour(f, "edge");
  s.ink = needColour(f, "ink");
  s.area = needColour(f, "area");
  s.corners = f.optString("corners").value_or(s.corners);
  if (s.corners != "notched" && s.corners != "round" && s.corners != "square")
    fail(f.at("corners"), "notched, round or square");
  refuseUnknownKeys(f, "isn't a field of the street plate (plate, edge, ink, area, corners)");
  kit.street = s;
}

// 1 to 8 characters, each an ASCII capital, an ASCII digit or a space. Any
// other byte (a combining mark, a line break, non-ASCII) fails, so the bytes
// count the characters.
bool isAreaLabel(std::string_view area) {
  return !area.empty() && area.size() <= 8 && std::all_of(area.begin(), area.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
  });
}

void readAreas(JSONFields& top, SignKit& kit) {
  const JSONObject* areas =
      book::keyed(top, "areas", "expected { \"street\": \"area\" }", {0, 4'096, "up to 4,096 streets"});
  if (!areas) return;
  book::eachEntry(
      *areas, "areas", [&](const std::string& street, const JSONValue& value, const std::string& path) {
        const std::string* area = value.asString();
        if (!area) fail(path, "an area is a string");
        if (!book::charactersWithin(street, 1, 64) || !isAreaLabel(*area))
          fail(path,
               "a street's name (1\u201364 characters) and its area (1\u20138 capitals, digits or spaces)");
        kit.areas.emplace(street, *area);
      });
}

std::string tooSmall(const SignKit::Style& s, std::int64_t width) {
  return std::to_string(s.size.first) + " \u00D7 " + std::to_string(s.size.second) + " px doesn't fit in " +
         s.plate + ", whose width is " + std::to_string(width) + " px";
}

}  // namespace

SignKit SignKit::read(ByteView data) {
  return file.read<SignKit>(data, "isn't a field of signs.json (post, signs, street, areas)",
                            [](JSONFields& top, SignKit& kit) {
                              readPost(top, kit);
                              readStyles(top, kit);
                              readStreet(top, kit);
                              readAreas(top, kit);
                            });
}

SignKit::Checked SignKit::check(ByteView data, const Textures& textures) {
  Checked out = file.check([&] { return read(data); });
  if (!out.book) return out;
  for (const auto& [name, s] : out.book->styles) {
    const auto texture = textures.find(s.plate);
    if (texture == textures.end())
      out.issues.push_back(MapIssue::error(file.issuePath("signs." + name + ".plate"),
                                           quotedName(s.plate) + " isn't in textures/"));
    else if (texture->second < s.size.first || texture->second < s.size.second)
      out.issues.push_back(
          MapIssue::error(file.issuePath("signs." + name + ".size"), tooSmall(s, texture->second)));
  }
  return out;
}

}  // namespace tavik
