#include "TavikCore/Check/MapReport.h"

#include <algorithm>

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

}  // namespace tavik
