#include "TavikCore/Check/MapReport.h"

#include <algorithm>
#include <set>

namespace tavik {

namespace {

std::vector<MapIssue> ofSeverity(const std::vector<MapIssue>& issues, MapIssue::Severity severity) {
  std::vector<MapIssue> out;
  std::copy_if(issues.begin(), issues.end(), std::back_inserter(out),
               [&](const MapIssue& issue) { return issue.severity == severity; });
  return out;
}

}  // namespace

MapReport MapReport::failure(MapIssue issue) {
  MapReport report;
  report.issues.push_back(std::move(issue));
  return report;
}

std::vector<MapIssue> MapReport::errors() const {
  return ofSeverity(issues, MapIssue::Severity::error);
}

std::vector<MapIssue> MapReport::warnings() const {
  return ofSeverity(issues, MapIssue::Severity::warning);
}

bool MapReport::ok() const {
  return std::none_of(issues.begin(), issues.end(), [](const MapIssue& issue) { return issue.isError(); });
}

std::vector<RouteDesign> MapReport::wadDesigns() const {
  if (!ok() || !wad || !file || !contentHash) return {};
  std::set<std::string> checked;
  for (const auto& route : routes) checked.insert(route.id);
  MapFile ridden = *file;
  std::erase_if(ridden.routes, [&](const MapFile::Route& route) { return !checked.contains(route.id); });
  // Skins in ascending order of id, as the map's skin files sort.
  std::vector<MapSkin> ordered;
  ordered.reserve(skins.size());
  for (const auto& [id, skin] : skins) ordered.push_back(skin);
  return ridden.rideDesigns(MapFile::Origin::added(*contentHash), theme, ordered, cast);
}

}  // namespace tavik
