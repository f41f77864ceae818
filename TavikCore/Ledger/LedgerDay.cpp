#include "TavikCore/Ledger/LedgerDay.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace tavik {
namespace {

constexpr std::int64_t epochShift = 719468;  // days from 0000-03-01 to 1970-01-01
constexpr std::int64_t eraDays = 146097;

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civil(std::int64_t number) {
  const std::int64_t z = number + epochShift;
  const std::int64_t era = (z >= 0 ? z : z - (eraDays - 1)) / eraDays;
  const auto doe = static_cast<std::uint64_t>(z - era * eraDays);
  const std::uint64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::uint64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::uint64_t mp = (5 * doy + 2) / 153;
  const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

std::int64_t days(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yoe = static_cast<std::uint64_t>(year - era * 400);
  const std::uint64_t doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::uint64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * eraDays + static_cast<std::int64_t>(doe) - epochShift;
}

}  // namespace

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t LedgerDay::of(double t) {
  if (!std::isfinite(t) || std::fabs(t) >= 1e12) return 0;
  return static_cast<std::int64_t>(std::floor(t / static_cast<double>(seconds)));
}

std::string LedgerDay::name(std::int64_t day) {
  // Past this the shift to the calendar's origin leaves the 64-bit range.
  if (day > std::numeric_limits<std::int64_t>::max() - epochShift) return "?" + std::to_string(day);
  const Civil c = civil(day);
  const std::string year = std::to_string(c.year);
  const bool negative = c.year < 0;
  std::string digits = negative ? year.substr(1) : year;
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  char tail[8];
  std::snprintf(tail, sizeof tail, "-%02u-%02u", c.month, c.day);
  return (negative ? "-" : "") + digits + tail;
}

std::optional<std::int64_t> LedgerDay::parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  std::int64_t fields[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8};
  const std::size_t lengths[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (std::size_t k = 0; k < lengths[i]; ++k) {
      const char c = text[starts[i] + k];
      if (c < '0' || c > '9') return std::nullopt;
      fields[i] = fields[i] * 10 + (c - '0');
    }
  }
  if (fields[1] < 1 || fields[1] > 12 || fields[2] < 1 || fields[2] > 31) return std::nullopt;
  const std::int64_t day =
      days(fields[0], static_cast<unsigned>(fields[1]), static_cast<unsigned>(fields[2]));
  if (name(day) != text) return std::nullopt;
  return day;
}

}  // namespace tavik
