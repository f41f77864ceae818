#pragma once
// Maps as files in memory for the check analysis tests, and reports built
// by hand or by the validator.
#include <initializer_list>
#include <string>
#include <utility>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Check/MapValidation.h"
#include "TavikCore/Model/HeightGrid.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik::checktest {

inline FileSet files(std::initializer_list<std::pair<std::string, std::string>> entries) {
  FileSet out;
  for (const auto& [path, text] : entries) out[path] = share(std::string_view(text));
  return out;
}

inline FileSet withBytes(FileSet files, const std::string& path, Bytes bytes) {
  files[path] = share(std::move(bytes));
  return files;
}

// A PNG with the given sides (its header only matters here).
inline Bytes png(std::int64_t width, std::int64_t height) {
  return HeightGrid::encodePNG(width, height, std::vector<std::uint16_t>(width * height, 0));
}

inline MapIssue error(std::string path, std::string message = "broken") {
  return MapIssue::error(std::move(path), std::move(message));
}
inline MapIssue warning(std::string path, std::string message = "doubtful") {
  return MapIssue::warning(std::move(path), std::move(message));
}

inline MapRouteSummary route(std::string name, double lapLength, double ascent = 0) {
  MapRouteSummary summary;
  summary.id = "r";
  summary.name = std::move(name);
  summary.lapLength = lapLength;
  summary.ascent = ascent;
  return summary;
}

// A report with a map file named `name` by `author` at `version`.
inline MapReport reportOf(const std::string& name = "Coast Loop", const std::string& author = "Anna",
                          std::int64_t version = 3) {
  MapReport report;
  report.file = MapFile();
  report.file->name = name;
  report.file->author.name = author;
  report.file->version = version;
  return report;
}

inline MapReport validated(const FileSet& files) {
  return MapValidation::check(MapWad{MapFiles::plain(files)}, MapLimits::standard, MapWadLimits::standard,
                              {});
}

}  // namespace tavik::checktest
