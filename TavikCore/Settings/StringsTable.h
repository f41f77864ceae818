#pragma once
// A language's key-to-translation table, read from a "Localizable.strings" file.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavik {

class StringsTable {
 public:
  // The bytes of a strings file decode neither as UTF-16 (with its mark) nor as UTF-8.
  struct InapplicableStringEncoding : std::runtime_error {
    InapplicableStringEncoding()
        : std::runtime_error(
              "The file couldn't be opened because the text encoding of its contents can't be determined.") {}
  };
  // The file itself could not be read.
  struct FileReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  std::map<std::string, std::string> entries;

  StringsTable() = default;
  explicit StringsTable(std::map<std::string, std::string> entries) : entries(std::move(entries)) {}
  // Parses the text of a strings file; never fails, skipping what it cannot read.
  static StringsTable fromStrings(std::string_view text);
  // Decodes the bytes of a strings file (UTF-16 after its byte-order mark, else
  // UTF-8) and parses them; throws InapplicableStringEncoding.
  static StringsTable fromBytes(std::string_view bytes);
  // Reads and decodes a strings file; throws FileReadError or InapplicableStringEncoding.
  static StringsTable fromContentsOf(const std::filesystem::path& file);

  bool operator==(const StringsTable&) const = default;
};

}  // namespace tavik
