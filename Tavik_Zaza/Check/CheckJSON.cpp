#include "Tavik_Zaza/Check/CheckJSON.h"

namespace tavik {

std::optional<JSONValue> CheckJSON::parse(const SharedBytes& bytes) {
  if (!bytes) return std::nullopt;
  try {
    return JSONValue::parse(*bytes, limits);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<JSONValue> CheckJSON::parse(const FileSet& files, const std::string& path) {
  return parse(MapFiles::find(files, path));
}

}  // namespace tavik
