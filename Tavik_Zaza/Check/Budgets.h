#pragma once
// Every size and count of a map beside the limit readers apply to it, one
// row a measure in a fixed order.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Models/MapProps.h"
#include "Tavik_Zaza/Check/BudgetRow.h"
#include "Tavik_Zaza/Check/ReviewPicture.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

struct Budgets {
  // The gallery's in-app submission takes maps up to this size.
  static constexpr std::int64_t submitBytes = 4'000'000;
  // The height grid's limit in samples, 4096 by 4096.
  static constexpr std::int64_t heightSamples = 16'777'216;

  // The rows in display order. Without `pictures` they are gathered from the
  // files. `submissionEmail` is the address maps too big to submit from the
  // app are mailed to (a setting; empty when none is set).
  static std::vector<BudgetRow> rows(const FileSet& files, const MapReport& report,
                                     std::optional<std::int64_t> packed,
                                     const std::optional<std::vector<ReviewPicture>>& pictures,
                                     const std::string& submissionEmail = {});
  // "2 KB" below a tenth of a mebibyte (0 excluded), else "64.0 MB".
  static std::string mb(double bytes);
  // The placements of "props.json" under the standard limits; nothing when
  // the file is missing or does not read.
  static std::optional<MapProps> props(const FileSet& files);
  // The largest file and its size; among equal sizes the first in path order.
  static std::optional<std::pair<std::string, std::int64_t>> biggestFile(const FileSet& files);
};

}  // namespace tavik
