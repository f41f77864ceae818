#include "Tavik_Zaza/Check/CheckAnalysis.h"

#include "Tavik_Zaza/Check/Budgets.h"
#include "Tavik_Zaza/Check/PackedSize.h"
#include "Tavik_Zaza/Check/TextReview.h"

namespace tavik {

CheckAnalysis CheckAnalysis::make(const FileSet& files, const MapReport& report, bool builtIn,
                                  const std::string& submissionEmail) {
  CheckAnalysis analysis;
  analysis.packed = PackedSize::of(files);
  analysis.pictures = ReviewPicture::all(files);
  analysis.texts = TextReview::texts(files, builtIn || report.checkedByTavik);
  analysis.props = Budgets::props(files);
  analysis.budgets = Budgets::rows(files, report, analysis.packed, analysis.pictures, submissionEmail);
  return analysis;
}

}  // namespace tavik
