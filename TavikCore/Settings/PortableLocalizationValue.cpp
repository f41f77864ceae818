#include "TavikCore/Settings/PortableLocalizationValue.h"

#include <charconv>
#include <optional>

#include "TavikCore/Settings/LocalizerICU.h"
#include "TavikCore/Settings/StringsTable.h"

namespace tavik {

namespace {

constexpr std::string_view skippedSpecifiers = "0123456789.+-# hlLqzjt";
constexpr std::string_view conversionLetters = "@dDiuUfFeEgGsScCxXo";

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "<digits>$" at `j`: the argument number, and `j` moved past the "$". A
// number too large for any index selects nothing.
std::optional<std::size_t> positionalNumber(std::string_view format, std::size_t& j) {
  std::size_t end = j;
  while (end < format.size() && isDigit(format[end])) ++end;
  if (end == j || end >= format.size() || format[end] != '$') return std::nullopt;
  std::size_t number = 0;
  auto [ptr, ec] = std::from_chars(format.data() + j, format.data() + end, number);
  if (ec != std::errc()) number = SIZE_MAX;
  j = end + 1;
  return number;
}

}  // namespace

std::string_view PortableLocalizationValue::Argument::placeholder() const {
  switch (kind()) {
    case Kind::text:
      return "%@";
    case Kind::integer:
      return "%lld";
    case Kind::unsigned_:
      return "%llu";
    case Kind::real:
      return "%lf";
  }
  return "%@";
}

PortableLocalizationValue::StringInterpolation::StringInterpolation(std::size_t literalCapacity,
                                                                    std::size_t interpolationCount) {
  key.reserve(literalCapacity + 4 * interpolationCount);
  arguments.reserve(interpolationCount);
}

void PortableLocalizationValue::StringInterpolation::appendLiteral(std::string_view literal) {
  for (char c : literal) {
    key += c;
    if (c == '%') key += '%';
  }
}

void PortableLocalizationValue::StringInterpolation::appendInterpolation(Argument value) {
  key += value.placeholder();
  arguments.push_back(std::move(value));
}

// Works on UTF-8 bytes: every character it looks for is ASCII, and no byte of a
// multi-byte sequence is ever ASCII, so scalars are never split.
std::string PortableLocalizationValue::format(std::string_view format,
                                              const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(format.size());
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 == format.size()) {
      out += '%';
      break;
    }
    if (format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    std::optional<std::size_t> position = positionalNumber(format, j);
    while (j < format.size() && skippedSpecifiers.find(format[j]) != std::string_view::npos) ++j;
    if (j >= format.size() || conversionLetters.find(format[j]) == std::string_view::npos) {
      out += '%';
      ++i;
      continue;
    }
    std::size_t index = position ? (*position == 0 ? SIZE_MAX : *position - 1) : next++;
    if (index < arguments.size()) out += arguments[index];
    i = j + 1;
  }
  return out;
}

}  // namespace tavik

namespace tavik {

namespace {

std::string rendered(const PortableLocalizationValue::Argument& argument, std::string_view locale) {
  using icu_bridge::Grouping;
  switch (argument.kind()) {
    case PortableLocalizationValue::Argument::Kind::text:
      return std::get<std::string>(argument.payload);
    case PortableLocalizationValue::Argument::Kind::integer:
      return icu_bridge::integer(std::get<std::int64_t>(argument.payload), locale, Grouping::locale);
    case PortableLocalizationValue::Argument::Kind::unsigned_:
      return icu_bridge::unsignedInteger(std::get<std::uint64_t>(argument.payload), locale, Grouping::locale);
    case PortableLocalizationValue::Argument::Kind::real:
      return icu_bridge::real(std::get<double>(argument.payload), 6, locale, Grouping::locale);
  }
  return {};
}

}  // namespace

std::string PortableLocalizationValue::resolved(const StringsTable* table, std::string_view locale) const {
  if (table) {
    if (auto found = table->entries.find(key); found != table->entries.end())
      return substituted(found->second, locale);
  }
  return substituted(key, locale);
}

std::string PortableLocalizationValue::substituted(std::string_view format, std::string_view locale) const {
  if (arguments.empty()) return std::string(format);
  std::vector<std::string> texts;
  texts.reserve(arguments.size());
  for (const Argument& argument : arguments) texts.push_back(rendered(argument, locale));
  return PortableLocalizationValue::format(format, texts);
}

}  // namespace tavik
