#include "TavikNet/Discovery/Bencode.h"

#include <charconv>

#include "TavikFoundation/Text/UTF8Lossy.h"

namespace tavik {

const BValue* BValue::operator[](const std::string& key) const {
  const Dict* d = dict();
  if (!d) return nullptr;
  auto it = d->find(key);
  return it == d->end() ? nullptr : &it->second;
}

namespace Bencode {

namespace {

void writeString(ByteView bytes, Bytes& into) {
  std::string length = std::to_string(bytes.size());
  into.insert(into.end(), length.begin(), length.end());
  into.push_back(':');
  into.insert(into.end(), bytes.begin(), bytes.end());
}

bool isDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

std::optional<BValue> readInteger(ByteView bytes, std::size_t& at) {
  ++at;
  bool negative = at < bytes.size() && bytes[at] == '-';
  if (negative) ++at;
  // The magnitude wraps on overflow, as peers' own readers do.
  std::uint64_t magnitude = 0;
  std::size_t digits = 0;
  while (at < bytes.size() && isDigit(bytes[at])) {
    magnitude = magnitude * 10 + (bytes[at] - '0');
    ++at;
    ++digits;
  }
  if (digits == 0 || at >= bytes.size() || bytes[at] != 'e') return std::nullopt;
  ++at;
  if (negative) magnitude = 0 - magnitude;
  return BValue(static_cast<std::int64_t>(magnitude));
}

std::optional<BValue> readString(ByteView bytes, std::size_t& at) {
  std::size_t length = 0;
  while (true) {
    if (at >= bytes.size()) return std::nullopt;
    std::uint8_t c = bytes[at];
    if (c == ':') break;
    if (!isDigit(c)) return std::nullopt;
    length = length * 10 + (c - '0');
    if (length > maxStringLength) return std::nullopt;
    ++at;
  }
  ++at;
  if (bytes.size() - at < length) return std::nullopt;
  Bytes out(bytes.begin() + static_cast<std::ptrdiff_t>(at),
            bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
  at += length;
  return BValue(std::move(out));
}

}  // namespace

void write(const BValue& value, Bytes& into) {
  if (const auto* number = value.integer()) {
    into.push_back('i');
    std::string digits = std::to_string(*number);
    into.insert(into.end(), digits.begin(), digits.end());
    into.push_back('e');
  } else if (const auto* bytes = value.bytes()) {
    writeString(*bytes, into);
  } else if (const auto* list = value.list()) {
    into.push_back('l');
    for (const BValue& element : *list) write(element, into);
    into.push_back('e');
  } else {
    into.push_back('d');
    for (const auto& [key, element] : *value.dict()) {
      writeString(asBytes(key), into);
      write(element, into);
    }
    into.push_back('e');
  }
}

Bytes encode(const BValue& value) {
  Bytes out;
  write(value, out);
  return out;
}

std::optional<BValue> read(ByteView bytes, std::size_t& at, int depth) {
  if (at >= bytes.size() || depth >= maxDepth) return std::nullopt;
  std::uint8_t lead = bytes[at];
  if (lead == 'i') return readInteger(bytes, at);
  if (isDigit(lead)) return readString(bytes, at);
  if (lead != 'd' && lead != 'l') return std::nullopt;
  ++at;
  BValue::List list;
  BValue::Dict dict;
  while (true) {
    if (at >= bytes.size()) return std::nullopt;
    if (bytes[at] == 'e') {
      ++at;
      return lead == 'l' ? BValue(std::move(list)) : BValue(std::move(dict));
    }
    if (lead == 'l') {
      auto element = read(bytes, at, depth + 1);
      if (!element) return std::nullopt;
      list.push_back(std::move(*element));
      continue;
    }
    auto key = read(bytes, at, depth + 1);
    if (!key || !key->bytes()) return std::nullopt;
    auto element = read(bytes, at, depth + 1);
    if (!element) return std::nullopt;
    dict.insert_or_assign(lossyUTF8(asText(*key->bytes())), std::move(*element));
  }
}

std::optional<BValue> decode(ByteView bytes) {
  std::size_t at = 0;
  return read(bytes, at, 0);
}

}  // namespace Bencode
}  // namespace tavik
