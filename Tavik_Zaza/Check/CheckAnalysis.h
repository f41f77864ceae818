#pragma once
// The slow half of a map's check screen, made once per report off the main
// thread: the packed size, every text and picture to review, the
// placements and the size budgets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikCore/Models/MapProps.h"
#include "Tavik_Zaza/Check/BudgetRow.h"
#include "Tavik_Zaza/Check/ReviewPicture.h"
#include "Tavik_Zaza/Check/ReviewText.h"
#include "Tavik_Zaza/Project/MapFiles.h"

namespace tavik {

struct CheckAnalysis {
  std::vector<ReviewText> texts;
  std::vector<ReviewPicture> pictures;
  std::optional<MapProps> props;  // absent without a props.json that reads
  // The size of the map zipped as a .tavikwad; absent only for files the
  // zip writer refuses (the check reports those).
  std::optional<std::int64_t> packed;
  std::vector<BudgetRow> budgets;

  // Never throws. `builtIn`: the map comes with the app. `submissionEmail`:
  // where maps too big to submit from the app are mailed (a setting).
  static CheckAnalysis make(const FileSet& files, const MapReport& report, bool builtIn,
                            const std::string& submissionEmail = {});
};

}  // namespace tavik
