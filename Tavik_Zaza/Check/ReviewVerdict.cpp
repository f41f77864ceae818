#include "Tavik_Zaza/Check/ReviewVerdict.h"

#include <algorithm>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Exchange/MapGallery.h"

namespace tavik {

namespace {

using Line = ReviewVerdict::Line;

std::string counted(std::int64_t n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

std::optional<Line> firstProblem(const MapReport& report, std::int64_t errors) {
  if (!report.file) {
    auto first = report.errors();
    std::string why = first.empty() ? std::string("map.json is missing") : first.front().message;
    return Line{"Tavik can't read it: " + why, "xmark.octagon.fill", CheckTab::issues, std::nullopt};
  }
  if (errors == 0) return std::nullopt;
  return Line{counted(errors, "error") + " in Tavik's check: riders' phones refuse it until " +
                  (errors == 1 ? "it's" : "they're") + " fixed",
              "xmark.octagon.fill", CheckTab::issues, std::nullopt};
}

Line signatureNote(const MapReport& report, bool builtIn) {
  auto note = [](const char* text, const char* symbol) {
    return Line{text, symbol, CheckTab::overview, std::nullopt};
  };
  if (builtIn) return note("One of Tavik's own maps: it comes with the app", "globe.europe.africa");
  if (report.checkedByTavik) return note("Checked by Tavik: signed by the maintainer", "checkmark.seal.fill");
  if (report.isSigned())
    return note("Signed by its author, not checked by Tavik: riders see a warning before they add it",
                "signature");
  return note("Unsigned: riders see a warning before they add it", "seal");
}

// "a, b and c"
std::string joined(const std::vector<std::string>& needs) {
  std::string out;
  for (std::size_t i = 0; i < needs.size(); ++i) {
    if (i > 0) out += i + 1 == needs.size() ? " and " : ", ";
    out += needs[i];
  }
  return out;
}

}  // namespace

ReviewVerdict ReviewVerdict::make(const MapReport& report, const std::vector<ReviewText>& texts,
                                  std::int64_t pictures, bool picturesSeen, std::optional<std::int64_t>,
                                  bool builtIn) {
  ReviewVerdict verdict;
  const auto errors = static_cast<std::int64_t>(report.errors().size());
  if (auto first = firstProblem(report, errors)) verdict.problems.push_back(std::move(*first));

  auto refused =
      std::count_if(texts.begin(), texts.end(), [](const ReviewText& t) { return t.verdict.isRefused(); });
  auto rules =
      std::count_if(texts.begin(), texts.end(), [](const ReviewText& t) { return t.verdict.isRule(); });
  if (refused > 0)
    verdict.problems.push_back(Line{counted(refused, "piece") + " of text the name filter refuses",
                                    "text.badge.xmark", CheckTab::review, ReviewPart::text});

  if (rules > 0 && errors == 0)
    verdict.notes.push_back(Line{counted(rules, "piece") + " of text break" + (rules == 1 ? "s" : "") +
                                     " a rule of " + (rules == 1 ? "its" : "their") + " kind",
                                 "textformat", CheckTab::review, ReviewPart::text});
  if (auto warnings = static_cast<std::int64_t>(report.warnings().size()); warnings > 0)
    verdict.notes.push_back(Line{counted(warnings, "warning") + ": worth reading, but nothing stops it",
                                 "exclamationmark.triangle", CheckTab::issues, std::nullopt});
  verdict.notes.push_back(signatureNote(report, builtIn));
  if (pictures > 0 && !picturesSeen)
    verdict.notes.push_back(Line{counted(pictures, "picture") + " to look at: the check can't judge pictures",
                                 "photo.on.rectangle", CheckTab::review, ReviewPart::pictures});

  std::vector<double> laps;
  for (const auto& route : report.routes) laps.push_back(route.lapLength);
  const bool listed = !MapGallery::listingProblem(laps);
  const double longest = laps.empty() ? 0 : *std::max_element(laps.begin(), laps.end());

  std::vector<std::string> needs;
  if (!report.file || errors > 0) needs.push_back("no errors");
  if (refused > 0) needs.push_back("text that passes the filter");
  if (!listed)
    needs.push_back(laps.empty() ? std::string("a route of 5 km or more")
                                 : IssueNumbers::format("a route of 5 km or more (its longest is %.1f km)",
                                                        longest / 1000));
  verdict.gallery = needs.empty()
                        ? IssueNumbers::format(
                              "Meets the gallery's rules: a route of %.1f km, and no errors.", longest / 1000)
                        : "For the gallery it needs " + joined(needs) + ".";

  const auto problems = static_cast<std::int64_t>(verdict.problems.size());
  if (problems > 0) {
    verdict.level = Level::notReady;
    verdict.headline = "Not ready to ride";
    verdict.summary = problems == 1
                          ? "Fix this before it goes to riders:"
                          : "Fix these " + std::to_string(problems) + " things before it goes to riders:";
    verdict.galleryReady = false;
  } else {
    verdict.level = Level::ready;
    verdict.headline = "Ready to ride";
    std::string second = texts.empty() ? std::string("it has no text of its own")
                                       : "all " + counted(static_cast<std::int64_t>(texts.size()), "piece") +
                                             " of text pass the name filter";
    verdict.summary = "It passes Tavik's check, and " + second + ".";
    verdict.galleryReady = listed;
  }
  return verdict;
}

}  // namespace tavik
