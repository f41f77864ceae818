#include "Tavik_Zaza/Check/ReviewSummary.h"

#include <algorithm>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace tavik {

namespace {

// The full lower-case form in every script.
std::string lowerCased(const std::string& text) {
  std::string out;
  icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

void errorLines(const std::vector<MapIssue>& errors, std::vector<std::string>& lines) {
  if (errors.empty()) return;
  lines.push_back("");
  lines.push_back("Errors (" + std::to_string(errors.size()) + "):");
  std::size_t shown = std::min(errors.size(), ReviewSummary::listedErrors);
  for (std::size_t i = 0; i < shown; ++i)
    lines.push_back("- " + (errors[i].path.empty() ? "" : errors[i].path + ": ") + errors[i].message);
  if (errors.size() > shown) lines.push_back("- and " + std::to_string(errors.size() - shown) + " more");
}

void refusedLines(const std::vector<ReviewText>& texts, std::vector<std::string>& lines) {
  auto refused =
      std::count_if(texts.begin(), texts.end(), [](const ReviewText& t) { return t.verdict.isRefused(); });
  if (refused == 0) return;
  lines.push_back("");
  lines.push_back("Text the name filter refuses (" + std::to_string(refused) + "):");
  for (const auto& text : texts)
    if (text.verdict.isRefused())
      lines.push_back("- " + text.group + ", " + lowerCased(text.label) + ": \u201C" + text.text +
                      "\u201D (" + lowerCased(text.verdict.reason) + ")");
}

}  // namespace

std::string ReviewSummary::text(const MapReport& report, const ReviewVerdict& verdict,
                                const std::vector<ReviewText>& texts,
                                const std::optional<std::string>& mapID) {
  std::vector<std::string> lines;
  if (report.file)
    lines.push_back(report.file->name + " by " + report.file->author.name + ", version " +
                    std::to_string(report.file->version));
  else
    lines.push_back("A map");
  if (mapID) lines.push_back("Map ID: " + *mapID);
  lines.push_back("");
  lines.push_back(verdict.headline + ". " + verdict.summary);
  for (const auto& problem : verdict.problems) lines.push_back("- " + problem.text);
  lines.push_back("Gallery: " + verdict.gallery);
  errorLines(report.errors(), lines);
  refusedLines(texts, lines);
  if (auto warnings = report.warnings().size(); warnings > 0) {
    lines.push_back("");
    lines.push_back("And " + std::to_string(warnings) + " warning" + (warnings == 1 ? "" : "s") +
                    ", which don't stop it.");
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

}  // namespace tavik
