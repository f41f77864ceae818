#include "Tavik_Zaza/Maker/MapMakerFiles.h"

#include <algorithm>

#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Community/MapText.h"
#include "TavikCore/Community/NameRules.h"
#include "TavikCore/Container/MapLimits.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/MapWadLimits.h"
#include "Tavik_Zaza/Maker/LabelText.h"
#include "Tavik_Zaza/Maker/MakerText.h"
#include "Tavik_Zaza/Maker/MapMakerError.h"

namespace tavik {

namespace {

constexpr const char* osmCredit = "Map data \u00A9 OpenStreetMap contributors (ODbL).";
constexpr const char* terrainCredit =
    "Heights: Terrain Tiles (Mapzen, AWS Open Data; SRTM, GMTED2010, ETOPO1).";
constexpr std::size_t shortOSMCredit = 59;

std::string counted(std::size_t n, const char* word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

std::string joined(const std::vector<std::string>& lines, const std::string& between) {
  std::string out;
  for (const auto& line : lines) out += (out.empty() ? "" : between) + line;
  return out;
}

JSONValue tidyPoints(const std::vector<Point2>& points) {
  std::vector<Point2> tidied;
  tidied.reserve(points.size());
  for (Point2 p : points) tidied.push_back(MapMaker::tidy(p));
  return JSONValue::pts(tidied);
}

Bytes pretty(const JSONValue& v) {
  return v.prettyData();
}

}  // namespace

MapMakerFiles::Identity MapMakerFiles::identity(const MapMaker::Options& options) {
  Identity out;
  out.title = MapMaker::title(options.name);
  out.id = options.id.value_or(MapMaker::slug(out.title));
  if (!MapText::isIdentifier(out.id))
    throw MapMakerError("\u201C" + out.id +
                        "\u201D can't be a map's id: 2\u201340 of a\u2013z, 0\u20139 and hyphens.");
  out.author = MapMaker::authorProblem(options.author) ? "Map Maker" : NameRules::tidy(options.author);
  return out;
}

JSONValue MapMakerFiles::legJSON(const ProfileFitter::Leg& leg) {
  JSONObject o{{"length", JSONValue::num(leg.length)}, {"grade", JSONValue::num(leg.grade)}};
  if (leg.name) o.set("name", JSONValue::string(*leg.name));
  if (leg.sprint) o.set("kind", JSONValue::string("sprint"));
  return JSONValue::object(std::move(o));
}

JSONValue MapMakerFiles::routeJSON(const Identity& identity, const std::vector<Point2>& controlPoints,
                                   std::vector<JSONValue> legs, double startHeight,
                                   const std::vector<RoadNames::Street>& streets) {
  JSONObject o{{"id", JSONValue::string(identity.id.substr(0, 40))},
               {"name", JSONValue::string(identity.title)},
               {"points", tidyPoints(controlPoints)},
               {"legs", JSONValue::array(std::move(legs))}};
  if (startHeight != 0) o.set("startHeight", JSONValue::num(MapMaker::rounded(startHeight, 1)));
  if (!streets.empty() && streets.size() <= mostStreets) {
    JSONArray list;
    for (const auto& s : streets)
      list.push_back(JSONValue::object(
          {{"start", JSONValue::num(MapMaker::rounded(s.start, 4))}, {"name", JSONValue::string(s.name)}}));
    o.set("streets", JSONValue::array(std::move(list)));
  }
  return JSONValue::object(std::move(o));
}

JSONValue MapMakerFiles::mapJSON(const Identity& identity, const MapMaker::Options& options, JSONValue world,
                                 JSONValue route, const std::string& blurb, const std::string& license,
                                 const std::optional<std::string>& credits) {
  JSONObject o{{"format", JSONValue::num(2)},
               {"id", JSONValue::string(identity.id)},
               {"name", JSONValue::string(identity.title)},
               {"version", JSONValue::num(1)},
               {"created", JSONValue::string(options.created.value_or(MapMaker::today()))},
               {"author", JSONValue::object({{"name", JSONValue::string(identity.author)}})},
               {"license", JSONValue::string(license)},
               {"world", std::move(world)},
               {"routes", JSONValue::array({std::move(route)})}};
  if (!blurb.empty()) o.set("blurb", JSONValue::string(blurb));
  if (credits && !credits->empty()) o.set("credits", JSONValue::string(*credits));
  return JSONValue::object(std::move(o));
}

JSONValue MapMakerFiles::worldJSON(const Made& made) {
  JSONObject world{{"box", JSONValue::object({{"origin", JSONValue::pt(made.box.origin)},
                                              {"size", JSONValue::num(made.box.size)}})},
                   {"geo", JSONValue::object({{"origin", JSONValue::pt({made.geo.lat, made.geo.lon})}})},
                   {"tightestBend", JSONValue::num(made.tightestBend)}};
  if (made.oneRoadBothWays) world.set("oneRoadBothWays", JSONValue::boolean(true));
  JSONObject terrain;
  if (made.grid)
    terrain.set("base", JSONValue::object({{"origin", JSONValue::pt(made.grid->origin)},
                                           {"cell", JSONValue::num(made.grid->cell)},
                                           {"low", JSONValue::num(made.grid->low)},
                                           {"high", JSONValue::num(made.grid->high)}}));
  if (made.scenery && !made.scenery->lakes.empty())
    terrain.set("lakes", JSONValue::array(made.scenery->lakes));
  if (made.scenery && !made.scenery->coasts.empty()) {
    JSONArray coasts;
    for (const auto& coast : made.scenery->coasts) coasts.push_back(tidyPoints(coast));
    terrain.set("coasts", JSONValue::array(std::move(coasts)));
  }
  if (!terrain.empty()) world.set("terrain", JSONValue::object(std::move(terrain)));
  JSONArray regions;
  for (const auto& r : made.regions) regions.push_back(r.json());
  world.set("regions", JSONValue::array(std::move(regions)));
  if (made.followRegions) world.set("followRegions", JSONValue::boolean(true));
  if (!made.rivers.empty()) world.set("rivers", JSONValue::array(made.rivers));
  if (made.scenery && !made.scenery->villages.empty())
    world.set("villages", JSONValue::array(made.scenery->villages));
  return JSONValue::object(std::move(world));
}

double MapMakerFiles::climbing(const std::vector<ProfileFitter::Leg>& legs) {
  auto h = ProfileFitter::heights(legs).h;
  double up = 0;
  for (std::size_t i = 1; i < h.size(); ++i) up += std::max(0.0, h[i] - h[i - 1]);
  return up;
}

std::size_t MapMakerFiles::sprints(const std::vector<ProfileFitter::Leg>& legs) {
  return static_cast<std::size_t>(
      std::count_if(legs.begin(), legs.end(), [](const auto& l) { return l.sprint; }));
}

bool MapMakerFiles::usesOSM(const Made& made) {
  return made.scenery.has_value() || made.namesRead || made.options.wayBack == WayBack::byRoads;
}

std::optional<std::string> MapMakerFiles::blurb(double lapLength, bool outAndBack, double climbing,
                                                std::size_t climbs, std::size_t sprints) {
  std::string text = "A " + makertext::fixed(lapLength / 1000, 1) + " km " +
                     (outAndBack ? "out-and-back ride" : "loop") + " with " + makertext::fixed(climbing, 0) +
                     " m of climbing";
  std::vector<std::string> parts;
  if (climbs > 0) parts.push_back(counted(climbs, "timed climb"));
  if (sprints > 0) parts.push_back(counted(sprints, "sprint"));
  if (!parts.empty()) text += ", " + joined(parts, " and ");
  text += ". Made from a GPX track with Tavik Zaza.";
  if (MapText::problem(text, MapText::Kind::blurb)) return std::nullopt;
  return text;
}

std::optional<std::string> MapMakerFiles::credits(bool osm, bool terrain,
                                                  const std::optional<std::string>& scenery) {
  std::vector<std::string> lines;
  if (osm) lines.push_back(osmCredit);
  if (terrain) lines.push_back(terrainCredit);
  if (scenery && !scenery->empty() && std::find(lines.begin(), lines.end(), *scenery) == lines.end()) {
    bool shortOSM = scenery->find("OpenStreetMap contributors") != std::string::npos &&
                    labeltext::length(*scenery) <= shortOSMCredit;
    if (!shortOSM) lines.push_back(*scenery);
  }
  std::string text = joined(lines, " ");
  while (lines.size() >= 2 &&
         (labeltext::length(text) > mostCreditText || MapText::problem(text, MapText::Kind::credits))) {
    lines.pop_back();
    text = joined(lines, " ");
  }
  if (text.empty()) return std::nullopt;
  return text;
}

std::string MapMakerFiles::roadGapNote(double gap, const std::string& where) {
  return "To keep every slope under 12%, the road stands up to " + makertext::fixed(gap, 0) +
         " m off the real ground in places (" + where +
         "); the ground beside it banks up or down to meet it.";
}

MapMaker::Result MapMakerFiles::finish(const Made& made) {
  MapMaker::Result result;
  if (made.scenery) result.files = made.scenery->files;
  if (made.grid)
    result.files[HeightGrid::fileName] =
        HeightGrid::encodePNG(made.grid->width, made.grid->height, made.grid->samples);
  const double L = made.lapLength;
  const double C = climbing(made.legs);
  const std::size_t sprintCount = sprints(made.legs);
  const bool osm = usesOSM(made);
  const std::string license = osm ? "ODbL-1.0" : "CC-BY-4.0";
  std::optional<std::string> sceneryCredit;
  if (made.scenery) sceneryCredit = made.scenery->credit;
  auto credit = credits(osm, made.options.heights == MapMaker::HeightSource::terrain, sceneryCredit);
  auto text = blurb(L, made.wayBackInForce == WayBack::sameWay, C, made.climbs, sprintCount);
  std::vector<JSONValue> legs;
  for (const auto& leg : made.legs) legs.push_back(legJSON(leg));
  JSONValue route =
      routeJSON(made.identity, made.controlPoints, std::move(legs), made.startHeight,
                made.streets.size() <= mostStreets ? made.streets : std::vector<RoadNames::Street>{});
  JSONValue map = mapJSON(made.identity, made.options, worldJSON(made), std::move(route), text.value_or(""),
                          license, credit);
  result.files[MapWad::mapEntry] = pretty(map);
  result.files["theme.json"] = pretty(made.options.theme);
  if (made.card)
    if (auto card = made.card(made)) result.files["preview.png"] = std::move(*card);

  MapWad wad{result.files};
  result.report = MapValidation::check(wad, MapLimits::standard, MapWadLimits::standard, made.maintainerKeys);
  if (!result.report.ok()) {
    std::string message = "The map didn't pass Tavik's check:";
    auto errors = result.report.errors();
    for (std::size_t i = 0; i < std::min(errorsShown, errors.size()); ++i)
      message += "\n" + errors[i].description();
    throw MapMakerError(message);
  }
  result.notes = made.notes;
  if (result.report.heights && result.report.heights->roadGap > noteRoadGap)
    result.notes.push_back(roadGapNote(result.report.heights->roadGap, result.report.heights->roadGapAt));
  result.brought = made.brought;
  result.summary = MapMaker::summary(L, C, made.climbs, sprintCount);
  result.id = made.identity.id;
  return result;
}

}  // namespace tavik
