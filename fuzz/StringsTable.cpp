// fuzz-links: TavikCore
// The strings-file reader and the argument substitution, over any bytes: a
// translation table comes from a file the program does not control.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Settings/PortableLocalizationValue.h"
#include "TavikCore/Settings/StringsTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    tavik::StringsTable table = tavik::StringsTable::fromBytes(bytes);
    const std::vector<std::string> arguments = {"a", "b"};
    for (const auto& [key, value] : table.entries) tavik::PortableLocalizationValue::format(value, arguments);
  } catch (const tavik::StringsTable::InapplicableStringEncoding&) {
  }
  tavik::StringsTable::fromStrings(bytes);
  tavik::PortableLocalizationValue::format(bytes, {"x"});
  return 0;
}
