// Building a world model: the route, terrain, city, lakes, theme, hills,
// coasts, blocks, atmosphere, water, snow, road index and field grid, in the
// order in which later pieces read earlier ones.
#include "TavikWorld/Model/WorldModel.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Setup/LaunchFlags.h"
#include "TavikWorld/City/CityData.h"

namespace tavik {
namespace {

std::optional<Vec3f> linear(const std::optional<std::uint32_t>& colour) {
  if (!colour) return std::nullopt;
  return Atmosphere::lin(*colour, 1);
}

// A surface's tint: its colour, white for a texture of its own colours, or none.
std::optional<Vec3f> surfaceTint(const MapTheme::Surface& s) {
  if (s.color) return linear(s.color);
  if (s.texture) return Vec3f{1, 1, 1};
  return std::nullopt;
}

// The route's name in its map id: the text before the first "@", or the
// first piece that is not empty.
std::string routeName(const std::string& mapID) {
  std::size_t start = 0;
  while (start <= mapID.size()) {
    std::size_t at = mapID.find('@', start);
    std::string piece = mapID.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!piece.empty()) return piece;
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return mapID;
}

}  // namespace

RouteDesign WorldModel::designOf(const Course& course) {
  if (auto found = MapLibrary::find(course.request.mapID)) return *found;
  return MapLibrary::automatic(course.request.type, WorldChoice::auto_, course.request.seed);
}

std::string WorldModel::cacheKey(const Course& course, const SceneryChoice& choice, double relief) {
  std::string key = course.id.uuidString();
  key += "|" + std::string(rawValue(choice.world));
  key += "|" + std::string(rawValue(choice.time));
  key += "|" + std::string(rawValue(choice.weather));
  if (relief != RouteMap::defaultRelief()) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, relief);
    std::string text(buf, ec == std::errc() ? end : buf);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    key += "|relief " + text;
  }
  return key;
}

WorldModel::WorldModel(const Course& course, const SceneryChoice& choice, double relief)
    : WorldModel(course, choice, relief, designOf(course)) {}

WorldModel::WorldModel(const Course& course, RouteMap route, std::optional<TerrainWorld> land)
    : course_(course),
      route_(std::move(route)),
      seed_(static_cast<std::uint32_t>(course.request.seed) * 0x2545F491u),
      land_(std::move(land)) {
  if (land_) surfaces_.emplace(*land_);
}

WorldModel::WorldModel(const Course& course, const SceneryChoice& choice, double relief,
                       const RouteDesign& design)
    : WorldModel(course, choice, relief, design, TerrainWorld::source(design)) {}

WorldModel::WorldModel(const Course& course, const SceneryChoice& choice, double relief,
                       const RouteDesign& design, const std::optional<TerrainWorld::Source>& source)
    : course_(course) {
  key_ = cacheKey(course, choice, relief);
  const std::optional<MapTheme>& theme = design.theme;
  plan_ = WorldPlan::make(course, choice, design);
  route_ = RouteMap::build(course, design, relief);

  if (source) {
    try {
      land_.emplace(*source, design, route_);
    } catch (const CoastIndex::TooLarge& e) {
      // More coast than the index can address: the world is built without terrain.
      std::printf("[terrain] %s: coasts don't read: %s\n", design.dataFile.value_or(design.id).c_str(),
                  e.what());
      std::fflush(stdout);
    }
  }
  if (land_) {
    route_.extras = land_->extras(design, &route_.main);
    route_.worldLo = land_->lo;
    route_.worldHi = land_->hi;
    surfaces_.emplace(*land_);
  }
  if (auto data = CityData::load(design)) {
    city_ = CityWorld::build(*data, design, route_);
    if (city_) {
      GroundPoint a = route_.world(design.unit(design.dataLo));
      GroundPoint b = route_.world(design.unit(design.dataLo + Point2{design.dataSize, design.dataSize}));
      route_.worldLo = GroundPoint{std::min(a.x, b.x), std::min(a.z, b.z)};
      route_.worldHi = GroundPoint{std::max(a.x, b.x), std::max(a.z, b.z)};
    }
  }

  buildTheme(theme, design);
  buildLakes(design);

  GroundPoint zero = route_.world({0, 0});
  float ux = (route_.world({1, 0}) - zero).length();
  float uz = (route_.world({0, 1}) - zero).length();
  for (const auto& h : design.hills) {
    Hill hill;
    hill.centre = route_.world(h.centre);
    float sx = static_cast<float>(h.sigma.x) * ux;
    float sz = static_cast<float>(h.sigma.y) * uz;
    hill.k = {1 / (2 * std::max(sx * sx, 1.0f)), 1 / (2 * std::max(sz * sz, 1.0f))};
    auto r = static_cast<float>(h.rotation * 3.14159265358979323846 / 180);
    hill.turn = {std::cos(r), std::sin(r)};
    hill.height = static_cast<float>(h.height * route_.relief);
    hills_.push_back(hill);
  }

  std::vector<GroundPolygon> coastRings;
  for (const auto& line : design.coasts) {
    std::vector<GroundPoint> pts;
    for (const auto& p : line) pts.push_back(route_.world(p));
    coastRings.emplace_back(std::move(pts));
  }
  coasts_ = PolygonIndex(std::move(coastRings), 120);

  if (theme && theme->ground.blocks) {
    const MapTheme::Blocks& B = *theme->ground.blocks;
    Blocks blocks;
    blocks.size = design.dataSize > 0
                      ? static_cast<float>(B.size) * (ux / static_cast<float>(design.dataSize))
                      : static_cast<float>(B.size);
    blocks.step = static_cast<float>(B.step.value_or(B.size));
    blocks.origin = route_.world(design.unit({0, 0}));
    blocks.kindColour = Atmosphere::lin(theme->ground.color.value_or(0xB4B4B4), 1);
    if (B.own) blocks.own = blocks.kindColour;
    if (B.stone) {
      blocks.stoneSteep = static_cast<float>(B.stone->steep.value_or(0.5));
      if (B.stone->deep) blocks.stoneDeep = static_cast<float>(*B.stone->deep);
    }
    if (B.sand) blocks.sandAbove = static_cast<float>(B.sand->above.value_or(2));
    blocks.snow = B.snow.has_value();
    blocks_ = blocks;
  }

  seed_ = static_cast<std::uint32_t>(course.request.seed) * 0x2545F491u;

  GroundPoint d = route_.main.direction(0);
  float azimuth = std::atan2(d.x, -d.z);
  std::vector<Biome> biomes = plan_.biomes();
  auto has = [&](Biome b) { return std::find(biomes.begin(), biomes.end(), b) != biomes.end(); };
  Atmosphere a = Atmosphere::make(plan_.time, plan_.weather, azimuth, has(Biome::snow) || has(Biome::alpine),
                                  plan_.isMars());
  if (city_) a.water = {a.water.x * 0.55f, a.water.y * 0.62f, a.water.z * 0.72f};
  if (theme) theme->apply(a);
  atmosphere_ = a;

  if (land_ && land_->grid)
    waterLevel_ = 0;
  else if (route_.riverHalfWidth > 0)
    waterLevel_ = route_.minHeight - 3.2f;
  else if (!design.coasts.empty())
    waterLevel_ = route_.minHeight - 2.5f;
  else if (plan_.hasWater())
    waterLevel_ = has(Biome::coast) ? route_.minHeight - 1.3f : route_.minHeight - 4;

  if (land_ && land_->snowline)
    snowline_ = *land_->snowline;
  else if (design.snowline)
    snowline_ = static_cast<float>(*design.snowline * route_.relief);
  else
    snowline_ = (route_.maxHeight - route_.minHeight) * 0.62f + route_.minHeight + 150;

  index_ = RoadIndex(route_, 3000);
  fields_ = FieldGrid::build(route_, plan_, course_, land_);
  buildLakeLevels(design);
  if (LaunchFlags::shared().perf()) printDiagnostics();
}

void WorldModel::printDiagnostics() const {
  const RoutePolyline& line = route_.main;
  double L = line.length;
  auto started = std::chrono::steady_clock::now();
  double sum = 0;
  std::int64_t n = 0;
  for (double s = 0; s < L; s += 10) {
    GroundPoint c = line.position(s);
    GroundPoint e = line.position(s + 3) - line.position(s - 3);
    e = e.length() > 0.0001f ? e / e.length() : GroundPoint{0, -1};
    for (float o : {-80.0f, -30.0f, 30.0f, 80.0f}) {
      GroundPoint p{c.x - e.z * o, c.z + e.x * o};
      Ground g = ground(p.x, p.z);
      sum += g.h + groundLook(g, p.x, p.z, 0.1f, 0).colour.x;
      ++n;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("[perf] ground()+groundColor(): %.1f µs each over %lld samples (%.0f)\n",
              seconds * 1000000 / static_cast<double>(std::max<std::int64_t>(n, 1)),
              static_cast<long long>(n), sum);
  if (city_) {
    for (double s = 0; s < L; s += 250) {
      GroundPoint p = line.position(s);
      GroundPoint d = line.direction(s);
      std::string text;
      char part[160];
      std::snprintf(part, sizeof part, "[probe] s %5.0f road %6.1f", s, line.height(s));
      text += part;
      for (float o : {-60.0f, -20.0f, 20.0f, 60.0f}) {
        GroundPoint q{p.x - d.z * o, p.z + d.x * o};
        float h = smoothGround(q.x, q.z).h;
        if (blocks_) {
          const Blocks& b = *blocks_;
          GroundPoint centre =
              b.origin + GroundPoint{(std::floor((q.x - b.origin.x) / b.size) + 0.5f) * b.size,
                                     (std::floor((q.z - b.origin.z) / b.size) + 0.5f) * b.size};
          h = block(centre, b.size).ground.h;
        }
        float bank = city_->riverField ? city_->riverField->sample(q) : 90;
        std::snprintf(part, sizeof part, " | %+3.0f: h %6.1f bank %5.1f%s", o, h, bank,
                      lakes_.first(q) ? " LAKE" : "");
        text += part;
      }
      std::snprintf(part, sizeof part, " | wl %.1f", waterLevel_.value_or(0));
      std::printf("%s%s\n", text.c_str(), part);
    }
  }
  std::fflush(stdout);
}

void WorldModel::buildTheme(const std::optional<MapTheme>& theme, const RouteDesign& design) {
  if (theme) {
    groundTint_ = linear(theme->ground.color);
    groundTextured_ = theme->ground.texture.has_value();
    roadTint_ = surfaceTint(theme->road);
  }
  (void)design;
  zones_ = ThemeZones::make(theme, routeName(course_.request.mapID), route_.main.length);
  if (zones_)
    for (const auto& road : zones_->roads()) zoneRoadTints_.push_back(surfaceTint(road));
}

}  // namespace tavik
