#pragma once
// A packed map waiting for the export panel: its bytes and the file name the
// panel proposes.
#include <filesystem>
#include <string>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct MapExportDocument {
  Bytes data;
  std::string fileName;

  // Writes the bytes to `file` atomically: a failed export leaves whatever
  // was there before. Throws std::system_error.
  void write(const std::filesystem::path& file) const;
  // A document read from a file: no bytes for an empty file, and
  // "map.tavikwad" when the file has no name.
  static MapExportDocument read(const std::filesystem::path& file);
  friend bool operator==(const MapExportDocument&, const MapExportDocument&) = default;
};

}  // namespace tavik
