#pragma once
// Enumerations that are stored or shown have one fixed text form per case.
// Each such enumeration lists its cases once, in declaration order, in an
// EnumTraits specialisation; the lookups and the JSON reading and writing
// here work from that one table.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

template <class E>
struct EnumCase {
  E value;
  std::string_view text;
};

// Specialise with `static constexpr std::array<EnumCase<E>, N> cases` and
// `static constexpr std::string_view what` (a name for error messages).
template <class E>
struct EnumTraits;

template <class E>
constexpr std::string_view rawValue(E value) {
  for (const auto& c : EnumTraits<E>::cases) {
    if (c.value == value) return c.text;
  }
  return {};
}

// The case whose text form is exactly `text`; none for any other text.
template <class E>
constexpr std::optional<E> fromRawValue(std::string_view text) {
  for (const auto& c : EnumTraits<E>::cases) {
    if (c.text == text) return c.value;
  }
  return std::nullopt;
}

template <class E>
constexpr auto allCases() {
  std::array<E, EnumTraits<E>::cases.size()> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = EnumTraits<E>::cases[i].value;
  return out;
}

template <class E>
JSONValue enumJSON(E value) {
  return JSONValue::string(std::string(rawValue(value)));
}

// Reads a JSON string naming a case; anything else fails at `path`.
template <class E>
E readEnum(const JSONValue& json, const std::string& path) {
  std::string text = JSONValue::string(json, path);
  if (auto value = fromRawValue<E>(text)) return *value;
  throw MapDecodeError(path, "\"" + text + "\" is not a known " + std::string(EnumTraits<E>::what));
}

// The case a JSON value names, or none for a value of another type or an unknown text.
template <class E>
std::optional<E> enumFrom(const JSONValue* json) {
  if (!json || !json->asString()) return std::nullopt;
  return fromRawValue<E>(*json->asString());
}

}  // namespace tavik
