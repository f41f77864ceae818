#include "Tavik_Zaza/Check/IssueRow.h"

#include <array>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "TavikFoundation/Text/TextFold.h"

namespace tavik {
namespace {

constexpr std::array<std::string_view, 6> subjectless = {"is ",    "isn't ", "has ",
                                                         "needs ", "can't ", "must "};

// The last non-empty piece of `text` cut at `separator`; none when all are empty.
std::string_view lastPiece(std::string_view text, char separator) {
  std::string_view found;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) found = text.substr(start, end - start);
    start = end + 1;
  }
  return found;
}

std::string_view firstPiece(std::string_view text, char separator) {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) return text.substr(start, end - start);
    start = end + 1;
  }
  return {};
}

std::string subject(const IssueLocation& location) {
  if (!location.keyPath.empty()) {
    std::string_view piece = lastPiece(location.keyPath, '.');
    return std::string(piece.empty() ? std::string_view(location.keyPath) : piece);
  }
  if (location.file) {
    std::string_view piece = lastPiece(*location.file, '/');
    return std::string(piece.empty() ? std::string_view(*location.file) : piece);
  }
  return "The map";
}

// The first scalar upper-cased; its upper-case form may be longer than one scalar.
std::string capitalised(const std::string& text) {
  std::u32string scalars = TextFold::scalars(text);
  std::string upper;
  icu::UnicodeString(static_cast<UChar32>(scalars.front()))
      .toUpper(icu::Locale::getRoot())
      .toUTF8String(upper);
  return upper + TextFold::utf8(std::u32string_view(scalars).substr(1));
}

}  // namespace

std::string IssueRow::sentence(const MapIssue& issue) {
  return sentence(issue.message, IssueLocation::of(issue.path));
}

std::string IssueRow::sentence(const std::string& message, const IssueLocation& location) {
  if (message.empty()) return message;
  char32_t first = TextFold::scalars(message).front();
  if (!u_islower(static_cast<UChar32>(first))) return message;
  for (std::string_view verb : subjectless)
    if (message.starts_with(verb)) return subject(location) + " " + message;
  return capitalised(message);
}

std::string IssueRow::symbol(MapIssue::Severity severity) {
  return severity == MapIssue::Severity::error ? "xmark.octagon.fill" : "exclamationmark.triangle.fill";
}

std::string IssueRow::severityHelp(MapIssue::Severity severity) {
  return severity == MapIssue::Severity::error ? "An error: Tavik refuses the map until it's fixed"
                                               : "A warning: worth reading, but the map still works";
}

std::string IssueRow::title(const IssueTarget& target) {
  switch (target.target) {
    case IssueTarget::Case::plan:
      return "Show in Plan";
    case IssueTarget::Case::street:
      return "Show in Street View";
    case IssueTarget::Case::look:
      return "Show in Look";
    case IssueTarget::Case::files:
      return "Show File";
    case IssueTarget::Case::ride:
      return "Show in Ride & Race";
    case IssueTarget::Case::details:
      return "Edit Details";
    case IssueTarget::Case::none:
      return "";
  }
  return "";
}

std::string IssueRow::help(const IssueTarget& target) {
  switch (target.target) {
    case IssueTarget::Case::plan:
      if (target.placement) return "Select this placement in Plan";
      if (target.focus.route) return "Show route \u201c" + *target.focus.route + "\u201d in Plan";
      return "Show it in Plan";
    case IssueTarget::Case::street:
      return "Go there in Street View";
    case IssueTarget::Case::look:
      if (target.focus.path) return "Open " + std::string(firstPiece(*target.focus.path, '#')) + " in Look";
      return "Open Look";
    case IssueTarget::Case::files:
      return "Show " + target.file + " in Files";
    case IssueTarget::Case::ride:
      return "Sign the map in Ride & Race";
    case IssueTarget::Case::details:
      return "Edit the map's details here in Check";
    case IssueTarget::Case::none:
      return "";
  }
  return "";
}

}  // namespace tavik
