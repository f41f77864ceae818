// The made map's identity and its small texts: the title from the typed
// name, the identifier, the author, today's date, the summary line, the
// heights choice's raw names and a region's JSON.
#include <cstdio>
#include <ctime>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Community/NameRules.h"
#include "TavikFoundation/Text/TextFold.h"
#include "Tavik_Zaza/Maker/LabelText.h"
#include "Tavik_Zaza/Maker/MakerText.h"
#include "Tavik_Zaza/Maker/MapMaker.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"
#include "Tavik_Zaza/Maker/RoadNames.h"

namespace tavik {

namespace {

constexpr std::size_t idMost = 40;

std::string counted(std::size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

std::string_view MapMaker::rawValue(HeightSource source) {
  return source == HeightSource::terrain ? "terrain" : "gpx";
}

std::optional<MapMaker::HeightSource> MapMaker::heightSource(std::string_view raw) {
  for (HeightSource s : allHeightSources)
    if (rawValue(s) == raw) return s;
  return std::nullopt;
}

JSONValue MapMaker::Region::json() const {
  JSONObject o{{"name", JSONValue::string(name)},
               {"biome", JSONValue::string(biome)},
               {"centre", JSONValue::pt(tidy(centre))},
               {"radius", JSONValue::num(rounded(radius, 0))}};
  if (flavour) o.set("flavour", JSONValue::string(*flavour));
  return JSONValue::object(std::move(o));
}

std::string MapMaker::title(std::string_view name) {
  std::string joined = NameRules::tidy(name);
  auto problem = MapText::problem(joined, MapText::Kind::title);
  if (!problem) return joined;
  if (auto cleaned = RoadNames::clean(joined)) {
    std::size_t length = labeltext::length(*cleaned);
    if (length >= 2 && length <= 40 && !MapText::problem(*cleaned, MapText::Kind::title)) return *cleaned;
  }
  throw MapMakerError("The name \u201C" + joined + "\u201D won't do: " + *problem + ".");
}

std::string MapMaker::slug(std::string_view title) {
  std::string dashed;
  for (char32_t c : TextFold::fold(title, false)) {
    bool keep = (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
    dashed += keep ? static_cast<char>(c) : '-';
  }
  std::string joined;
  for (char c : dashed) {
    if (c == '-' && (joined.empty() || joined.back() == '-')) continue;
    joined += c;
  }
  if (joined.size() > idMost) joined.resize(idMost);
  while (!joined.empty() && joined.back() == '-') joined.pop_back();
  return MapText::isIdentifier(joined) ? joined : "gpx-map";
}

std::optional<std::string> MapMaker::authorProblem(std::string_view author) {
  auto problem = NameRules::check(author);
  if (!problem) return std::nullopt;
  switch (*problem) {
    case NameRules::Problem::reserved:
      return "that name is kept for Tavik's own maps";
    case NameRules::Problem::offensive:
      // The rider-name filter also catches pieces of words; a map's author
      // is judged by whole words, as the map's other texts are.
      if (!MapText::isOffensive(NameRules::tidy(author), true)) return std::nullopt;
      return NameRules::message(*problem);
    default:
      return NameRules::message(*problem);
  }
}

std::string MapMaker::today() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  return text;
}

std::string MapMaker::summary(double lapLength, double climbing, std::size_t climbs, std::size_t sprints) {
  std::string out =
      makertext::fixed(lapLength / 1000, 1) + " km lap, " + makertext::fixed(climbing, 0) + " m up";
  if (climbs > 0) out += ", " + counted(climbs, "climb");
  if (sprints > 0) out += ", " + counted(sprints, "sprint");
  return out;
}

}  // namespace tavik
