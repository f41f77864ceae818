#pragma once
// The ledger's calendar: whole days of 86400 s counted from 1970-01-01 UTC,
// named year-month-day in the proleptic Gregorian calendar.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct LedgerDay {
  static constexpr std::int64_t seconds = 86400;

  // Day 0 for a time that isn't finite or lies 1e12 s or more away.
  static std::int64_t of(double seconds);
  static double start(std::int64_t day) { return static_cast<double>(day) * static_cast<double>(seconds); }
  // Exact for every day a time or a name can give; a day number past the
  // calendar's 64-bit range (only a peer's message holds one) gets a text
  // that names no real day.
  static std::string name(std::int64_t day);
  // The day whose name is exactly `text`.
  static std::optional<std::int64_t> parse(std::string_view text);
};

// 64-bit sums of counts that come from peers or stored files: held at the
// largest or smallest value instead of wrapping.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);

}  // namespace tavik
