#include "TavikCore/Settings/Format.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/rbnf.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "TavikCore/Settings/LocalizerICU.h"

namespace tavik {

namespace {

constexpr double metresPerKilometre = 1000;
constexpr double metresPerMile = 1609.344;
constexpr double yardsPerMetre = 1.09361;
constexpr double feetPerMetre = 3.28084;
constexpr double kmhPerMetrePerSecond = 3.6;
constexpr double mphPerMetrePerSecond = 2.23694;
constexpr int mostDecimals = 999;
constexpr const char* minusSign = "\u2212";
constexpr const char* metresComment = "A distance or height in metres: %@ is the number.";

// A whole number for a rounded value: NaN gives 0 and values outside the
// 64-bit range the nearest end of it, so no input is undefined behaviour.
std::int64_t saturated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
  if (value < -0x1p63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

std::int64_t rounded(double value) {
  return saturated(std::round(value));
}

// The value rounded to the nearest multiple of `step`, saturated like `rounded`.
std::int64_t roundedTo(double value, double step) {
  return saturated(std::round(value / step) * step);
}

double finiteOrZero(double value) {
  return std::isfinite(value) ? value : 0;
}

std::string digits(std::int64_t value) {
  std::array<char, 24> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

// "%.<decimals>f" in the POSIX locale, whatever the process's C locale says.
std::string posixFixed(double value, int decimals) {
  std::string out(32 + static_cast<std::size_t>(decimals) + 310, '\0');
  auto result = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, decimals);
  out.resize(static_cast<std::size_t>(result.ptr - out.data()));
  return out;
}

std::string englishSuffix(std::int64_t number) {
  std::int64_t hundreds = number % 100;
  if (hundreds == 11 || hundreds == 12 || hundreds == 13) return "th";
  switch (number % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

// A unit word or short template; the comment is the translator's note and
// travels with the key so that the tables can be checked against the code.
std::string lookup(Localizer& localizer, PortableLocalizationValue value, const char* /*comment*/) {
  return localizer.text(value);
}

std::string withUnit(Localizer& localizer, const char* key, std::string number, const char* comment) {
  return lookup(localizer, PortableLocalizationValue(key, {std::move(number)}), comment);
}

std::string formatLocaleOrDevice(const Localizer& localizer) {
  return localizer.formatLocale().value_or(localizer.deviceLocale());
}

icu::DateFormat::EStyle icuStyle(Format::DateStyle style) {
  switch (style) {
    case Format::DateStyle::omitted:
      return icu::DateFormat::kNone;
    case Format::DateStyle::numeric:
      return icu::DateFormat::kShort;
    case Format::DateStyle::abbreviated:
      return icu::DateFormat::kMedium;
    case Format::DateStyle::long_:
      return icu::DateFormat::kLong;
    case Format::DateStyle::complete:
      return icu::DateFormat::kFull;
  }
  return icu::DateFormat::kNone;
}

icu::DateFormat::EStyle icuStyle(Format::TimeStyle style) {
  switch (style) {
    case Format::TimeStyle::omitted:
      return icu::DateFormat::kNone;
    case Format::TimeStyle::shortened:
      return icu::DateFormat::kShort;
    case Format::TimeStyle::standard:
      return icu::DateFormat::kMedium;
    case Format::TimeStyle::complete:
      return icu::DateFormat::kLong;
  }
  return icu::DateFormat::kNone;
}

UDate icuDate(Format::Date date) {
  return static_cast<UDate>(
      std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

std::string formatted(icu::DateFormat* format, Format::Date date) {
  if (!format) return {};
  std::unique_ptr<icu::DateFormat> owned(format);
  icu::UnicodeString out;
  owned->format(icuDate(date), out);
  return icu_bridge::utf8(out);
}

std::string formattedNumber(const icu::number::LocalizedNumberFormatter& formatter, double value) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text = formatter.formatDouble(value, status).toString(status);
  return U_SUCCESS(status) ? icu_bridge::utf8(text) : std::string();
}

// A byte count in decimal units, whole kilobytes, one decimal of megabytes and
// two of anything larger, as file sizes are shown.
std::string byteCount(std::int64_t count, const icu::Locale& locale) {
  using icu::number::NumberFormatter;
  using icu::number::Precision;
  double magnitude = std::fabs(static_cast<double>(count));
  if (magnitude < 1000 && count != 0) {
    return formattedNumber(NumberFormatter::withLocale(locale)
                               .unit(icu::MeasureUnit::getByte())
                               .unitWidth(UNUM_UNIT_WIDTH_FULL_NAME),
                           static_cast<double>(count));
  }
  struct Step {
    double size;
    icu::MeasureUnit unit;
    int decimals;
  };
  const Step steps[] = {{1e3, icu::MeasureUnit::getKilobyte(), 0},
                        {1e6, icu::MeasureUnit::getMegabyte(), 1},
                        {1e9, icu::MeasureUnit::getGigabyte(), 2},
                        {1e12, icu::MeasureUnit::getTerabyte(), 2},
                        {1e15, icu::MeasureUnit::getPetabyte(), 2}};
  const Step* step = &steps[0];
  for (const Step& s : steps) {
    if (magnitude >= s.size) step = &s;
  }
  return formattedNumber(NumberFormatter::withLocale(locale)
                             .unit(step->unit)
                             .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                             .precision(Precision::maxFraction(step->decimals)),
                         static_cast<double>(count) / step->size);
}

// "Zero kB": the locale's word for zero, capitalised, in place of the digit.
std::string zeroBytes(const icu::Locale& locale) {
  std::string text = byteCount(0, locale);
  std::string zero = icu_bridge::integer(0, locale.getName(), icu_bridge::Grouping::none);
  UErrorCode status = U_ZERO_ERROR;
  auto spellout = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, locale, status);
  std::size_t at = text.find(zero);
  if (U_FAILURE(status) || !spellout || at == std::string::npos) return text;
  icu::UnicodeString word;
  spellout->format(0.0, word);
  if (word.isEmpty()) return text;
  word.replace(0, U16_LENGTH(word.char32At(0)),
               icu::UnicodeString(static_cast<UChar32>(u_totitle(word.char32At(0)))));
  return text.replace(at, zero.size(), icu_bridge::utf8(word));
}

}  // namespace

std::string Format::numberIn(double value, int decimals, const std::optional<std::string>& locale) {
  if (!std::isfinite(value)) value = 0;
  decimals = std::clamp(decimals, 0, mostDecimals);
  if (locale) return icu_bridge::real(value, decimals, *locale, icu_bridge::Grouping::none);
  return posixFixed(value, decimals);
}

std::string Format::integerIn(std::int64_t value, const std::optional<std::string>& locale) {
  return locale ? icu_bridge::integer(value, *locale, icu_bridge::Grouping::none) : digits(value);
}

std::string Format::twoDigits(std::int64_t value, const std::optional<std::string>& locale) {
  if (locale) return icu_bridge::integer(value, *locale, icu_bridge::Grouping::none, 2);
  return value >= 0 && value < 10 ? "0" + digits(value) : digits(value);
}

std::string Format::number(double value, int decimals, Localizer& localizer) {
  return numberIn(value, decimals, localizer.formatLocale());
}

std::string Format::integer(std::int64_t value, Localizer& localizer) {
  return integerIn(value, localizer.formatLocale());
}

std::string Format::clock(double seconds, Localizer& localizer) {
  std::int64_t s = std::isfinite(seconds) && seconds < 1e9 ? std::max<std::int64_t>(0, rounded(seconds)) : 0;
  std::optional<std::string> locale = localizer.formatLocale();
  if (s < 3600) return integerIn(s / 60, locale) + ":" + twoDigits(s % 60, locale);
  return integerIn(s / 3600, locale) + ":" + twoDigits(s / 60 % 60, locale) + ":" + twoDigits(s % 60, locale);
}

std::string Format::gap(double seconds, Localizer& localizer) {
  seconds = finiteOrZero(seconds);
  std::int64_t s = rounded(std::fabs(seconds));
  std::string sign = seconds >= 0 ? "+" : minusSign;
  std::optional<std::string> locale = localizer.formatLocale();
  if (s >= 60) return sign + integerIn(s / 60, locale) + ":" + twoDigits(s % 60, locale);
  return lookup(localizer, PortableLocalizationValue("%@%@s", {sign, integerIn(s, locale)}),
                "A time gap in seconds, on the ride screen: %@ is the signed number (+12, −3). Very short.");
}

std::string Format::bytes(std::int64_t count, Localizer& localizer) {
  icu::Locale locale = icu_bridge::locale(formatLocaleOrDevice(localizer));
  return count == 0 ? zeroBytes(locale) : byteCount(count, locale);
}

std::string Format::distance(double metres, Units units, int decimals, Localizer& localizer) {
  return number(metres / (units == Units::metric ? metresPerKilometre : metresPerMile), decimals, localizer);
}

std::string Format::distanceUnit(Units units, Localizer& localizer) {
  if (units == Units::metric) {
    return lookup(localizer, "km",
                  "Unit: kilometres, after a distance. Keep it as short as your language writes it.");
  }
  return lookup(localizer, "mi",
                "Unit: miles, after a distance. Keep it as short as your language writes it.");
}

std::string Format::speed(double metresPerSecond, Units units, Localizer& localizer) {
  double factor = units == Units::metric ? kmhPerMetrePerSecond : mphPerMetrePerSecond;
  return number(metresPerSecond * factor, 1, localizer);
}

std::string Format::speedUnit(Units units, Localizer& localizer) {
  if (units == Units::metric)
    return lookup(localizer, "km/h", "Unit: kilometres an hour, after a speed. Short.");
  return lookup(localizer, "mph", "Unit: miles an hour, after a speed. Short.");
}

std::string Format::shortDistance(double metres, Units units, Localizer& localizer) {
  metres = finiteOrZero(metres);
  if (units == Units::metric) {
    if (metres < metresPerKilometre)
      return withUnit(localizer, "%@ m", integer(roundedTo(metres, 10), localizer), metresComment);
    return withUnit(localizer, "%@ km", number(metres / metresPerKilometre, 1, localizer),
                    "A distance in kilometres: %@ is the number (12.5).");
  }
  if (metres / metresPerMile < 0.2) {
    return withUnit(localizer, "%@ yd", integer(roundedTo(metres * yardsPerMetre, 10), localizer),
                    "A distance in yards: %@ is the number.");
  }
  return withUnit(localizer, "%@ mi", number(metres / metresPerMile, 1, localizer),
                  "A distance in miles: %@ is the number (7.8).");
}

std::string Format::elevation(double metres, Units units, Localizer& localizer) {
  metres = finiteOrZero(metres);
  if (units == Units::metric)
    return withUnit(localizer, "%@ m", integer(rounded(metres), localizer), metresComment);
  return withUnit(localizer, "%@ ft", integer(rounded(metres * feetPerMetre), localizer),
                  "A height in feet: %@ is the number.");
}

std::string Format::date(Date date, DateStyle dateStyle, TimeStyle timeStyle, Localizer& localizer) {
  icu::Locale locale = icu_bridge::locale(formatLocaleOrDevice(localizer));
  return formatted(icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale),
                   date);
}

std::string Format::date(Date date, const DateFormatStyle& style, Localizer& localizer) {
  icu::Locale locale = icu_bridge::locale(formatLocaleOrDevice(localizer));
  UErrorCode status = U_ZERO_ERROR;
  icu::DateFormat* format =
      icu::DateFormat::createInstanceForSkeleton(icu_bridge::unicode(style.skeleton), locale, status);
  if (U_FAILURE(status)) {
    delete format;
    return {};
  }
  return formatted(format, date);
}

std::string Format::relative(Date date, Localizer& localizer, Date now) {
  icu::Locale locale = icu_bridge::locale(formatLocaleOrDevice(localizer));
  UErrorCode status = U_ZERO_ERROR;
  icu::RelativeDateTimeFormatter formatter(locale, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
                                           status);
  if (U_FAILURE(status)) return {};
  // Each side in seconds first: subtracting the clock's own counts could overflow for far-off dates.
  double seconds = std::chrono::duration<double>(date.time_since_epoch()).count() -
                   std::chrono::duration<double>(now.time_since_epoch()).count();
  struct Unit {
    double size;
    URelativeDateTimeUnit unit;
  };
  static constexpr Unit units[] = {{365 * 86400.0, UDAT_REL_UNIT_YEAR}, {30 * 86400.0, UDAT_REL_UNIT_MONTH},
                                   {7 * 86400.0, UDAT_REL_UNIT_WEEK},   {86400.0, UDAT_REL_UNIT_DAY},
                                   {3600.0, UDAT_REL_UNIT_HOUR},        {60.0, UDAT_REL_UNIT_MINUTE}};
  Unit chosen{1.0, UDAT_REL_UNIT_SECOND};
  for (const Unit& unit : units) {
    if (std::fabs(seconds) >= unit.size) {
      chosen = unit;
      break;
    }
  }
  icu::UnicodeString out;
  formatter.format(std::trunc(seconds / chosen.size), chosen.unit, out, status);
  return U_SUCCESS(status) ? icu_bridge::utf8(out) : std::string();
}

std::string Format::spokenSeconds(double seconds) {
  std::int64_t s = rounded(finiteOrZero(seconds));
  if (s < 60) return s == 1 ? "1 second" : digits(s) + " seconds";
  std::string out = s < 120 ? "a minute" : digits(s / 60) + " minutes";
  if (s % 60 != 0) out += " " + digits(s % 60);
  return out;
}

std::string Format::spokenDistance(double metres, Units units) {
  metres = finiteOrZero(metres);
  if (units == Units::metric) {
    if (metres < 1000) return digits(std::max<std::int64_t>(50, roundedTo(metres, 50))) + " metres";
    double km = metres / metresPerKilometre;
    if (km < 10) return posixFixed(km, 1) + " kilometres";
    return digits(rounded(km)) + " kilometres";
  }
  double miles = metres / metresPerMile;
  if (miles < 0.3)
    return digits(std::max<std::int64_t>(50, roundedTo(metres * yardsPerMetre, 50))) + " yards";
  return posixFixed(miles, 1) + " miles";
}

std::string Format::ordinal(std::int64_t number, Localizer& localizer) {
  std::optional<std::string> locale = localizer.formatLocale();
  if (locale && localizer.language().code != "en") return localizer.ordinal(number, *locale);
  return integerIn(number, locale) + englishSuffix(number);
}

std::string Format::englishOrdinal(std::int64_t number) {
  return digits(number) + englishSuffix(number);
}

}  // namespace tavik
