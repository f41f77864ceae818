#include "TavikCore/Model/MapRouteDesign.h"

#include "TavikCore/Courses/CourseRequest.h"
#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

namespace {

std::vector<Point2> unitPoints(const MapFile::Box& box, const std::vector<Point2>& points) {
  std::vector<Point2> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back(box.unit(p));
  return out;
}

std::vector<Leg> designLegs(const std::vector<MapFile::Leg>& legs) {
  std::vector<Leg> out;
  for (const auto& leg : legs)
    if (auto made = MapRouteDesign::leg(leg)) out.push_back(std::move(*made));
  return out;
}

bool inSight(Point2 unit) {
  return unit.x > -0.03 && unit.x < 1.03 && unit.y > -0.03 && unit.y < 1.03;
}

void carryRoute(const MapFile::Route& route, const MapFile::Box& box, RouteDesign& design) {
  design.index = route.index.value_or(0);
  design.name = route.name;
  design.blurb = route.blurb;
  for (const auto& name : route.scenery)
    if (auto biome = biomeNamed(name)) design.lockedTo.push_back(*biome);
  for (const auto& name : route.suits)
    if (auto type = fromRawValue<CourseType>(name)) design.suits.push_back(*type);
  design.points = unitPoints(box, route.points);
  for (const auto& fork : route.forks)
    design.splits.push_back(
        {fork.start, fork.end, unitPoints(box, fork.points), designLegs(fork.legs), fork.name, fork.nodes});
  design.startAt = route.startAt;
  design.legs = designLegs(route.legs);
  for (const auto& zone : route.wind) design.wind.push_back({zone.start, zone.end, zone.speed, zone.from});
  for (const auto& street : route.streets) design.streets.push_back({street.start, street.name});
  design.nodes = route.nodes;
  design.startHeight = route.startHeight;
  design.racing = route.racing;
  design.labels = route.labels;
  design.routeTimes = route.time;
  design.routeWeather = route.weather;
}

void carryWorld(const MapFile::World& world, const MapFile::Box& box, RouteDesign& design) {
  if (!world.rivers.empty()) {
    design.river = unitPoints(box, world.rivers.front().points);
    design.riverWidth = world.rivers.front().width;
  }
  for (const auto& landmark : world.landmarks)
    if (auto at = box.unit(landmark.at); inSight(at))
      design.landmarks.push_back({landmark.kind, at, landmark.yaw});
  if (world.geo) design.geoOrigin = world.geo->origin;
  for (const auto& region : world.regions)
    design.regions.push_back(
        {region.name, biomeNamed(region.biome).value_or(Biome::village), region.centre, region.radius});
  design.followRegions = world.followRegions;
  design.tightestBend = world.tightestBend;
}

}  // namespace

std::optional<Leg> MapRouteDesign::leg(const MapFile::Leg& leg) {
  if (leg.kind != "road" && leg.kind != "sprint") return std::nullopt;
  return Leg{leg.length, leg.grade, leg.name, leg.kind == "sprint" ? Leg::Kind::sprint : Leg::Kind::road};
}

std::optional<std::string> MapRouteDesign::dataFile(const MapFile& file, const MapFile::Route& route) {
  std::vector<const MapFile::Lump*> cities;
  for (const auto& lump : file.world.lumps)
    if (lump.kind == "city") cities.push_back(&lump);
  const MapFile::Lump* chosen = nullptr;
  if (route.city)
    for (const auto* lump : cities)
      if (lump->name == *route.city) {
        chosen = lump;
        break;
      }
  if (!chosen && cities.size() == 1) chosen = cities.front();
  if (!chosen) return file.world.network ? std::optional(file.id) : std::nullopt;
  const std::string& name = chosen->name;
  if (name.size() >= 5 && name.ends_with(".json")) return name.substr(0, name.size() - 5);
  return name;
}

RouteDesign MapRouteDesign::of(const MapFile& file, const MapFile::Route& route,
                               const std::optional<std::string>& id) {
  const MapFile::Box& box = route.unitBox(file.world);
  RouteDesign design;
  design.id = id.value_or(route.id);
  design.isLoop = true;
  carryRoute(route, box, design);
  carryWorld(file.world, box, design);
  design.metresPerUnit = box.size;
  design.dataFile = dataFile(file, route);
  if (design.dataFile) {
    design.dataLo = box.origin;
    design.dataSize = box.size;
  }
  design.oneRoadBothWays = file.world.oneRoadBothWays.value_or(design.dataFile.has_value());
  return design;
}

}  // namespace tavik
