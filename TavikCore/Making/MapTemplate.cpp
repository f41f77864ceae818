#include "TavikCore/Making/MapTemplate.h"

#include <cmath>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/MapWadError.h"
#include "TavikCore/Courses/RouteDesign.h"

namespace tavik {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double boxSize = 2000;

std::vector<Point2> ellipse() {
  std::vector<Point2> points;
  for (int i = 0; i < 12; ++i) {
    const double angle = 2 * pi * i / 12;
    points.push_back({std::round(520 * std::cos(angle)), std::round(340 * std::sin(angle))});
  }
  return points;
}

// The drawn road's length in metres, to the nearest 10 m.
double lapLength(const MapFile& file) {
  const Polyline line = RouteDesign::fromMap(file, file.routes.front()).polyline(1600);
  const double length = line.cum.empty() ? 0 : line.cum.back() * boxSize;
  return std::round(length / 10) * 10;
}

std::vector<MapFile::Leg> legs(double lap) {
  return {{600, 0, std::nullopt, "road"},   {500, 5, "The Climb", "road"},
          {200, 0, std::nullopt, "road"},   {500, -5, std::nullopt, "road"},
          {250, 0, "The Sprint", "sprint"}, {lap - 2050, 0, std::nullopt, "road"}};
}

Bytes themeJSON() {
  return JSONValue::object({{"music", JSONValue::string("driving")},
                            {"time", JSONValue::string("any")},
                            {"weather", JSONValue::string("any")}})
      .prettyData();
}

}  // namespace

std::string MapTemplate::title(const std::string& id) {
  std::string out;
  std::size_t start = 0;
  while (start <= id.size()) {
    std::size_t end = id.find('-', start);
    if (end == std::string::npos) end = id.size();
    std::string word = id.substr(start, end - start);
    if (!word.empty()) {
      if (word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
      out += (out.empty() ? "" : " ") + word;
    }
    start = end + 1;
  }
  return out;
}

MapWad MapTemplate::make(const std::string& id) {
  if (!MapText::isIdentifier(id))
    throw MapWadError("\u201C" + id + "\u201D isn't a map id: 2\u201340 of a\u2013z, 0\u20139 and hyphens");
  // A title the title rules refuse becomes "My Map" once those rules are part of this build.
  const std::string name = title(id);

  MapFile::Route route;
  route.id = "loop";
  route.name = name;
  route.points = ellipse();
  route.legs = {{1000, 0, std::nullopt, "road"}};

  MapFile file;
  file.format = 2;
  file.id = id;
  file.name = name;
  file.version = 1;
  file.author = {"Your Name", std::nullopt};
  file.world.box = {{-1000, -1000}, boxSize};
  file.routes = {route};

  file.routes.front().legs = legs(lapLength(file));
  file.blurb = "A loop through the countryside with a climb and a sprint. Make it yours: change anything.";
  file.license = "CC-BY-4.0";
  file.world.regions = {{"Countryside", "village", {0, 0}, 1500, std::nullopt}};

  MapWad wad;
  wad.files["map.json"] = file.json().prettyData();
  wad.files["theme.json"] = themeJSON();
  return wad;
}

}  // namespace tavik
