// The height grid stage: heights.png must match a grid in world.terrain.base,
// decode, and lie near the road's own height wherever the road is not a
// bridge or tunnel.
#include <algorithm>
#include <cmath>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Check/KeepOutGrid.h"
#include "TavikCore/Check/MapFolderStages.h"
#include "TavikCore/Courses/RouteDesign.h"
#include "TavikCore/Model/HeightGrid.h"

namespace tavik {

namespace {

constexpr double keepOutReach = 30;  // metres around a bridge or tunnel point
constexpr double sampleEvery = 20;   // metres along a lap
constexpr double gapWarning = 3;     // metres

KeepOutGrid keepOut(const MapFile::World& world) {
  KeepOutGrid grid(keepOutReach);
  if (!world.network) return grid;
  for (const auto& road : world.network->roads)
    if (road.kind == "bridge" || road.kind == "tunnel")
      for (const auto& point : road.points) grid.insert({point.x, point.y});
  return grid;
}

const MapFile::Box& boxOf(const MapFile& file, const std::string& routeID) {
  auto found = std::find_if(file.routes.begin(), file.routes.end(),
                            [&](const MapFile::Route& route) { return route.id == routeID; });
  return found == file.routes.end() ? file.world.box : found->unitBox(file.world);
}

// Widens gap and place with the largest difference along one route.
void measure(const MapRouteSummary& summary, const MapFile& file, const HeightGrid& grid,
             const KeepOutGrid& keep, double& gap, std::string& place) {
  const MapLap& lap = *summary.lap;
  const Course& course = lap.course();
  double length = lap.length();
  const auto& box = boxOf(file, summary.id);
  double step = sampleEvery / std::max(length, sampleEvery);
  double start = course.elevation(0);
  for (std::int64_t i = 0;; ++i) {
    double t = static_cast<double>(i) * step;
    if (!(t < 1)) break;
    auto p = box.origin + RouteDesign::point(lap.drawn(), t) * box.size;
    if (keep.near(p)) continue;
    double road = lap.design().startHeight + course.elevation(t * length) - start;
    double difference = std::abs(grid.heightAtMetres(p) - road);
    if (difference > gap) {
      gap = difference;
      place = summary.id + " at " + IssueNumbers::whole(t * 100) + "%";
    }
  }
}

}  // namespace

void MapFolderStages::heights(const MapWad& wad, MapReport& report) {
  const MapFile& file = *report.file;
  const auto& terrain = file.world.terrain;
  auto png = wad.files.find(HeightGrid::fileName);
  bool hasPNG = png != wad.files.end();
  if (!terrain || !terrain->grid) {
    if (hasPNG)
      report.issues.push_back(
          MapIssue::warning("heights.png", "isn't used: world.terrain.base doesn't describe a grid"));
    return;
  }
  if (!hasPNG) {
    report.issues.push_back(
        MapIssue::error("world.terrain.base", "describes a height grid, but heights.png isn't in the map"));
    return;
  }
  HeightGrid grid;
  try {
    auto picture = HeightGrid::decodePNG(png->second, HeightGrid::maxSide);
    const auto& base = *terrain->grid;
    grid = HeightGrid{picture.width,
                      picture.height,
                      base.origin,
                      base.cell,
                      base.low,
                      base.high,
                      std::move(picture.samples)};
  } catch (const std::exception& e) {
    report.issues.push_back(MapIssue::error("heights.png", e.what()));
    return;
  }
  auto keep = keepOut(file.world);
  MapReport::Heights heights{grid.width, grid.height, grid.bytes(), grid.cell, 0, ""};
  for (const auto& summary : report.routes)
    if (summary.lap) measure(summary, file, grid, keep, heights.roadGap, heights.roadGapAt);
  report.heights = heights;
  if (heights.roadGap > gapWarning)
    report.issues.push_back(MapIssue::warning(
        "heights.png", "is up to " + IssueNumbers::whole(std::round(heights.roadGap)) +
                           " m from the road's own height (" + heights.roadGapAt +
                           "): the ground beside the road rises or falls to meet it there"));
}

}  // namespace tavik
