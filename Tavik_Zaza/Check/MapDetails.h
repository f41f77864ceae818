#pragma once
// The six fields of map.json an author edits in the Details form: read as
// text, judged, set in the tree and written back as new map.json bytes.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/JSON/JSONValue.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

struct MapDetails {
  // The raw value of each field is its member's name in map.json.
  enum class Field { name, blurb, author, version, license, credits };
  static constexpr std::array<Field, 6> fields = {Field::name,    Field::blurb,   Field::author,
                                                  Field::version, Field::license, Field::credits};

  struct Licence {
    std::string_view id;  // the value written into "license"
    std::string_view title;
    friend bool operator==(const Licence&, const Licence&) = default;
  };
  static constexpr std::array<Licence, 4> licences = {
      Licence{"CC-BY-4.0", "Creative Commons Attribution 4.0"},
      Licence{"CC-BY-SA-4.0", "Creative Commons Attribution-ShareAlike 4.0"},
      Licence{"CC0-1.0", "Public domain (CC0)"},
      Licence{"ODbL-1.0", "Open Database Licence (OpenStreetMap data)"}};

  static std::string_view rawValue(Field field);
  static std::optional<Field> fieldFromRaw(std::string_view raw);

  // The field as text; empty when the tree is not an object or the member
  // is missing or of another type.
  static std::string read(Field field, const JSONValue& tree);
  // The complaint about a proposed value, or nothing.
  static std::optional<std::string> problem(Field field, const std::string& text);
  // A copy of the tree with the field set.
  static JSONValue setting(Field field, const std::string& text, const JSONValue& tree);
  // The new map.json bytes, or nothing when there is nothing to write (no
  // map.json, one that does not parse, or the field already equal).
  static std::optional<Bytes> changed(Field field, const std::string& text, const FileSet& files);

  // An optional sign and decimal digits within 64 bits, nothing else.
  static std::optional<std::int64_t> wholeNumber(std::string_view text);
};

}  // namespace tavik
