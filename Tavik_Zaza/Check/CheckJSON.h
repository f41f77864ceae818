#pragma once
// How the check analysis reads a map's JSON files: one set of parse limits
// for every reader, and a file that does not parse under them is passed over
// (the validator reports it).
#include <optional>

#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

struct CheckJSON {
  static constexpr JSONValue::ParseLimits limits{48, 8'000'000, 65'536};

  // The document, or nothing for a missing file or one that does not parse.
  static std::optional<JSONValue> parse(const SharedBytes& bytes);
  static std::optional<JSONValue> parse(const FileSet& files, const std::string& path);
};

}  // namespace tavik
