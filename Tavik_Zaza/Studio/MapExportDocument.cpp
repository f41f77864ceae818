#include "Tavik_Zaza/Studio/MapExportDocument.h"

#include <fstream>
#include <iterator>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Files/AtomicFile.h"

namespace tavik {

void MapExportDocument::write(const std::filesystem::path& file) const {
  AtomicFile::write(file, data);
}

MapExportDocument MapExportDocument::read(const std::filesystem::path& file) {
  MapExportDocument document;
  std::ifstream in(file, std::ios::binary);
  document.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto name = file.filename().string();
  document.fileName = name.empty() ? std::string("map.") + MapWad::fileExtension : name;
  return document;
}

}  // namespace tavik
