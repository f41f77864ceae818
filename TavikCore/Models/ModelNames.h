#pragma once
// The one narrow alphabet for model and material names, which end up in file
// names, resource paths and OBJ statements.
#include <optional>
#include <string>
#include <string_view>

#include "TavikCore/Container/MapWad.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct ModelNames {
  // 1 to 64 bytes, each one of 0-9 A-Z a-z "_" "-" ".". Works on the bytes
  // as they stand, so non-ASCII text fails.
  static bool isValid(std::string_view bytes);
  static bool isValid(ByteView bytes) { return isValid(asText(bytes)); }

  // Where the model library finds a model: its library and file stem.
  struct LibraryFile {
    std::string library;
    std::string stem;
    friend bool operator==(const LibraryFile&, const LibraryFile&) = default;
  };
  // "library:name" split at its first ":" ("base" when there is none); both
  // halves must be valid names. The stem is the name with the level's suffix.
  static std::optional<LibraryFile> libraryFile(std::string_view reference, MapWad::ModelLevel level);
};

}  // namespace tavik
