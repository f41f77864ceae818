// fuzz-links: Tavik_Zaza
// Any bytes, taken as each of a map's JSON books and pictures, as an issue's
// path and message and as a detail typed into the form, give an analysis, a
// verdict, a summary and issue targets, and never an exception.
#include <cstdlib>
#include <string>

#include "TavikCore/Check/MapValidation.h"
#include "Tavik_Zaza/Check/CheckAnalysis.h"
#include "Tavik_Zaza/Check/IssueTarget.h"
#include "Tavik_Zaza/Check/MapDetails.h"
#include "Tavik_Zaza/Check/ReviewSummary.h"
#include "Tavik_Zaza/Check/ReviewVerdict.h"
#include "Tavik_Zaza/Check/SignatureSummary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  try {
    const Bytes bytes(data, data + size);
    const std::string text(bytes.begin(), bytes.end());
    FileSet files;
    for (const char* path : {"map.json", "cast.json", "signs.json", "props.json", "materials.json",
                             "skins/red.json", "preview.png", "textures/a.png", "billboards/b.jpg"})
      files[path] = share(bytes);
    MapReport report =
        MapValidation::check(MapWad{MapFiles::plain(files)}, MapLimits::standard, MapWadLimits::standard, {});
    report.issues.push_back(MapIssue::error(text, text));
    const CheckAnalysis analysis = CheckAnalysis::make(files, report, false, text);
    const ReviewVerdict verdict = ReviewVerdict::make(
        report, analysis.texts, static_cast<std::int64_t>(analysis.pictures.size()), false, analysis.packed, false);
    ReviewSummary::text(report, verdict, analysis.texts, text);
    SignatureSummary::of(report, files, {}, false);
    for (const auto& issue : report.issues)
      IssueTarget::of(issue, report.file ? &*report.file : nullptr, analysis.props ? &*analysis.props : nullptr);
    for (auto field : MapDetails::fields) {
      MapDetails::problem(field, text);
      MapDetails::changed(field, text, files);
    }
  } catch (...) {
    std::abort();
  }
  return 0;
}
