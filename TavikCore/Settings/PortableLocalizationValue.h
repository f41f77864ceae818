#pragma once
// A localisable text: a lookup key in which interpolated values stand as typed
// placeholders ("%@" text, "%lld" signed, "%llu" unsigned, "%lf" real, "%%" a
// literal percent sign), with the values themselves.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tavik {

class StringsTable;

struct PortableLocalizationValue {
  // One interpolated value. `real` compares numerically: 0 equals -0, a NaN equals nothing.
  struct Argument {
    enum class Kind { text, integer, unsigned_, real };
    std::variant<std::string, std::int64_t, std::uint64_t, double> payload;

    Argument(std::string text) : payload(std::move(text)) {}
    Argument(std::string_view text) : payload(std::string(text)) {}
    Argument(const char* text) : payload(std::string(text)) {}
    Argument(char c) : payload(std::string(1, c)) {}
    template <std::signed_integral T>
    requires(!std::same_as<T, char>) Argument(T value) : payload(std::int64_t{value}) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Argument(T value)
        : payload(std::uint64_t{value}) {}
    template <std::floating_point T>
    Argument(T value) : payload(static_cast<double>(value)) {}

    Kind kind() const { return static_cast<Kind>(payload.index()); }
    // The placeholder this kind of value writes into a key.
    std::string_view placeholder() const;
    bool operator==(const Argument&) const = default;
  };

  // Builds a key from literal pieces and values in source order, as interpolated
  // text would: literals get every "%" doubled, values their placeholder.
  struct StringInterpolation {
    std::string key;
    std::vector<Argument> arguments;
    StringInterpolation(std::size_t literalCapacity, std::size_t interpolationCount);
    void appendLiteral(std::string_view literal);
    void appendInterpolation(Argument value);
  };

  std::string key;
  std::vector<Argument> arguments;

  PortableLocalizationValue() = default;
  // Plain text: the key is exactly the text, nothing escaped, no arguments.
  PortableLocalizationValue(std::string_view text) : key(text) {}
  PortableLocalizationValue(const char* text) : key(text) {}
  PortableLocalizationValue(std::string key, std::vector<Argument> arguments)
      : key(std::move(key)), arguments(std::move(arguments)) {}
  explicit PortableLocalizationValue(StringInterpolation built)
      : key(std::move(built.key)), arguments(std::move(built.arguments)) {}

  // The table's entry for the key (else the key) with the arguments rendered for
  // the locale (an ICU locale identifier) and put in.
  std::string resolved(const StringsTable* table, std::string_view locale) const;
  // The arguments rendered for the locale and put into `format`; `format` as it
  // is when there are no arguments.
  std::string substituted(std::string_view format, std::string_view locale) const;

  // Puts finished argument texts into a printf-style format; understands
  // positional placeholders ("%2$@"). Never fails.
  static std::string format(std::string_view format, const std::vector<std::string>& arguments);

  bool operator==(const PortableLocalizationValue&) const = default;
};

}  // namespace tavik
