#include "TavikCore/Plans/Calendar.h"

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "TavikCore/Race/UtcClock.h"

namespace tavik {

struct Calendar::Zone {
  std::unique_ptr<icu::Calendar> calendar;
  std::unique_ptr<icu::Calendar> copy() const { return std::unique_ptr<icu::Calendar>(calendar->clone()); }
};

namespace {

double millisOf(Date date) {
  return static_cast<double>(
      std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
}

}  // namespace

double secondsOf(Date date) {
  return std::chrono::duration<double>(date.time_since_epoch()).count();
}

Date dateAt(double seconds) {
  // Held within what the clock's type can count, about 292 years either side of 1970.
  const double held = std::clamp(seconds, -9.2e9, 9.2e9);
  return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(held)));
}

Calendar::Calendar(const std::string& timeZone) : timeZone_(timeZone) {
  auto zone = std::make_shared<Zone>();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
  if (*tz == icu::TimeZone::getUnknown()) tz.reset(icu::TimeZone::createTimeZone("UTC"));
  zone->calendar = std::make_unique<icu::GregorianCalendar>(tz.release(), status);
  if (U_FAILURE(status))
    zone->calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
  zone->calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
  zone->calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
  zone_ = std::move(zone);
}

std::optional<Calendar::Local> Calendar::local(Date date) const {
  auto cal = zone_->copy();
  UErrorCode status = U_ZERO_ERROR;
  cal->setTime(millisOf(date), status);
  const std::int64_t year = cal->get(UCAL_EXTENDED_YEAR, status);
  const std::int64_t month = cal->get(UCAL_MONTH, status) + 1;
  const std::int64_t day = cal->get(UCAL_DATE, status);
  const std::int64_t millis = cal->get(UCAL_MILLISECONDS_IN_DAY, status);
  if (U_FAILURE(status)) return std::nullopt;
  return Local{UtcClock::days(year, month, day), millis};
}

std::optional<Date> Calendar::at(std::int64_t day, std::int64_t millisOfDay) const {
  const auto d = UtcClock::date(day);
  auto cal = zone_->copy();
  cal->clear();
  cal->set(UCAL_EXTENDED_YEAR, static_cast<std::int32_t>(d.year));
  cal->set(UCAL_MONTH, static_cast<std::int32_t>(d.month - 1));
  cal->set(UCAL_DATE, static_cast<std::int32_t>(d.day));
  cal->set(UCAL_HOUR_OF_DAY, static_cast<std::int32_t>(millisOfDay / 3'600'000));
  cal->set(UCAL_MINUTE, static_cast<std::int32_t>(millisOfDay / 60'000 % 60));
  cal->set(UCAL_SECOND, static_cast<std::int32_t>(millisOfDay / 1000 % 60));
  cal->set(UCAL_MILLISECOND, static_cast<std::int32_t>(millisOfDay % 1000));
  UErrorCode status = U_ZERO_ERROR;
  const double millis = cal->getTime(status);
  if (U_FAILURE(status) || !std::isfinite(millis)) return std::nullopt;
  return dateAt(millis / 1000);
}

Date Calendar::startOfDay(Date date) const {
  const auto l = local(date);
  if (!l) return date;
  return at(l->day, 0).value_or(date);
}

std::optional<Date> Calendar::addingDays(std::int64_t days, Date date) const {
  const auto l = local(date);
  if (!l || std::llabs(days) > 10'000'000) return std::nullopt;
  return at(l->day + days, l->millisOfDay);
}

std::optional<Date> Calendar::addingYears(std::int64_t years, Date date) const {
  const auto l = local(date);
  if (!l || std::llabs(years) > 10'000) return std::nullopt;
  const auto d = UtcClock::date(l->day);
  const std::int64_t year = d.year + years;
  const std::int64_t monthLength =
      UtcClock::days(d.month == 12 ? year + 1 : year, d.month % 12 + 1, 1) - UtcClock::days(year, d.month, 1);
  return at(UtcClock::days(year, d.month, std::min(d.day, monthLength)), l->millisOfDay);
}

std::optional<std::int64_t> Calendar::dayCount(Date from, Date to) const {
  const auto a = local(from), b = local(to);
  if (!a || !b) return std::nullopt;
  return b->day - a->day;
}

std::int64_t Calendar::weekday(Date date) const {
  const auto l = local(date);
  return l ? UtcClock::weekday(l->day) : 1;
}

std::int64_t Calendar::hour(Date date) const {
  const auto l = local(date);
  return l ? l->millisOfDay / 3'600'000 : 0;
}

Date Calendar::startOfWeek(Date date) const {
  const auto l = local(date);
  if (!l) return date;
  return at(l->day - (UtcClock::isoWeekday(l->day) - 1), 0).value_or(startOfDay(date));
}

}  // namespace tavik
