#include "Tavik_Zaza/OSM/OSMBuild.h"

#include <algorithm>
#include <memory>
#include <set>

#include "TavikFoundation/Text/DigitGrouping.h"
#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/OSMNames.h"
#include "Tavik_Zaza/Maker/WebFetch.h"
#include "Tavik_Zaza/OSM/OSMChart.h"
#include "Tavik_Zaza/OSM/OSMFetcher.h"
#include "Tavik_Zaza/OSM/OSMLand.h"
#include "Tavik_Zaza/OSM/OSMTrees.h"
#include "Tavik_Zaza/OSM/OSMWater.h"

namespace tavik {

using Layer = OSMScenery::Layer;
using Points = OSMBuild::Points;

namespace {

std::vector<Points> usableRoutes(const std::vector<Points>& routes) {
  std::vector<Points> out;
  for (const auto& r : routes)
    if (r.size() >= 2) out.push_back(r);
  return out;
}

bool meets(const std::set<Layer>& layers, std::initializer_list<Layer> any) {
  return std::any_of(any.begin(), any.end(), [&](Layer l) { return layers.count(l) != 0; });
}

Point2 mean(const Points& points) {
  Point2 sum{0, 0};
  for (auto p : points) sum = sum + p;
  return sum * (1.0 / static_cast<double>(points.size()));
}

std::string propsText(const std::vector<JSONLike>& placements) {
  std::string text = "{ \"props\": [\n  ";
  for (std::size_t i = 0; i < placements.size(); ++i) {
    if (i) text += ",\n  ";
    placements[i].write(text);
  }
  return text + "\n] }\n";
}

std::vector<OSMChart::Place> chartPlaces(const OSMWorld& world) {
  std::vector<OSMChart::Place> out;
  std::set<std::string> seen;
  for (const auto& place : world.places) {
    if (place.kind == "quarter") continue;
    auto label = OSMNames::label(place.name, 48);
    if (!label || !seen.insert(*label).second) continue;
    out.push_back({*label, place.kind, place.at});
  }
  return out;
}

}  // namespace

void OSMBuild::check() const {
  checkCancel(cancel);
}

OSMScenery::Result OSMBuild::run() const {
  const auto routes = usableRoutes(request.routes);
  if (request.layers.empty() || routes.empty()) return {};
  auto state = std::make_shared<OSMProgress>();
  auto report = [this, state](double f, const std::string& text) {
    {
      std::lock_guard lock(state->lock);
      state->fraction = f;
    }
    if (progress) progress(f, text);
  };

  OSMFetcher fetcher;
  fetcher.client.cache = request.cache;
  fetcher.client.onRetry = [this, state](const std::string& text) {
    double f;
    {
      std::lock_guard lock(state->lock);
      f = state->fraction;
    }
    if (progress) progress(f, text);
  };
  if (configureClient) configureClient(fetcher.client);
  fetcher.geo.origin = {request.geo.origin.lat, request.geo.origin.lon};
  fetcher.cancel = cancel;

  const auto& layers = request.layers;
  const bool wantNear = meets(layers, {Layer::buildings, Layer::roads, Layer::trees, Layer::chart});
  const bool wantCover =
      meets(layers, {Layer::water, Layer::landuse, Layer::places, Layer::chart, Layer::trees});
  report(0.02, "Asking OpenStreetMap for what's along the route…");
  OSMData near, cover;
  if (wantNear) {
    near = fetcher.near(
        routes, request.reach + 40, meets(layers, {Layer::buildings, Layer::chart}),
        meets(layers, {Layer::roads, Layer::chart}), layers.count(Layer::trees) != 0,
        [&](double f) { report(0.02 + 0.4 * f, "Fetching buildings, roads and trees along the route…"); });
  }
  check();
  if (wantCover) {
    const Point2 lo = request.box.origin - Point2{300, 300};
    const Point2 hi = request.box.origin + Point2{request.box.size + 300, request.box.size + 300};
    cover = fetcher.cover({lo, hi}, routes,
                          [&](double f) { report(0.42 + 0.3 * f, "Fetching land, water and places…"); });
    check();
  }
  report(0.73, "Reading the data…");
  OSMBuild reporting = *this;
  reporting.progress = report;
  return reporting.build(fetcher.world(near, cover));
}

OSMScenery::Result OSMBuild::build(const OSMWorld& world) const {
  OSMScenery::Result result;
  const auto routes = usableRoutes(request.routes);
  if (request.layers.empty() || routes.empty()) return result;
  auto report = [this](double f, const std::string& text) {
    if (progress) progress(f, text);
  };
  const auto& layers = request.layers;
  const auto& box = request.box;
  const SegmentIndex route(routes, 50, true);
  const Point2 centre = mean(routes.front());
  const auto feel = OSMLand::feel(request.geo.origin.lat, request.geo.origin.lon,
                                  request.ground ? request.ground(centre) : std::nullopt);
  const AreaIndex areas(world.areas);
  std::vector<std::string> notes;

  if (layers.count(Layer::water)) {
    const double m = std::min(0.2 * box.size, 300.0);
    const Point2 lo = box.origin - Point2{m, m}, hi = box.origin + Point2{box.size + m, box.size + m};
    report(0.75, "Laying out the water…");
    result.coasts = OSMWater::coasts(world, lo, hi, routes, 8);
    result.lakes = OSMWater::lakes(world, route, routes, lo, hi, request.ground, 24);
    if (!result.coasts.empty()) notes.push_back("The coast");
    if (result.lakes.size() == 1) notes.push_back("A lake");
    if (result.lakes.size() > 1) notes.push_back(std::to_string(result.lakes.size()) + " lakes");
  }
  if (layers.count(Layer::landuse)) {
    result.regions = OSMLand::regions(
        world, box, result.coasts, OSMGeo{{request.geo.origin.lat, request.geo.origin.lon}}, request.ground);
    result.followRegions = !result.regions.empty();
    if (!result.regions.empty()) {
      std::set<std::string> biomes;
      for (const auto& r : result.regions) biomes.insert(r.biome);
      std::string note = "The country: ";
      for (auto it = biomes.begin(); it != biomes.end(); ++it)
        note += (it == biomes.begin() ? "" : ", ") + *it;
      notes.push_back(note);
    }
  }
  if (layers.count(Layer::places)) {
    const SegmentIndex coastline(world.coastline, 200, false);
    result.villages = OSMLand::villages(world, box, route, coastline, result.lakes, request.ground, 10);
    if (!result.villages.empty())
      notes.push_back(std::to_string(result.villages.size()) + " towns and villages named");
  }
  check();

  report(0.8, "Raising the buildings…");
  std::vector<JSONLike> placements;
  const Point2 origin = request.worldOrigin ? *request.worldOrigin : centre;
  auto assembled =
      assemble({world, route, routes, feel, areas, result.regions, origin}, result.files, placements);
  notes.insert(notes.begin(), assembled.notes.begin(), assembled.notes.end());
  if (assembled.roadsNote) notes.push_back(*assembled.roadsNote);
  check();

  if (layers.count(Layer::trees)) {
    report(0.88, "Planting the trees…");
    std::vector<Points> lines;
    for (const auto& r : assembled.ribbons) lines.push_back(r.pts);
    std::vector<Points> outlines;
    for (const auto& s : assembled.placed) outlines.push_back(s.ring);
    const SegmentIndex blockLines(lines, 40, false);
    const RingIndex blockOutlines(outlines, 40);
    Points all;
    for (const auto& r : routes) all.insert(all.end(), r.begin(), r.end());
    auto b = Geo2::bounds(all);
    const double grow = request.reach + 30;
    auto items =
        OSMTrees::items(world, route, {b.lo - Point2{grow, grow}, b.hi + Point2{grow, grow}},
                        {blockLines, blockOutlines}, request.reach, feel, request.geo.origin.lat, 9000, 7000);
    std::int64_t trees = 0;
    for (const auto& item : items) {
      placements.push_back(item.json());
      trees += item.copies();
    }
    if (trees > 0) notes.push_back(DigitGrouping::format(trees) + " trees");
  }

  if (!placements.empty()) {
    std::string props = propsText(placements);
    result.files["props.json"] = Bytes(props.begin(), props.end());
    result.files["materials.json"] = materials().encoded();
  }

  if (layers.count(Layer::chart)) {
    report(0.93, "Drawing the map…");
    if (auto drawn = OSMChart::draw(world, box, result.coasts, result.lakes, routes, request.name,
                                    chartPlaces(world))) {
      result.files["chart.png"] = std::move(drawn->png);
      result.files["chart.json"] = std::move(drawn->json);
      notes.push_back("A drawn map");
    }
  }
  result.notes = std::move(notes);
  report(1.0, "Done");
  return result;
}

}  // namespace tavik
