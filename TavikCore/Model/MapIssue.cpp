#include "TavikCore/Model/MapIssue.h"

#include <functional>

namespace tavik {

std::string MapIssue::description() const {
  std::string out(rawValue(severity));
  if (!path.empty()) out += " at " + path;
  out += ": ";
  out += message;
  return out;
}

std::optional<MapIssue::Severity> MapIssue::severityFromRaw(std::string_view raw) {
  if (raw == "error") return Severity::error;
  if (raw == "warning") return Severity::warning;
  return std::nullopt;
}

std::size_t MapIssueHash::operator()(const MapIssue& issue) const {
  std::hash<std::string_view> h;
  std::size_t seed = h(MapIssue::rawValue(issue.severity));
  seed ^= h(issue.path) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  seed ^= h(issue.message) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  return seed;
}

}  // namespace tavik
