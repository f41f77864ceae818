#include "TavikCore/Settings/LocalizerICU.h"

#include <unicode/numberformatter.h>

#include <vector>

namespace tavik::icu_bridge {

icu::Locale locale(std::string_view identifier) {
  std::string id(identifier);
  if (id.find('_') == std::string::npos) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale tagged = icu::Locale::forLanguageTag(id, status);
    if (U_SUCCESS(status) && !tagged.isBogus()) return tagged;
  }
  return icu::Locale::createFromName(id.c_str());
}

std::string utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

icu::UnicodeString unicode(std::string_view utf8) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

}  // namespace tavik::icu_bridge

namespace tavik::icu_bridge {

namespace {

using icu::number::LocalizedNumberFormatter;

struct CachedFormatter {
  std::string locale;
  Grouping grouping;
  int minimumDigits;
  int fractionDigits;
  LocalizedNumberFormatter formatter;
};

// The formatter of one locale and shape, kept per thread: ICU formatters are
// costly to make and not meant to be shared between threads. A screen uses a
// handful of shapes, so a short list searched in order is enough.
const LocalizedNumberFormatter& formatter(std::string_view localeID, Grouping grouping, int minimumDigits,
                                          int fractionDigits) {
  thread_local std::vector<CachedFormatter> cache;
  for (const CachedFormatter& entry : cache) {
    if (entry.fractionDigits == fractionDigits && entry.minimumDigits == minimumDigits &&
        entry.grouping == grouping && entry.locale == localeID) {
      return entry.formatter;
    }
  }
  if (cache.size() >= 32) cache.erase(cache.begin());
  auto made = icu::number::NumberFormatter::withLocale(locale(localeID))
                  .grouping(grouping == Grouping::none ? UNUM_GROUPING_OFF : UNUM_GROUPING_AUTO)
                  .integerWidth(icu::number::IntegerWidth::zeroFillTo(minimumDigits))
                  .precision(icu::number::Precision::fixedFraction(fractionDigits))
                  .roundingMode(UNUM_ROUND_HALFEVEN);
  cache.push_back({std::string(localeID), grouping, minimumDigits, fractionDigits, std::move(made)});
  return cache.back().formatter;
}

}  // namespace

std::string integer(std::int64_t value, std::string_view locale, Grouping grouping, int minimumDigits) {
  UErrorCode status = U_ZERO_ERROR;
  return utf8(formatter(locale, grouping, minimumDigits, 0).formatInt(value, status).toString(status));
}

std::string unsignedInteger(std::uint64_t value, std::string_view locale, Grouping grouping) {
  UErrorCode status = U_ZERO_ERROR;
  std::string digits = std::to_string(value);
  return utf8(formatter(locale, grouping, 1, 0).formatDecimal(digits.c_str(), status).toString(status));
}

std::string real(double value, int fractionDigits, std::string_view locale, Grouping grouping) {
  UErrorCode status = U_ZERO_ERROR;
  return utf8(formatter(locale, grouping, 1, fractionDigits).formatDouble(value, status).toString(status));
}

}  // namespace tavik::icu_bridge
