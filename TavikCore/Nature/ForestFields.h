#pragma once
// The value readers every recipe of the forest book shares: one open object
// of the file with the book's plants at hand. Each read marks its key used;
// a null value counts as absent.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Books/BookKit.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Nature/ForestBook.h"

namespace tavik {

class ForestFields {
 public:
  using Pick = ForestBook::Pick;
  using Range = ForestBook::Range;
  using Palette = ForestBook::Palette;

  ForestFields(const JSONValue& value, std::string path, const ForestBook::Plants& plants)
      : fields_(value, std::move(path)), plants_(plants) {}

  const std::string& path() const { return fields_.path(); }
  std::string at(std::string_view key) const { return fields_.at(key); }
  const ForestBook::Plants& plants() const { return plants_; }

  // A number within [low, high] ("<key> is <low>–<high>"): required, or
  // absent giving `fallback`.
  float number(std::string_view key, double low, double high);
  float number(std::string_view key, double low, double high, float fallback);
  // Absent gives nothing; present, as a required number.
  std::optional<float> optNumber(std::string_view key, double low, double high);
  // A whole number within [low, high]; absent gives `fallback`.
  std::int64_t whole(std::string_view key, std::int64_t low, std::int64_t high, std::int64_t fallback);
  // Two numbers, least first, both within [low, high]: required or defaulted.
  Range range(std::string_view key, double low, double high, std::optional<Range> fallback = {});
  // A list of ["plant", weight]: 1 to 32, or also none when `optional`.
  std::vector<Pick> picks(std::string_view key, bool optional = false);
  // The meadow's grass: the weight is tested first, and a bad weight reads as
  // a malformed pick.
  std::vector<Pick> meadowPicks(std::string_view key);
  // A required name of one of the book's plants.
  std::string plant(std::string_view key);
  // "palettes": 1 to 32 palettes of 1 to 16 "#rrggbb" colours.
  std::vector<Palette> palettes();
  // A required list whose elements `reader(value, path)` reads, then counted.
  template <class Reader>
  auto list(std::string_view key, const book::Count& count, Reader&& reader) {
    return book::countedList(fields_, key, count, reader, true);
  }
  // An object under `key`: required, or absent giving nothing.
  ForestFields object(std::string_view key);
  std::optional<ForestFields> optObject(std::string_view key);
  // Refuses the first key nothing read: "isn't one of its fields (<keys>)".
  void done(std::string_view keys) const;

 private:
  Pick pick(const JSONValue& element, const std::string& path, bool weightFirst) const;
  std::vector<Pick> pickList(std::string_view key, bool optional, bool weightFirst);
  const std::string& known(const std::string& name, const std::string& path) const;

  JSONFields fields_;
  const ForestBook::Plants& plants_;
};

}  // namespace tavik
