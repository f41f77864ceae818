#include "Tavik_Zaza/Check/CheckAnalysis.h"

#include "TavikCore/Container/MapZip.h"
#include "Tavik_Zaza/Check/Budgets.h"
#include "Tavik_Zaza/Check/TextReview.h"

namespace tavik {

std::optional<std::int64_t> CheckAnalysis::packedSize(const FileSet& files) {
  try {
    return static_cast<std::int64_t>(MapZip::write(MapFiles::plain(files)).size());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

CheckAnalysis CheckAnalysis::make(const FileSet& files, const MapReport& report, bool builtIn,
                                  const std::string& submissionEmail) {
  CheckAnalysis analysis;
  analysis.packed = packedSize(files);
  analysis.pictures = ReviewPicture::all(files);
  analysis.texts = TextReview::texts(files, builtIn || report.checkedByTavik);
  analysis.props = Budgets::props(files);
  analysis.budgets = Budgets::rows(files, report, analysis.packed, analysis.pictures, submissionEmail);
  return analysis;
}

}  // namespace tavik
