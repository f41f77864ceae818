#pragma once
// Bencoded values, the encoding of the DHT's messages. The reader takes
// datagrams from anyone, so it is strict about length and nesting and never
// throws; it is lenient about leading zeros and key order.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct BValue {
  using List = std::vector<BValue>;
  // Keys compare as unsigned bytes, which is the order the writer needs.
  using Dict = std::map<std::string, BValue>;

  std::variant<std::int64_t, Bytes, List, Dict> value;

  BValue() : value(std::int64_t{0}) {}
  BValue(std::int64_t number) : value(number) {}
  BValue(Bytes bytes) : value(std::move(bytes)) {}
  BValue(List list) : value(std::move(list)) {}
  BValue(Dict dict) : value(std::move(dict)) {}
  static BValue text(std::string_view text) { return BValue(toBytes(text)); }

  const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value); }
  const Bytes* bytes() const { return std::get_if<Bytes>(&value); }
  const List* list() const { return std::get_if<List>(&value); }
  const Dict* dict() const { return std::get_if<Dict>(&value); }
  // The value under `key` of a dictionary; nothing for a missing key or a
  // value that is no dictionary.
  const BValue* operator[](const std::string& key) const;

  friend bool operator==(const BValue&, const BValue&) = default;
};

namespace Bencode {
inline constexpr int maxDepth = 32;
inline constexpr std::size_t maxStringLength = 0xFFFFF;

void write(const BValue& value, Bytes& into);
Bytes encode(const BValue& value);
// One value from `position` on; the position moves past it. Nothing for
// anything that is not one well-formed value within the limits; the position
// then means nothing.
std::optional<BValue> read(ByteView bytes, std::size_t& position, int depth = 0);
// A whole message: the first value, bytes after it ignored.
std::optional<BValue> decode(ByteView bytes);
}  // namespace Bencode

}  // namespace tavik
