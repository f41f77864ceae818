#include "TavikCore/Models/ModelNames.h"

namespace tavik {

bool ModelNames::isValid(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > 64) return false;
  for (unsigned char c : bytes) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
              c == '.' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<ModelNames::LibraryFile> ModelNames::libraryFile(std::string_view reference,
                                                               MapWad::ModelLevel level) {
  std::string_view library = "base";
  std::string_view name = reference;
  if (auto colon = reference.find(':'); colon != std::string_view::npos) {
    library = reference.substr(0, colon);
    name = reference.substr(colon + 1);
  }
  if (!isValid(library) || !isValid(name)) return std::nullopt;
  return LibraryFile{std::string(library), std::string(name) + std::string(MapWad::rawValue(level))};
}

}  // namespace tavik
