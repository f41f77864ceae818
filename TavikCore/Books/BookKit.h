#pragma once
// The shared steps of the map folder's strict JSON books (roadside.json,
// signs.json, landmarks.json, ...). Every book reader follows one order:
//
//   1. refuse a file over the book's byte cap, at the empty path;
//   2. parse under the book's own JSONValue::ParseLimits; a JSONParseError
//      becomes a MapDecodeError at the empty path with its description;
//   3. open the top object with JSONFields at the empty path;
//   4. read the known keys in a fixed order, each through a field helper below
//      that takes its own message, so a book words its errors itself;
//   5. refuse the first key nothing read, in ascending order
//      (refuseUnknownKeys).
//
// The first problem throws; nothing partial comes back. A book's check turns
// that one error into one MapIssue at "<file> <path>" (BookFile::check).
//
// A typical reader:
//
//   const BookFile RoadsideBook::file{"roadside.json", 1'048'576, {10, 100'000, 256}, "1 MB"};
//   RoadsideBook RoadsideBook::read(ByteView data) {
//     constexpr std::string_view unknown = "isn't a field of roadside.json (...)";
//     return file.read<RoadsideBook>(data, unknown, [](JSONFields& top, RoadsideBook& b) {
//       b.scenes = ...;
//       b.farDetail = book::number(top, "farDetail", 25, 0, 10'000, "farDetail is 0–10,000 m");
//     });
//   }
//   RoadsideBook::Checked RoadsideBook::check(ByteView data, ...) {
//     auto checked = file.check([&] { return read(data); });
//     ... then the book's own findings, at file.issuePath(path)
//   }
//
// Entries of an object keyed by name are visited in ascending key order
// (eachEntry), so which of several bad entries is reported never varies.
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikCore/Model/Biome.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikCore/Models/BookReading.h"
#include "TavikCore/Models/QuotedName.h"
#include "TavikCore/Models/Vec3f.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Geometry/Point.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

// The book's result as a check hands it to the map checker: the book when it
// reads, and the issues found (one when it does not read).
template <class Book>
struct BookCheck {
  std::optional<Book> book;
  std::vector<MapIssue> issues;
};

// One book file: its name, byte cap, how the cap is worded and its parse limits.
struct BookFile {
  std::string_view name;      // "roadside.json": the start of every issue path
  std::int64_t maxBytes = 0;  // a file of exactly this size is read
  JSONValue::ParseLimits limits;
  // A file over the cap is refused with "<name> is over <capLabel>" ("1 MB",
  // "64 KB"), or, when the label is empty, "<name> is <size> bytes; it may be <maxBytes>".
  std::string_view capLabel;

  // Steps 1 and 2 above. Throws MapDecodeError at the empty path.
  JSONValue parse(ByteView data) const;
  // Steps 1 to 5 above: parses, opens the top object, runs `body(top, book)`
  // on a default book, then refuses the first key nothing read with `unknown`.
  template <class Book, class Body>
  Book read(ByteView data, std::string_view unknown, Body&& body) const {
    const JSONValue root = parse(data);
    JSONFields top(root, "");
    Book book;
    body(top, book);
    refuseUnknownKeys(top, std::string(unknown));
    return book;
  }

  // The message for a file of `size` bytes over the cap.
  std::string capMessage(std::size_t size) const;

  // "<name>" for the empty path, else "<name> <path>".
  std::string issuePath(std::string_view path) const;
  MapIssue issue(const MapDecodeError& error) const {
    return MapIssue::error(issuePath(error.path), error.message);
  }

  // Runs `read`; a MapDecodeError becomes the one issue at issuePath(path),
  // any other exception one issue at the file with its text. Never throws.
  template <class Read>
  auto check(Read&& read) const -> BookCheck<decltype(read())> {
    BookCheck<decltype(read())> out;
    try {
      out.book.emplace(read());
    } catch (const MapDecodeError& e) {
      out.issues.push_back(issue(e));
    } catch (const std::exception& e) {
      out.issues.push_back(MapIssue::error(std::string(name), e.what()));
    }
    return out;
  }
};

// Field helpers. Each marks its key used; a null value counts as absent; a
// value of the wrong JSON type fails with JSONFields' own message; a value out
// of its rule fails with the caller's `message` at the key's path.
namespace book {

[[noreturn]] void fail(std::string path, std::string message);

// The standard range message: "<key> is <low>–<high>", bounds as the canonical writer writes them.
std::string rangeMessage(std::string_view key, double low, double high);

bool inRange(double value, double low, double high);  // finite and within [low, high]

// A finite number within [low, high]; absent gives `fallback`.
double number(JSONFields& fields, std::string_view key, double fallback, double low, double high,
              std::string_view message);
// The same, required ("is missing (it's required)").
double needNumber(JSONFields& fields, std::string_view key, double low, double high,
                  std::string_view message);
// The same, absent giving nothing.
std::optional<double> optNumber(JSONFields& fields, std::string_view key, double low, double high,
                                std::string_view message);
// A whole number within [low, high] (JSONValue::integer's message for a fraction); absent gives `fallback`.
std::int64_t integer(JSONFields& fields, std::string_view key, std::int64_t fallback, std::int64_t low,
                     std::int64_t high, std::string_view message);

// A flag or any number; absent gives nothing.
std::optional<bool> optBool(JSONFields& fields, std::string_view key);
std::optional<double> anyNumber(JSONFields& fields, std::string_view key);

// A text that must be one of `names`; returns its index. Absent gives `fallback`.
std::size_t choice(JSONFields& fields, std::string_view key, std::size_t fallback,
                   std::initializer_list<std::string_view> names, std::string_view message);
template <class Enum>
Enum choice(JSONFields& fields, std::string_view key, Enum fallback,
            std::initializer_list<std::string_view> names, std::string_view message) {
  return static_cast<Enum>(choice(fields, key, static_cast<std::size_t>(fallback), names, message));
}

// A text that `valid` accepts; required or absent giving nothing.
std::string needText(JSONFields& fields, std::string_view key, bool (*valid)(std::string_view),
                     std::string_view message);
std::optional<std::string> optText(JSONFields& fields, std::string_view key, bool (*valid)(std::string_view),
                                   std::string_view message);

// How many elements or entries a list or object may hold, and the message when
// it holds another number. Books count either before reading any element (a
// cheap refusal of a huge list) or after reading all (so an element's own
// fault is reported first); `when` says which.
struct Count {
  enum class When { before, after };
  std::size_t least = 0;
  std::size_t most = SIZE_MAX;
  std::string_view message;
  When when = When::after;
  bool holds(std::size_t n) const { return n >= least && n <= most; }
};

// Reads the list at `key` with `reader(element, elementPath)`, in list order,
// and tests its length. Absent gives an empty list, which the count may refuse
// at the key's path; `required` makes absence "is missing (it's required)".
template <class Reader>
auto countedList(JSONFields& fields, std::string_view key, const Count& count, Reader&& reader,
                 bool required = false) {
  using Element = decltype(reader(std::declval<const JSONValue&>(), std::declval<const std::string&>()));
  std::string path = fields.at(key);
  const JSONValue* v = required ? &fields.need(key) : fields.find(key);
  std::vector<Element> out;
  if (v) {
    const JSONArray& elements = JSONValue::array(*v, path);
    if (count.when == Count::When::before && !count.holds(elements.size()))
      fail(path, std::string(count.message));
    out.reserve(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
      out.push_back(reader(elements[i], JSONValue::elementPath(path, i)));
  }
  if (!count.holds(out.size())) fail(path, std::string(count.message));
  return out;
}

// An object keyed by name: `notObject` when the value is not an object, the
// count (always tested before any entry) at the key's path. Absent gives
// nothing, or "is missing (it's required)" when `required`.
const JSONObject* keyed(JSONFields& fields, std::string_view key, std::string_view notObject,
                        const Count& count, bool required = false);

// Calls `visit(name, value, entryPath)` for every entry, in ascending order of
// the keys' (NFC) bytes, so the entry reported first is the same on every run.
template <class Visit>
void eachEntry(const JSONObject& object, const std::string& path, Visit&& visit) {
  for (const auto& m : object.members()) visit(m.key, m.value, path.empty() ? m.key : path + "." + m.key);
}

inline constexpr std::string_view biomeMessage =
    "a country is one of coast, village, forest, desert, alpine, snow, city, grid, mars";
// The biome whose file name is `name`, else `message` at `path`.
Biome biome(std::string_view name, const std::string& path, std::string_view message = biomeMessage);

// A "#rrggbb" text (either case) in linear light, else `message` at `path`.
inline constexpr std::string_view colourMessage = "a colour is \"#rrggbb\"";
Vec3f colour(std::string_view text, const std::string& path, std::string_view message = colourMessage);

// A point of the map's plane within 1,000 km of its origin on each axis,
// else "a point is within 1,000 km of the map's origin" at `path`.
void nearOrigin(Point2 point, const std::string& path);

// Route ids by the name rule, absent giving none; a bad id fails at the
// key's path with "“<id>” isn't a route's id".
std::vector<std::string> routes(JSONFields& fields, std::string_view key);

// A list of biome names at `key`, absent giving none; a bad name fails at
// its element's path with `message`.
std::vector<Biome> biomes(JSONFields& fields, std::string_view key, std::string_view message = biomeMessage);

// The name rule of map files and of the names inside books (MapWad::isName).
bool isName(std::string_view text);
// User-perceived characters (extended grapheme clusters).
std::size_t characters(std::string_view text);
// Whether the text has `least` to `most` characters; counts them only when
// its bytes alone can't tell (a character is at least one byte).
bool charactersWithin(std::string_view text, std::size_t least, std::size_t most);

}  // namespace book

}  // namespace tavik
