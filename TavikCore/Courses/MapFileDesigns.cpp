// The routes of a map file turned into ridden route designs.
#include <algorithm>
#include <cmath>

#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Theme/MapColour.h"

namespace tavik {

namespace {

constexpr double pi = 3.14159265358979323846;

std::vector<Point2> unitPoints(const MapFile::Box& box, const std::vector<Point2>& metres) {
  std::vector<Point2> out;
  out.reserve(metres.size());
  for (Point2 p : metres) out.push_back(box.unit(p));
  return out;
}

std::vector<Leg> designLegs(const std::vector<MapFile::Leg>& legs) {
  std::vector<Leg> out;
  for (const MapFile::Leg& leg : legs) {
    if (auto made = leg.leg()) out.push_back(std::move(*made));
  }
  return out;
}

template <class E>
std::vector<E> named(const std::vector<std::string>& names) {
  std::vector<E> out;
  for (const std::string& name : names) {
    if (auto value = fromRawValue<E>(name)) out.push_back(*value);
  }
  return out;
}

std::vector<Biome> biomes(const std::vector<std::string>& names) {
  std::vector<Biome> out;
  for (const std::string& name : names) {
    if (auto biome = biomeNamed(name)) out.push_back(*biome);
  }
  return out;
}

// The city data a route reads: the city lump it names, else the only city
// lump, else the map's own road network.
std::optional<std::string> dataFileOf(const MapFile& file, const MapFile::Route& route) {
  std::vector<const MapFile::Lump*> cities;
  for (const MapFile::Lump& lump : file.world.lumps) {
    if (lump.kind == "city") cities.push_back(&lump);
  }
  const MapFile::Lump* chosen = nullptr;
  if (route.city) {
    auto it =
        std::find_if(cities.begin(), cities.end(), [&](const auto* l) { return l->name == *route.city; });
    if (it != cities.end()) chosen = *it;
  }
  if (!chosen && cities.size() == 1) chosen = cities.front();
  if (chosen) {
    const std::string& name = chosen->name;
    constexpr std::string_view json = ".json";
    if (name.size() >= json.size() && name.ends_with(json)) return name.substr(0, name.size() - json.size());
    return name;
  }
  if (file.world.network) return file.id;
  return std::nullopt;
}

SplitDesign splitOf(const MapFile::Fork& fork, const MapFile::Box& box) {
  return {fork.start, fork.end, unitPoints(box, fork.points), designLegs(fork.legs), fork.name, fork.nodes};
}

std::vector<LandmarkSpot> landmarksInSight(const MapFile::World& world, const MapFile::Box& box) {
  std::vector<LandmarkSpot> out;
  for (const MapFile::Landmark& landmark : world.landmarks) {
    const Point2 at = box.unit(landmark.at);
    if (MapFile::inSight(at)) out.push_back({landmark.kind, at, landmark.yaw});
  }
  return out;
}

std::vector<MapRegion> regionsOf(const MapFile::World& world) {
  std::vector<MapRegion> out;
  for (const MapFile::Region& r : world.regions) {
    out.push_back({r.name, biomeNamed(r.biome).value_or(Biome::village), r.centre, r.radius});
  }
  return out;
}

// The ground of a map a user added travels with its designs.
void carryTerrain(RouteDesign& design, const MapFile::Terrain& terrain, const MapFile::Box& box) {
  for (const MapFile::Lake& lake : terrain.lakes) {
    std::optional<std::uint32_t> shore;
    if (lake.shore) shore = MapColour::parse(*lake.shore);
    design.lakes.push_back(
        {lake.name, unitPoints(box, lake.points), lake.level, lake.bank, lake.depth, shore});
  }
  for (MapFile::Hill hill : terrain.hills) {
    hill.centre = box.unit(hill.centre);
    hill.sigma = {hill.sigma.x / box.size, hill.sigma.y / box.size};
    design.hills.push_back(hill);
  }
  for (const auto& coast : terrain.coasts) design.coasts.push_back(unitPoints(box, coast));
  design.snowline = terrain.snowline;
  design.terrainBase = terrain.grid;
  design.terrainRoughness = terrain.roughness;
}

}  // namespace

Point2 MapFile::Geo::metres(double latitude, double longitude) const {
  return {std::cos(pi * origin.x / 180) * (longitude - origin.y) * 111320, (origin.x - latitude) * 110574};
}

std::optional<Point2> RouteDesign::metres(double latitude, double longitude) const {
  if (!geoOrigin) return std::nullopt;
  return MapFile::Geo{*geoOrigin}.metres(latitude, longitude);
}

MapFile::Leg MapFile::Leg::from(const ::tavik::Leg& leg) {
  return {leg.metres, leg.grade, leg.name, leg.kind == ::tavik::Leg::Kind::sprint ? "sprint" : "road"};
}

std::optional<::tavik::Leg> MapFile::Leg::leg() const {
  using Kind = ::tavik::Leg::Kind;
  std::optional<Kind> designKind;
  if (kind == "road") designKind = Kind::road;
  if (kind == "sprint") designKind = Kind::sprint;
  if (!designKind) return std::nullopt;
  return ::tavik::Leg{length, grade, name, *designKind};
}

bool MapFile::inSight(Point2 unit) {
  auto near = [](double v) { return v > -0.03 && v < 1.03; };
  return near(unit.x) && near(unit.y);
}

std::string MapFile::designID(std::string_view route, ByteView contentHash) {
  return std::string(route) + "@" + hex(contentHash.first(std::min<std::size_t>(6, contentHash.size())));
}

RouteDesign RouteDesign::fromMap(const MapFile& file, const MapFile::Route& route,
                                 const std::optional<std::string>& id) {
  const MapFile::World& world = file.world;
  const MapFile::Box& box = route.unitBox(world);
  RouteDesign d;
  d.id = id.value_or(route.id);
  d.index = route.index.value_or(0);
  d.name = route.name;
  d.blurb = route.blurb;
  d.isLoop = true;
  d.lockedTo = biomes(route.scenery);
  d.suits = named<CourseType>(route.suits);
  d.points = unitPoints(box, route.points);
  for (const MapFile::Fork& fork : route.forks) d.splits.push_back(splitOf(fork, box));
  d.startAt = route.startAt;
  d.legs = designLegs(route.legs);
  for (const MapFile::Wind& w : route.wind) d.wind.push_back({w.start, w.end, w.speed, w.from});
  d.metresPerUnit = box.size;
  if (!world.rivers.empty()) {
    d.river = unitPoints(box, world.rivers.front().points);
    d.riverWidth = world.rivers.front().width;
  }
  d.landmarks = landmarksInSight(world, box);
  d.dataFile = dataFileOf(file, route);
  if (d.dataFile) {
    d.dataLo = box.origin;
    d.dataSize = box.size;
  }
  if (world.geo) d.geoOrigin = world.geo->origin;
  for (const MapFile::Street& s : route.streets) d.streets.push_back({s.start, s.name});
  d.nodes = route.nodes;
  d.startHeight = route.startHeight;
  d.racing = route.racing;
  d.regions = regionsOf(world);
  d.followRegions = world.followRegions;
  d.tightestBend = world.tightestBend;
  d.oneRoadBothWays = world.oneRoadBothWays.value_or(d.dataFile.has_value());
  d.labels = route.labels;
  d.routeTimes = route.time;
  d.routeWeather = route.weather;
  return d;
}

std::vector<RouteDesign> MapFile::designs(const std::optional<Bytes>& contentHash) const {
  std::vector<RouteDesign> out;
  out.reserve(routes.size());
  for (const Route& route : routes) {
    std::optional<std::string> id;
    if (contentHash) id = designID(route.id, *contentHash);
    out.push_back(RouteDesign::fromMap(*this, route, id));
  }
  return out;
}

std::vector<RouteDesign> MapFile::rideDesigns(const Origin& origin, const std::optional<MapTheme>& theme,
                                              const std::vector<MapSkin>& skins,
                                              const std::vector<MapCastRider>& cast) const {
  std::vector<RouteDesign> out;
  out.reserve(routes.size());
  for (Route route : routes) {
    if (route.scenery.empty()) route.scenery = regionScenery(world, route);
    const Box& box = route.unitBox(world);
    RouteDesign design;
    if (const auto* added = std::get_if<Origin::Added>(&origin.source)) {
      design = RouteDesign::fromMap(*this, route, designID(route.id, added->contentHash));
      design.index = 0;
      design.dataFile.reset();
      if (world.terrain) carryTerrain(design, *world.terrain, box);
    } else {
      design = RouteDesign::fromMap(*this, route);
      design.dataFile = std::get<Origin::BuiltIn>(origin.source).dataFile;
    }
    design.dataLo = box.origin;
    design.dataSize = box.size;
    design.theme = theme;
    design.skins = skins;
    design.cast = cast;
    out.push_back(std::move(design));
  }
  return out;
}

}  // namespace tavik
