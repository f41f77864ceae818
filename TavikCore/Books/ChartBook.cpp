#include "TavikCore/Books/ChartBook.h"

#include <algorithm>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Theme/ThemeFields.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

const BookFile ChartBook::file{ChartBook::entry, ChartBook::maxBytes, {8, 20'000, 256}, ""};

namespace {

using book::fail;

std::string replacedAll(std::string text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

void needLabel(std::string_view text, const std::string& path) {
  if (auto problem = MapText::problem(text, MapText::Kind::label)) fail(path, *problem);
}

std::string marksList() {
  std::string out;
  for (std::string_view m : ChartBook::marks) out += (out.empty() ? "" : ", ") + std::string(m);
  return out;
}

// 1 to 64 bytes of ASCII letters of either case, digits, ".", "_" and "-".
bool isPartName(std::string_view text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

ChartBook::Tone tone(JSONFields& f, ChartBook::Tone t) {
  t.brightness = ThemeFields::ranged(f, "brightness", 0.25, 2).value_or(t.brightness);
  t.saturation = ThemeFields::ranged(f, "saturation", 0, 3).value_or(t.saturation);
  t.shade = f.boolean("shade", t.shade);
  return t;
}

void readTitles(JSONFields& top, ChartBook& b) {
  b.title = top.string("title");
  needLabel(b.title, "title");
  if (const auto n = book::characters(b.title); n > 24)
    fail("title", "24 characters at most (this is " + std::to_string(n) + ")");
  b.subtitle = top.optString("subtitle");
  if (b.subtitle)
    needLabel(replacedAll(replacedAll(*b.subtitle, "{route}", "Route"), " \u00b7 ", " - "), "subtitle");
}

void readPicture(JSONFields& top, ChartBook& b) {
  b.picture = top.optString("picture");
  if (b.picture && !std::ranges::count(ChartBook::pictures, *b.picture))
    fail("picture", "is chart.png or chart.jpg, beside chart.json");
  b.painted = top.boolean("painted", false);
  if (!b.picture && !b.painted)
    fail("picture",
         "a chart has a picture (chart.png or chart.jpg), or is painted (\"painted\": true), or both");
}

void readTones(JSONFields& top, ChartBook& b) {
  b.tone = b.card = tone(top, {});
  if (const JSONValue* v = top.find("card")) {
    JSONFields f(*v, "card");
    b.card = tone(f, b.tone);
    refuseUnknownKeys(f, "isn't a field of card (brightness, saturation, shade)");
  }
}

void readLabels(JSONFields& top, ChartBook& b) {
  const JSONValue* v = top.find("labels");
  if (!v) return;
  JSONFields f(*v, "labels");
  b.regions = ThemeFields::colour(f, "regions");
  b.villages = ThemeFields::colour(f, "villages");
  b.hide = f.strings("hide");
  if (b.hide.size() > 256) fail(f.at("hide"), "at most 256 names");
  for (const auto& name : b.hide)
    if (auto problem = MapText::problem(name, MapText::Kind::label))
      fail(f.at("hide"), quotedName(name) + ": " + *problem);
  refuseUnknownKeys(f, "isn't a field of labels (regions, villages, hide)");
}

void readSquares(JSONFields& top, ChartBook& b) {
  if (!top.find("squares")) return;
  b.squares = top.strings("squares");
  for (const auto& name : *b.squares)
    if (!book::isName(name)) fail("squares", quotedName(name) + " isn't a kind of village's name");
  if (b.squares->size() > 64) fail("squares", "at most 64 kinds");
}

std::map<std::string, std::string> turning(JSONFields& f) {
  std::map<std::string, std::string> out;
  const JSONValue* v = f.find("turning");
  if (!v) return out;
  const JSONObject* parts = v->asObject();
  if (!parts) fail(f.at("turning"), "expected an object: a mark for each turning part, by name");
  book::eachEntry(*parts, f.at("turning"),
                  [&](const std::string& part, const JSONValue& value, const std::string& path) {
                    std::string mark = JSONValue::string(value, path);
                    if (!isPartName(part)) fail(f.at("turning"), quotedName(part) + " isn't a part's name");
                    if (!ChartBook::isMark(mark)) fail(path, quotedName(mark) + " isn't a mark");
                    out.emplace(part, std::move(mark));
                  });
  return out;
}

ChartBook::Landmark landmark(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  ChartBook::Landmark l;
  l.name = f.optString("name");
  if (l.name) needLabel(*l.name, f.at("name"));
  l.color = ThemeFields::colour(f, "color").value_or(l.color);
  l.badge = f.strings("badge");
  if (l.badge.size() > 4) fail(f.at("badge"), "1\u20134 symbols' names, the first the system has");
  for (const auto& name : l.badge)
    if (!ChartBook::isSymbol(name))
      fail(f.at("badge"),
           quotedName(name) +
               " isn't a symbol's name (a\u2013z, 0\u20139 and dots, as SF Symbols names them)");
  l.mark = f.optString("mark").value_or(l.mark);
  if (!ChartBook::isMark(l.mark)) fail(f.at("mark"), quotedName(l.mark) + " isn't a mark: " + marksList());
  l.rope = f.optString("rope");
  if (l.rope && !book::isName(*l.rope))
    fail(f.at("rope"), quotedName(*l.rope) + " isn't a path's name (a\u2013z, 0\u20139, - and _)");
  l.turning = turning(f);
  refuseUnknownKeys(f, "isn't a field of a landmark (name, color, badge, mark, rope, turning)");
  return l;
}

void readLandmarks(JSONFields& top, ChartBook& b) {
  const JSONObject* kinds =
      book::keyed(top, "landmarks", "expected an object of landmarks by kind", {0, 256, "at most 256 kinds"});
  if (!kinds) return;
  book::eachEntry(*kinds, "landmarks",
                  [&](const std::string& kind, const JSONValue& value, const std::string& path) {
                    if (!book::isName(kind))
                      fail(path, quotedName(kind) + " isn't a landmark's kind (a\u2013z, 0\u20139, - and _)");
                    b.landmarks.emplace(kind, landmark(value, path));
                  });
}

}  // namespace

ChartBook ChartBook::read(ByteView data) {
  constexpr std::string_view unknown =
      "isn't a field of chart.json (title, subtitle, picture, painted, brightness, saturation, shade, card, "
      "labels, squares, landmarks)";
  return file.read<ChartBook>(data, unknown, [](JSONFields& top, ChartBook& b) {
    readTitles(top, b);
    readPicture(top, b);
    readTones(top, b);
    readLabels(top, b);
    readSquares(top, b);
    readLandmarks(top, b);
  });
}

std::optional<std::string> ChartBook::subtitleFor(std::string_view route) const {
  if (!subtitle) return std::nullopt;
  return replacedAll(*subtitle, "{route}", unicode::upperCased(route));
}

bool ChartBook::isSymbol(std::string_view text) {
  return !text.empty() && text.size() <= 64 && text.front() != '.' &&
         std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.'; });
}

bool ChartBook::isMark(std::string_view text) {
  return std::ranges::binary_search(marks, text);
}

}  // namespace tavik
