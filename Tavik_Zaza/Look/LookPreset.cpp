#include "Tavik_Zaza/Look/LookPreset.h"

#include <functional>
#include <set>

namespace tavik {
namespace {

using Members = std::initializer_list<std::pair<std::string, JSONValue>>;

JSONValue text(const char* s) {
  return JSONValue::string(s);
}
JSONValue num(double n) {
  return JSONValue::number(n);
}
JSONValue obj(Members members) {
  return JSONValue::object(members);
}

JSONValue mood(const char* time, const char* weather, const char* music, Members more = {}) {
  JSONObject theme{{"time", text(time)}, {"weather", text(weather)}, {"music", text(music)}};
  for (const auto& [key, value] : more) theme.set(key, value);
  return JSONValue::object(std::move(theme));
}

std::vector<LookPreset> table() {
  return {
      {"riders-choice",
       "Rider's choice",
       "sparkles",
       "The rider picks the time of day and the weather.",
       mood("any", "any", "driving"),
       {0x3F7FD0, 0xBFDDF2, 0x6E9A4E}},
      {"sunny-day",
       "Sunny day",
       "sun.max",
       "Midday sun and a clear blue sky.",
       mood("day", "clear", "bright"),
       {0x2F72D8, 0xCDE7F7, 0x6FA24C}},
      {"sunrise",
       "Sunrise",
       "sunrise",
       "Low, cool morning light.",
       mood("sunrise", "clear", "bright"),
       {0x5A7FC0, 0xF6C9A0, 0x5E8048}},
      {"golden-hour",
       "Golden hour",
       "sun.horizon",
       "A warm evening sun, low in the west.",
       mood("sunset", "clear", "driving",
            {{"sun", obj({{"color", text("#ffb468")},
                          {"strength", num(1.15)},
                          {"height", num(9)},
                          {"from", num(250)}})}}),
       {0x6A5A9A, 0xFFB468, 0x7A7A3E}},
      {"misty-morning",
       "Misty morning",
       "cloud.fog",
       "Early light through a soft fog.",
       mood("sunrise", "clear", "spacey",
            {{"fog", obj({{"color", text("#c8d0d6")}, {"near", num(30)}, {"far", num(900)}})}}),
       {0x9AA8B4, 0xD6DCE0, 0x7D8F72}},
      {"rain",
       "Rain",
       "cloud.rain",
       "A grey, wet day.",
       mood("day", "rain", "driving"),
       {0x55606C, 0x9AA4AC, 0x4E6A44}},
      {"night",
       "Night",
       "moon.stars",
       "Moonlight, stars and the street lamps on.",
       mood("night", "clear", "dark"),
       {0x0A1024, 0x24345A, 0x1E2A22}},
      {"neon-night",
       "Neon night",
       "light.beacon.max",
       "A violet night with glowing road lines.",
       mood("night", "clear", "spacey",
            {{"sky", obj({{"zenith", text("#0e0628")}, {"horizon", text("#8c3b86")}})},
             {"fog", obj({{"color", text("#3a1653")}, {"near", num(200)}, {"far", num(2500)}})},
             {"road", obj({{"lines", text("#22e4ff")}, {"edge", text("#ff2e9a")}})}}),
       {0x0E0628, 0x8C3B86, 0x211046}},
      {"red-planet",
       "Red planet",
       "globe.americas",
       "A dusty orange sky over rust-red ground.",
       mood("day", "clear", "spacey",
            {{"sky", obj({{"zenith", text("#6b3a2a")}, {"horizon", text("#d9a07a")}})},
             {"fog", obj({{"color", text("#c98a60")}, {"near", num(150)}, {"far", num(3000)}})},
             {"ground", obj({{"color", text("#b0623a")}})}}),
       {0x6B3A2A, 0xD9A07A, 0xB0623A}},
      {"hell",
       "Hell",
       "flame",
       "A blood-red night over glowing lava.",
       mood("night", "clear", "dark",
            {{"sky", obj({{"zenith", text("#140404")},
                          {"horizon", text("#7a1a08")},
                          {"stars", JSONValue::boolean(false)}})},
             {"sun", obj({{"color", text("#ff8040")},
                          {"strength", num(0.6)},
                          {"height", num(12)},
                          {"from", num(220)}})},
             {"ambient", obj({{"color", text("#401812")}, {"strength", num(0.5)}})},
             {"fog", obj({{"color", text("#2a0806")}, {"near", num(120)}, {"far", num(900)}})},
             {"ground", obj({{"color", text("#3b2a22")}})},
             {"water", obj({{"color", text("#ff5a00")}, {"glow", num(1.5)}, {"flow", num(0.3)}})}}),
       {0x140404, 0x7A1A08, 0x3B2A22}},
      {"pixel-retro",
       "Pixel retro",
       "square.grid.3x3",
       "Hard-edged pixel textures, the 90s look, on a sunny day.",
       mood("day", "clear", "bright", {{"pixelArt", JSONValue::boolean(true)}}),
       {0x3C78E0, 0xA8D8F8, 0x58A040}},
  };
}

// The object reduced to the named members; nothing when it isn't an object or nothing is left.
std::optional<JSONValue> keeping(const JSONValue* value, const std::set<std::string_view>& names) {
  if (!value || !value->asObject()) return std::nullopt;
  std::vector<JSONObject::Member> kept;
  for (const auto& m : value->asObject()->members())
    if (names.contains(m.key)) kept.push_back(m);
  if (kept.empty()) return std::nullopt;
  return JSONValue::object(JSONObject(std::move(kept)));
}

}  // namespace

std::size_t LookPreset::hash() const {
  std::size_t h = 0;
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  for (const auto* s : {&id, &name, &symbol, &summary}) mix(std::hash<std::string>{}(*s));
  mix(theme.hash());
  for (auto c : swatch) mix(c);
  return h;
}

const std::vector<LookPreset>& LookPreset::all() {
  static const std::vector<LookPreset> presets = table();
  return presets;
}

std::optional<LookPreset> LookPreset::named(std::string_view id) {
  for (const auto& preset : all())
    if (preset.id == id) return preset;
  return std::nullopt;
}

JSONValue LookPreset::applied(const std::optional<JSONValue>& base) const {
  static const std::set<std::string_view> cleared = {"time", "weather", "sun",   "ambient",
                                                     "fog",  "water",   "music", "pixelArt"};
  static const std::vector<std::pair<std::string, std::set<std::string_view>>> reduced = {
      {"sky", {"texture", "height"}},
      {"ground", {"texture", "tile", "blocks"}},
      {"road", {"texture", "tile"}}};

  std::vector<JSONObject::Member> members;
  if (base && base->asObject())
    for (const auto& m : base->asObject()->members())
      if (!cleared.contains(m.key)) members.push_back(m);
  JSONObject out(std::move(members));
  for (const auto& [key, names] : reduced) {
    auto kept = keeping(out.find(key), names);
    std::vector<JSONObject::Member> rest;
    for (const auto& m : out.members())
      if (m.key != key) rest.push_back(m);
    out = JSONObject(std::move(rest));
    if (kept) out.set(key, std::move(*kept));
  }
  for (const auto& [key, value] : theme.asObject()->members()) {
    const JSONValue* current = out.find(key);
    if (current && current->asObject() && value.asObject()) {
      JSONObject merged = *current->asObject();
      for (const auto& inner : value.asObject()->members()) merged.set(inner.key, inner.value);
      out.set(key, JSONValue::object(std::move(merged)));
    } else {
      out.set(key, value);
    }
  }
  return JSONValue::object(std::move(out));
}

}  // namespace tavik
