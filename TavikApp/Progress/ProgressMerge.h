#pragma once
// How the per-device progress ledger becomes the one record the game shows:
// a device records each change into its own entry (increments for counters,
// new values with a stamp for the rest), and the merge rebuilds the record
// from all entries, field by field (sum, union, best, earliest, latest day
// or latest stamp), visiting devices in ascending id order so every tie is
// settled the same way on every device.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "TavikApp/Progress/LedgerEntry.h"

namespace tavik {

struct ProgressMerge {
  // Writes what changed from `from` to `to` into `entry`, stamping the
  // latest-wins fields with `stamp`. Counters saturate instead of wrapping.
  static void record(const Progress& from, const Progress& to, LedgerEntry& entry, double stamp);
  // The record of all entries, by device id; the default record for none.
  static Progress merge(const std::map<std::string, LedgerEntry>& entries);
  // year × 10000 + month × 100 + day of a day key; −1 for none or a key
  // that isn't three whole numbers.
  static std::int64_t dayOrder(const std::optional<std::string>& dayKey);
  // The stamp of the next change: above every stamp of every entry (by
  // 0.001 s), or `now` (seconds since 1970) when that is later.
  static double nextStamp(const std::map<std::string, LedgerEntry>& entries, double now);

  // Integer sums and differences held to the 64-bit range.
  static std::int64_t saturatingAdd(std::int64_t a, std::int64_t b);
  static std::int64_t saturatingSub(std::int64_t a, std::int64_t b);
};

}  // namespace tavik
