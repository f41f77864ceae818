#include "TavikCore/Books/CityKit.h"

#include <algorithm>
#include <cctype>

#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/ModelMaterials.h"
#include "TavikCore/Models/SRGB.h"

namespace tavik {

const BookFile CityKit::file{"city-kit.json", 1'048'576, {8, 50'000, 256}, "1 MB"};

namespace {

using book::fail;

constexpr std::string_view modelMessage = "a model is its name, or \"library:name\"";

// 1 to 64 bytes of ASCII letters of either case, digits, "." and "-".
bool isKitName(std::string_view text) {
  return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}

bool isHexColour(std::string_view text) {
  return text.size() == 7 && text[0] == '#' && std::all_of(text.begin() + 1, text.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c));
         });
}

// Visits the entries of the named object, each name checked by the kit's
// name rule first; absent gives nothing.
template <class Visit>
void eachNamed(JSONFields& top, std::string_view key, std::string_view notObject, Visit&& visit) {
  const JSONObject* object = book::keyed(top, key, notObject, {});
  if (!object) return;
  book::eachEntry(*object, top.at(key),
                  [&](const std::string& name, const JSONValue& value, const std::string& path) {
                    if (!isKitName(name)) fail(path, "a name is 1\u201364 letters, digits, dots and hyphens");
                    visit(name, value, path);
                  });
}

std::optional<Vec3f> optColour(JSONFields& f, std::string_view key) {
  const auto text = f.optString(key);
  if (!text) return std::nullopt;
  return book::colour(*text, f.at(key));
}

CityKit::Style style(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  CityKit::Style s;
  s.name = f.string("name");
  s.colors = f.list("colors", [](const JSONValue& v, const std::string& p) {
    return book::colour(JSONValue::string(v, p), p);
  });
  s.windows = f.boolean("windows", true);
  s.roof = optColour(f, "roof");
  s.slate = optColour(f, "slate");
  s.parades = f.boolean("parades", false);
  s.period = f.boolean("period", false);
  if (s.colors.empty() || s.colors.size() > 16) fail(f.at("colors"), "1\u201316 colours");
  refuseUnknownKeys(f, "isn't a field of a style (name, colors, windows, roof, slate, parades, period)");
  return s;
}

void readMeasures(JSONFields& top, CityKit& k) {
  eachNamed(top, "colours", "expected { \"name\": \"#rrggbb\" }",
            [&](const std::string& name, const JSONValue& v, const std::string& path) {
              k.colours.emplace(name, book::colour(JSONValue::string(v, path), path));
            });
  eachNamed(top, "numbers", "expected { \"name\": number }",
            [&](const std::string& name, const JSONValue& v, const std::string& path) {
              const double n = JSONValue::number(v, path);
              if (!book::inRange(n, -10'000, 10'000)) fail(path, "a number within \u00b110,000");
              k.numbers.emplace(name, static_cast<float>(n));
            });
}

template <std::size_t N>
void needNumbers(const CityKit& k, bool (*builds)(const CityKit::Style&),
                 const std::array<std::string_view, N>& names, std::string_view what) {
  if (std::ranges::none_of(k.styles, builds)) return;
  for (std::string_view name : names)
    if (!k.numbers.contains(name))
      fail("numbers",
           "a kit with " + std::string(what) + " gives their measures: " + std::string(name) + " is missing");
}

void readModels(JSONFields& top, std::string_view key,
                std::map<std::string, std::string, std::less<>>& into) {
  eachNamed(top, key, "expected { \"name\": \"model\" }",
            [&](const std::string& name, const JSONValue& v, const std::string& path) {
              std::string reference = JSONValue::string(v, path);
              if (!MapProps::validRef(reference)) fail(path, std::string(modelMessage));
              into.emplace(name, std::move(reference));
            });
}

CityKit::Tree tree(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  CityKit::Tree t;
  t.model = f.string("model");
  if (!book::isName(t.model)) fail(f.at("model"), "one of the base's trees, by name");
  if (const JSONValue* v = f.find("tint")) {
    const auto tint = JSONValue::list(
        *v, f.at("tint"), [](const JSONValue& x, const std::string& p) { return JSONValue::number(x, p); });
    if (tint.size() != 3 || !std::ranges::all_of(tint, [](double x) { return book::inRange(x, 0, 4); }))
      fail(f.at("tint"), "three numbers, 0\u20134");
    std::ranges::transform(tint, t.tint.begin(), [](double x) { return static_cast<float>(x); });
  }
  refuseUnknownKeys(f, "isn't a field of a tree (model, tint)");
  return t;
}

CityKit::Bridge bridge(const JSONValue& value, const std::string& path) {
  JSONFields f(value, path);
  CityKit::Bridge b{f.string("name"), static_cast<float>(f.number("half"))};
  if (!book::charactersWithin(b.name, 1, 64) || !book::inRange(b.half, 0, 100))
    fail(path, "a name, and a half width of 0\u2013100 m");
  refuseUnknownKeys(f, "isn't a field of a bridge (name, half)");
  return b;
}

CityKit::Palette palette(const JSONValue& value, const std::string& path) {
  auto entries = JSONValue::list(value, path, [](const JSONValue& v, const std::string& p) {
    return JSONValue::list(v, p,
                           [](const JSONValue& x, const std::string& q) { return JSONValue::string(x, q); });
  });
  const auto shortText = [](const std::string& s) { return !s.empty() && s.size() <= 64; };
  const auto fits = [&](const std::vector<std::string>& e) {
    return !e.empty() && e.size() <= 8 && std::ranges::all_of(e, shortText);
  };
  if (entries.size() > 256 || !std::ranges::all_of(entries, fits))
    fail(path, "up to 256 entries of 1\u20138 short strings");
  for (const auto& entry : entries)
    for (const auto& text : entry)
      if (text.starts_with('#') && !isHexColour(text)) fail(path, text + " isn't a colour");
  return entries;
}

void readKit(JSONFields& top, CityKit& k) {
  k.styles = book::countedList(top, "styles", {1, 64, "1\u201364 styles"}, style, true);
  readMeasures(top, k);
  needNumbers(
      k, [](const CityKit::Style& s) { return s.parades; }, CityKit::paradeNumbers, "parades");
  needNumbers(
      k, [](const CityKit::Style& s) { return s.period; }, CityKit::periodNumbers, "period blocks");
  readModels(top, "parts", k.parts);
  readModels(top, "traffic", k.traffic);
  k.trees = top.optList("trees", tree);
  k.bridges = top.optList("bridges", bridge);
  eachNamed(top, "palettes", "expected { \"name\": [[\"#rrggbb\", \u2026], \u2026] }",
            [&](const std::string& name, const JSONValue& v, const std::string& path) {
              k.palettes.emplace(name, palette(v, path));
            });
}

}  // namespace

CityKit CityKit::read(ByteView data) {
  return file.read<CityKit>(
      data,
      "isn't a field of city-kit.json (styles, colours, numbers, parts, trees, traffic, bridges, palettes)",
      readKit);
}

Vec3f CityKit::c(std::string_view name) const {
  if (auto found = colours.find(name); found != colours.end()) return found->second;
  return SRGB::linear(0x808080u, 1.0f);
}

float CityKit::n(std::string_view name, float fallback) const {
  auto found = numbers.find(name);
  return found == numbers.end() ? fallback : found->second;
}

std::optional<CityKit::Style> CityKit::style(std::int64_t index) const {
  if (styles.empty()) return std::nullopt;
  return styles[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, std::ssize(styles) - 1))];
}

CityKit::Checked CityKit::check(ByteView data, const Names& models) {
  auto checked = file.check([&] { return read(data); });
  if (!checked.book) return checked;
  const auto look = [&](std::string_view key, const auto& entries, bool plantsAllowed) {
    for (const auto& [name, reference] : entries) {
      if (reference.find(':') != std::string::npos || models.contains(reference)) continue;
      if (plantsAllowed && std::ranges::count(plantParts, name)) continue;
      checked.issues.push_back(
          MapIssue::error("city-kit.json " + std::string(key) + "." + name,
                          quotedName(reference) + " isn't in models/ (or a library's, \"library:name\")"));
    }
  };
  look("parts", checked.book->parts, true);
  look("traffic", checked.book->traffic, false);
  return checked;
}

}  // namespace tavik
