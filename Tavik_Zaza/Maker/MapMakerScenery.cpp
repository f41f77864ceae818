#include "Tavik_Zaza/Maker/MapMakerScenery.h"

#include <exception>
#include <set>

#include "Tavik_Zaza/Maker/WebFetch.h"

namespace tavik {

namespace {

// A provider that fails once the make is cancelled was stopped, whatever it says.
void throwIfCancelled(const HttpCancel* cancel) {
  if (cancel && cancel->cancelled()) throw TaskCancelled();
}

std::size_t biomes(const std::vector<MapMaker::Region>& regions) {
  std::set<std::string> seen;
  for (const auto& r : regions) seen.insert(r.biome);
  return seen.size();
}

}  // namespace

std::string MapMakerScenery::namesNote(const std::string& why) {
  return "The roads' names couldn't be read from OpenStreetMap (" + why +
         "); the climbs have names of their own.";
}

std::string MapMakerScenery::sceneryNote(const std::string& why) {
  return "OpenStreetMap's scenery couldn't be brought in (" + why +
         "). The map has its route, heights and country; add scenery later in Plan or Look.";
}

MapMakerScenery::Names MapMakerScenery::readNames(const std::vector<Point2>& drawn, double lapLength,
                                                  const GeoFrame& frame, MapMakerOSM& osm,
                                                  std::vector<std::string>& notes, const HttpCancel* cancel) {
  Names out;
  std::vector<RoadWay> ways;
  try {
    ways = MapMaker::corridorRoads(drawn, frame, osm, cancel);
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    throwIfCancelled(cancel);
    notes.push_back(namesNote(e.what()));
    return out;
  }
  out.along = RoadNames::along(drawn, ways);
  const double step = drawn.empty() ? 0 : lapLength / double(drawn.size());
  out.streets = RoadNames::streets(out.along, step, streetCover);
  out.read = true;
  return out;
}

std::optional<SceneryResult> MapMakerScenery::bring(const SceneryRequest& request, MapMakerOSM& osm,
                                                    const MapMaker::Progress& progress,
                                                    std::vector<std::string>& notes,
                                                    const HttpCancel* cancel) {
  auto forward = [&progress](double p, const std::string& text) {
    if (progress) progress(0.55 + 0.35 * p, text);
  };
  try {
    return osm.scenery(request, forward, cancel);
  } catch (const TaskCancelled&) {
    throw;
  } catch (const std::exception& e) {
    throwIfCancelled(cancel);
    notes.push_back(sceneryNote(e.what()));
    return std::nullopt;
  }
}

MapMakerScenery::Merged MapMakerScenery::merge(const std::vector<MapMaker::Region>& altitude,
                                               const SceneryResult* scenery) {
  Merged out;
  const bool varied = biomes(altitude) >= 2;
  if (scenery && !scenery->regions.empty()) {
    for (const auto& r : altitude)
      if (r.biome == "alpine" || r.biome == "snow") out.regions.push_back(r);
    out.regions.insert(out.regions.end(), scenery->regions.begin(), scenery->regions.end());
    out.followRegions = varied || scenery->followRegions;
  } else {
    out.regions = altitude;
    out.followRegions = varied;
  }
  if (scenery && !scenery->rivers.empty()) out.rivers.push_back(scenery->rivers.front());
  return out;
}

}  // namespace tavik
