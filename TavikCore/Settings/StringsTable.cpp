#include "TavikCore/Settings/StringsTable.h"

namespace tavik {

StringsTable StringsTable::fromStrings(std::string_view) {
  return {};
}
StringsTable StringsTable::fromContentsOf(const std::filesystem::path&) {
  return {};
}

}  // namespace tavik
