// Route designs written back as a format 1 map file.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Making/MapExport.h"

namespace tavik {

namespace fs = std::filesystem;

namespace {

// The shortest decimal that reads back the same, a whole number with ".0".
std::string decimal(double x) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  std::string text(buffer, result.ptr);
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  return text;
}

// Metres for fractions of the box, counting the points that don't read back exactly.
struct Converter {
  const MapFile::Box& box;
  std::int64_t inexact = 0;

  Point2 metres(Point2 unit) {
    const MapFile::Box::Metres m = box.metres(unit);
    if (!m.exact) ++inexact;
    return m.point;
  }
  std::vector<Point2> metres(const std::vector<Point2>& units) {
    std::vector<Point2> out;
    out.reserve(units.size());
    for (Point2 u : units) out.push_back(metres(u));
    return out;
  }
};

std::vector<MapFile::Leg> fileLegs(const std::vector<Leg>& legs) {
  std::vector<MapFile::Leg> out;
  for (const Leg& leg : legs) out.push_back(MapFile::Leg::from(leg));
  return out;
}

// A split without designed legs takes its other road from the design's lap.
std::vector<MapFile::Leg> lapLegs(const RouteDesign& design, const SplitDesign& split, std::size_t n,
                                  std::vector<std::string>& notes) {
  const auto lap = MapLap::of(design);
  const auto& forks = lap->forks();
  auto same = [&](const CourseFork& f) {
    return std::abs(f.u0 - split.u0) < 1e-12 && std::abs(f.u1 - split.u1) < 1e-12;
  };
  auto fork = std::find_if(forks.begin(), forks.end(), same);
  const std::string fork_n = "fork " + std::to_string(n);
  if (fork == forks.end())
    throw MapExportError(design.id + ": " + fork_n + " has no designed legs and its lap leaves it out");
  std::vector<MapFile::Leg> legs;
  for (const Segment& s : fork->altSegments) legs.push_back({s.length, s.grade, s.label, "road"});
  notes.push_back(design.id + ": " + fork_n + "'s other road was generated in code; written out as " +
                  std::to_string(legs.size()) +
                  " designed legs (its sign will say the road's name, not HILLS/FLATS)");
  return legs;
}

bool registeredAsMultiplayer(const RouteDesign& design) {
  if (!MapLibrary::isMultiplayer(design.id)) return false;
  const auto held = MapLibrary::find(design.id);
  return held && *held == design;
}

std::vector<std::string> biomeNames(const std::vector<Biome>& biomes) {
  std::vector<std::string> out;
  for (Biome b : biomes) out.emplace_back(fileName(b));
  return out;
}

std::vector<std::string> typeNames(const std::vector<CourseType>& types) {
  std::vector<std::string> out;
  for (CourseType t : types) out.emplace_back(rawValue(t));
  return out;
}

std::string dataFileText(const std::optional<std::string>& dataFile) {
  return dataFile.value_or("nothing");
}

// Rebuilds every design from the written file and notes what differs.
void noteDifferences(const MapFile& file, const std::vector<RouteDesign>& designs,
                     std::vector<std::string>& notes) {
  for (std::size_t i = 0; i < designs.size(); ++i) {
    const RouteDesign& d = designs[i];
    const RouteDesign back = RouteDesign::fromMap(file, file.routes[i]);
    if (back.river != d.river || back.riverWidth != d.riverWidth)
      notes.push_back(d.id + ": the world's river doesn't give back the design's");
    if (back.landmarks != d.landmarks)
      notes.push_back(d.id + ": the world's landmarks don't give back the design's");
    if (back.dataFile != d.dataFile)
      notes.push_back(d.id + ": reads " + dataFileText(back.dataFile) + " instead of " +
                      dataFileText(d.dataFile));
  }
}

std::optional<Bytes> readIfPresent(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

MapFile::Box MapFile::boxOf(const RouteDesign& design) {
  if (!design.metresPerUnit)
    throw MapExportError(design.id +
                         ": format 1 routes are drawn true to scale, and this design has no metresPerUnit");
  const double size = *design.metresPerUnit;
  if (!design.dataFile) return {{0, 0}, size};
  if (design.dataSize == size) return {design.dataLo, size};
  throw MapExportError(design.id + ": its data box (" + decimal(design.dataSize) + " m) and its scale (" +
                       decimal(size) + " m) differ");
}

MapFile::Box MapFile::boxHolding(const std::vector<Box>& boxes) {
  if (boxes.empty()) return {{0, 0}, 0};
  auto holds = [](const Box& outer, const Box& inner) {
    return inner.origin.x >= outer.origin.x && inner.origin.y >= outer.origin.y &&
           inner.origin.x + inner.size <= outer.origin.x + outer.size &&
           inner.origin.y + inner.size <= outer.origin.y + outer.size;
  };
  for (const Box& candidate : boxes) {
    if (std::all_of(boxes.begin(), boxes.end(), [&](const Box& b) { return holds(candidate, b); }))
      return candidate;
  }
  // fmin and fmax pass over coordinates that are not numbers.
  double lowX = NAN, lowY = NAN, highX = NAN, highY = NAN;
  for (const Box& b : boxes) {
    lowX = std::fmin(lowX, b.origin.x);
    lowY = std::fmin(lowY, b.origin.y);
    highX = std::fmax(highX, b.origin.x + b.size);
    highY = std::fmax(highY, b.origin.y + b.size);
  }
  return {{lowX, lowY}, std::fmax(highX - lowX, highY - lowY)};
}

MapFile::Route MapFile::Route::fromDesign(const RouteDesign& d, const Box& box, std::int64_t& inexact,
                                          std::vector<std::string>& notes) {
  if (!d.isLoop) throw MapExportError(d.id + ": format 1 routes are loops, and this one isn't");
  Converter convert{box};
  Route r;
  for (std::size_t n = 0; n < d.splits.size(); ++n) {
    const SplitDesign& split = d.splits[n];
    std::vector<Leg> legs = split.altLegs.empty() ? lapLegs(d, split, n, notes) : fileLegs(split.altLegs);
    r.forks.push_back(
        {split.u0, split.u1, convert.metres(split.alt), std::move(legs), split.altName, split.altNodes});
  }
  r.id = d.id;
  r.name = d.name;
  r.blurb = d.blurb;
  if (d.index >= 1) r.index = d.index;
  r.scenery = biomeNames(d.lockedTo);
  r.suits = typeNames(d.suits);
  r.multiplayer = registeredAsMultiplayer(d);
  r.racing = d.racing;
  r.labels = d.labels;
  r.time = d.routeTimes;
  r.weather = d.routeWeather;
  r.points = convert.metres(d.points);
  r.startAt = d.startAt;
  r.startHeight = d.startHeight;
  r.legs = fileLegs(d.legs);
  for (const WindZone& w : d.wind) r.wind.push_back({w.u0, w.u1, w.speed, w.fromDeg});
  for (const StreetSpan& s : d.streets) r.streets.push_back({s.u, s.name});
  r.nodes = d.nodes;
  inexact += convert.inexact;
  return r;
}

MapExport MapFile::exportMap(const std::string& id, const std::string& name, const std::string& blurb,
                             const std::vector<RouteDesign>& designs, World world,
                             const std::map<std::string, Bytes>& cityData) {
  MapExport out;
  std::vector<Route> routes;
  for (const RouteDesign& d : designs) {
    const Box box = boxOf(d);
    Route route = Route::fromDesign(d, box, out.inexact, out.notes);
    if (!(box == world.box)) route.box = box;
    if (d.dataFile) {
      const std::string& data = *d.dataFile;
      if (auto bytes = cityData.find(data); bytes != cityData.end()) {
        const std::string lump = data + ".json";
        route.city = lump;
        if (out.lumps.emplace(lump, bytes->second).second) world.lumps.push_back({lump, "city", "", 0});
      } else if (!(world.network && data == id)) {
        throw MapExportError(d.id + " reads Resources/" + data + ".json: pass it as city data");
      }
    }
    routes.push_back(std::move(route));
  }
  const auto cities =
      std::count_if(world.lumps.begin(), world.lumps.end(), [](const Lump& l) { return l.kind == "city"; });
  if (cities == 1) {
    for (Route& route : routes) route.city.reset();
  }
  MapFile& file = out.file;
  file.format = 1;
  file.id = id;
  file.name = name;
  file.blurb = blurb;
  file.version = 1;
  file.author = Author::tavik;
  file.world = std::move(world);
  file.routes = std::move(routes);
  noteDifferences(file, designs, out.notes);
  return out;
}

MapExport MapFile::exportMap(const RouteDesign& design, const std::optional<Bytes>& cityData) {
  const Box box = boxOf(design);
  Converter convert{box};
  World world;
  world.box = box;
  if (!design.river.empty())
    world.rivers.push_back({std::nullopt, convert.metres(design.river), design.riverWidth});
  for (const LandmarkSpot& spot : design.landmarks)
    world.landmarks.push_back({spot.kind, convert.metres(spot.at), spot.yaw});
  std::map<std::string, Bytes> data;
  if (cityData && design.dataFile) data.emplace(*design.dataFile, *cityData);
  MapExport out = exportMap(design.id, design.name, design.blurb, {design}, std::move(world), data);
  out.inexact += convert.inexact;
  return out;
}

std::optional<fs::path> MapFile::findResources(const fs::path& from) {
  std::error_code error;
  fs::path folder = (from.is_relative() ? fs::current_path(error) / from : from).lexically_normal();
  if (folder.has_relative_path() && folder.filename().empty()) folder = folder.parent_path();
  for (int tried = 0; tried < 12; ++tried) {
    if (fs::is_regular_file(folder / "Content" / "Zaza" / "zaza.json", error)) return folder / "Content";
    if (folder.parent_path() == folder) break;
    folder = folder.parent_path();
  }
  return std::nullopt;
}

std::vector<MapExport> MapExport::builtIns(const fs::path& resources,
                                           const std::vector<BuiltInPacks::Pack>& packs) {
  std::vector<MapExport> out;
  for (const BuiltInPacks::Pack& pack : packs) {
    std::map<std::string, Bytes> cityData;
    if (!pack.file.world.network && !pack.name.empty()) {
      std::string upper = pack.name;
      upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
      if (auto bytes = readIfPresent(resources / "Cities" / upper / (pack.name + ".json")))
        cityData.emplace(pack.name, std::move(*bytes));
    }
    MapExport made = MapFile::exportMap(pack.file.id, pack.file.name, pack.file.blurb, pack.designs,
                                        pack.file.world, cityData);
    made.file.license = pack.file.license;
    made.file.credits = pack.file.credits;
    out.push_back(std::move(made));
  }
  return out;
}

}  // namespace tavik
