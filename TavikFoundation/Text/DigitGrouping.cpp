#include "TavikFoundation/Text/DigitGrouping.h"

#include <unicode/numberformatter.h>

#include <mutex>

namespace tavik {

namespace {

struct Setting {
  std::mutex lock;
  std::string localeID = DigitGrouping::defaultLocale;
};

Setting& setting() {
  static Setting shared;
  return shared;
}

}  // namespace

void DigitGrouping::setLocale(const std::string& localeID) {
  std::lock_guard guard(setting().lock);
  setting().localeID = localeID;
}

std::string DigitGrouping::locale() {
  std::lock_guard guard(setting().lock);
  return setting().localeID;
}

std::string DigitGrouping::format(std::int64_t value) {
  UErrorCode status = U_ZERO_ERROR;
  auto formatted = icu::number::NumberFormatter::withLocale(icu::Locale(locale().c_str()))
                       .grouping(UNUM_GROUPING_ON_ALIGNED)
                       .formatInt(value, status);
  std::string out;
  if (U_SUCCESS(status)) formatted.toString(status).toUTF8String(out);
  return U_SUCCESS(status) ? out : std::to_string(value);
}

}  // namespace tavik
