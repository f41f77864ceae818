#pragma once
// Small bridges between our UTF-8 texts and locale identifiers and ICU's types.
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::icu_bridge {

// A locale from a BCP 47 tag ("zh-Hant-TW") or an ICU/POSIX name ("de_AT").
icu::Locale locale(std::string_view identifier);
std::string utf8(const icu::UnicodeString& text);
icu::UnicodeString unicode(std::string_view utf8);

// Numbers in a locale's digits and decimal mark, with its grouping or none.
// Formatters are made once per thread, locale and shape.
enum class Grouping { none, locale };
std::string integer(std::int64_t value, std::string_view locale, Grouping grouping, int minimumDigits = 1);
std::string unsignedInteger(std::uint64_t value, std::string_view locale, Grouping grouping);
std::string real(double value, int fractionDigits, std::string_view locale, Grouping grouping);

}  // namespace tavik::icu_bridge
