#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// One finding about a map: an error (the map can't be used like this) or a
// warning (something is ignored, guessed or doubtful).
struct MapIssue {
  enum class Severity { error, warning };

  Severity severity = Severity::error;
  std::string path;  // a key path into map.json, a file of the map folder, or empty
  std::string message;

  static MapIssue error(std::string path, std::string message) {
    return {Severity::error, std::move(path), std::move(message)};
  }
  static MapIssue warning(std::string path, std::string message) {
    return {Severity::warning, std::move(path), std::move(message)};
  }

  bool isError() const { return severity == Severity::error; }
  // "<severity>[ at <path>]: <message>"
  std::string description() const;

  static std::string_view rawValue(Severity s) { return s == Severity::error ? "error" : "warning"; }
  static std::optional<Severity> severityFromRaw(std::string_view raw);

  friend bool operator==(const MapIssue&, const MapIssue&) = default;
};

struct MapIssueHash {
  std::size_t operator()(const MapIssue& issue) const;
};

}  // namespace tavik
