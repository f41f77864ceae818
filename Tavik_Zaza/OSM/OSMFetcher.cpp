#include "Tavik_Zaza/OSM/OSMFetcher.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Tavik_Zaza/Maker/Geo2.h"
#include "Tavik_Zaza/Maker/PlaneMath.h"

namespace tavik {

namespace {

const std::string landuseFilter =
    R"(landuse~"^(forest|farmland|farmyard|orchard|vineyard|meadow|grass|greenfield|village_green|allotments|cemetery|recreation_ground|residential|commercial|retail|industrial|railway|construction|brownfield|quarry|military|reservoir|basin)$")";
const std::string naturalFilter =
    R"(natural~"^(wood|water|scrub|heath|grassland|fell|moor|wetland|beach|sand|shingle|bare_rock|scree|glacier)$")";
const std::string leisureFilter = R"(leisure~"^(park|garden|common|recreation_ground|golf_course|pitch)$")";

std::string wrap(const std::string& head, const std::string& area) {
  return head + "(" + area + ");";
}

std::vector<std::string> landWays(const std::string& area) {
  std::vector<std::string> out;
  for (const auto* f : {&landuseFilter, &naturalFilter, &leisureFilter})
    out.push_back(wrap("way[" + *f + "]", area));
  out.push_back(wrap(R"(way["waterway"~"^(river|canal|stream|riverbank)$"])", area));
  return out;
}

std::vector<std::string> landRelations(const std::string& area) {
  std::vector<std::string> out;
  for (const auto* f : {&landuseFilter, &naturalFilter, &leisureFilter})
    out.push_back(wrap("relation[" + *f + R"(]["type"="multipolygon"])", area));
  return out;
}

std::vector<std::string> mainFeatures(const std::string& area, bool corridor) {
  const char* roads =
      corridor
          ? R"(way["highway"~"^(motorway|motorway_link|trunk|trunk_link|primary|primary_link|secondary|secondary_link)$"])"
          : R"(way["highway"~"^(motorway|motorway_link|trunk|trunk_link|primary|primary_link|secondary|secondary_link|tertiary|tertiary_link)$"])";
  return {wrap(R"(way["natural"="coastline"])", area), wrap(roads, area),
          wrap(R"(way["railway"~"^(rail|light_rail|narrow_gauge)$"]["service"!~"."])", area),
          wrap(R"(node["place"~"^(city|town|village|hamlet|suburb|quarter)$"])", area)};
}

OSMData run(const OverpassClient& client, const std::vector<std::pair<std::string, bool>>& queries,
            const OSMFetcher::Progress& progress, const HttpCancel* cancel) {
  OSMData data;
  for (std::size_t k = 0; k < queries.size(); ++k) {
    auto mustHave = queries[k].second ? std::optional<std::string>("\"way\"") : std::nullopt;
    Bytes reply = client.query(queries[k].first, mustHave, cancel);
    data.merge(OSMData::read(reply));
    if (progress) progress(static_cast<double>(k + 1) / static_cast<double>(queries.size()));
  }
  return data;
}

}  // namespace

std::vector<std::string> OSMFetcher::aroundFilters(const Routes& routes, double radius, double chunk) const {
  std::vector<std::string> out;
  const std::string head = "around:" + std::to_string(static_cast<long long>(std::round(radius)));
  auto emit = [&](const std::vector<Point2>& points) {
    if (points.size() < 2) return;
    std::string text = head;
    char buffer[64];
    for (auto p : points) {
      auto ll = geo.latLon(p);
      std::snprintf(buffer, sizeof buffer, ",%.6f,%.6f", ll.lat, ll.lon);
      text += buffer;
    }
    out.push_back(std::move(text));
  };
  for (const auto& route : routes) {
    if (route.size() < 2) continue;
    auto line = Geo2::simplify(route, simplifyTolerance);
    std::vector<Point2> current{line[0]};
    double run = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
      current.push_back(line[i]);
      run += plane::distance(line[i - 1], line[i]);
      if (run >= chunk || current.size() >= chunkPointCap) {
        emit(current);
        current = {line[i]};
        run = 0;
      }
    }
    emit(current);
  }
  return out;
}

std::string OSMFetcher::envelope(const std::vector<std::string>& statements) {
  std::string text = "[out:json][timeout:180];\n(\n  ";
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (i) text += "\n  ";
    text += statements[i];
  }
  return text + "\n);\nout geom qt;";
}

std::string OSMFetcher::boxText(const Degrees& b) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.6f,%.6f,%.6f,%.6f", b.south, b.west, b.north, b.east);
  return buffer;
}

std::vector<OSMFetcher::Degrees> OSMFetcher::tiles(const Degrees& b, double size) {
  const double rows = std::max(1.0, std::ceil((b.north - b.south) / size));
  const double columns = std::max(1.0, std::ceil((b.east - b.west) / size));
  const double dLat = (b.north - b.south) / rows, dLon = (b.east - b.west) / columns;
  std::vector<Degrees> out;
  for (double r = 0; r < rows; ++r)
    for (double j = 0; j < columns; ++j)
      out.push_back(
          {b.south + r * dLat, b.west + j * dLon, b.south + (r + 1) * dLat, b.west + (j + 1) * dLon});
  return out;
}

OSMFetcher::Degrees OSMFetcher::degrees(Box box) const {
  auto nw = geo.latLon(box.lo), se = geo.latLon(box.hi);
  return {se.lat, nw.lon, nw.lat, se.lon};
}

std::vector<std::pair<std::string, bool>> OSMFetcher::nearQueries(const Routes& routes, double radius,
                                                                  bool buildings, bool roads,
                                                                  bool trees) const {
  std::vector<std::pair<std::string, bool>> out;
  if (!buildings && !roads && !trees) return out;
  for (const auto& area : aroundFilters(routes, radius, nearChunk)) {
    std::vector<std::string> statements;
    if (buildings) {
      statements.push_back(wrap(R"(way["building"])", area));
      statements.push_back(wrap(R"(relation["building"]["type"="multipolygon"])", area));
    }
    if (roads) statements.push_back(wrap(R"(way["highway"])", area));
    if (trees) {
      statements.push_back(wrap(R"(node["natural"="tree"])", area));
      statements.push_back(wrap(R"(way["natural"="tree_row"])", area));
    }
    out.emplace_back(envelope(statements), roads);
  }
  return out;
}

std::vector<std::string> OSMFetcher::coverQueries(Box box, const Routes& routes) const {
  const Degrees whole = degrees(box);
  const double span = std::max(box.hi.x - box.lo.x, box.hi.y - box.lo.y);
  const bool corridor = span > corridorThreshold;
  std::vector<std::string> out;
  if (corridor) {
    for (const auto& area : aroundFilters(routes, landReach, landWayChunk))
      out.push_back(envelope(landWays(area)));
    for (const auto& area : aroundFilters(routes, landReach, landRelationChunk))
      out.push_back(envelope(landRelations(area)));
  } else {
    for (const auto& tile : tiles(whole, landWayTile)) out.push_back(envelope(landWays(boxText(tile))));
    out.push_back(envelope(landRelations(boxText(whole))));
  }
  for (const auto& tile : tiles(whole, corridor ? mainTileCorridor : mainTileBox))
    out.push_back(envelope(mainFeatures(boxText(tile), corridor)));
  return out;
}

OSMData OSMFetcher::near(const Routes& routes, double radius, bool buildings, bool roads, bool trees,
                         const Progress& progress) const {
  return run(client, nearQueries(routes, radius, buildings, roads, trees), progress, cancel);
}

OSMData OSMFetcher::cover(Box box, const Routes& routes, const Progress& progress) const {
  std::vector<std::pair<std::string, bool>> queries;
  for (auto& q : coverQueries(box, routes)) queries.emplace_back(std::move(q), false);
  return run(client, queries, progress, cancel);
}

}  // namespace tavik
