#include "Tavik_Zaza/Check/CheckIssues.h"

#include <unicode/unistr.h>

#include <algorithm>

#include "TavikCore/Container/MapWad.h"
#include "Tavik_Zaza/Check/IssueLocation.h"

namespace tavik {
namespace {

bool keeps(CheckIssues::Which which, const MapIssue& issue) {
  switch (which) {
    case CheckIssues::Which::all:
      return true;
    case CheckIssues::Which::errors:
      return issue.isError();
    case CheckIssues::Which::warnings:
      return !issue.isError();
  }
  return true;
}

std::size_t count(CheckIssues::Which which, const std::vector<MapIssue>& issues) {
  return static_cast<std::size_t>(
      std::count_if(issues.begin(), issues.end(), [&](const MapIssue& i) { return keeps(which, i); }));
}

bool hasError(const CheckIssues::Group& group) {
  return std::any_of(group.issues.begin(), group.issues.end(), [](const MapIssue& i) { return i.isError(); });
}

std::string counted(std::size_t n, const std::string& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

std::string_view CheckIssues::rawValue(Which which) {
  switch (which) {
    case Which::all:
      return "All";
    case Which::errors:
      return "Errors";
    case Which::warnings:
      return "Warnings";
  }
  return "All";
}

std::optional<CheckIssues::Which> CheckIssues::which(std::string_view raw) {
  for (Which w : allWhich)
    if (rawValue(w) == raw) return w;
  return std::nullopt;
}

bool CheckIssues::contains(std::string_view haystack, std::string_view needle) {
  if (needle.empty()) return true;
  auto fold = [](std::string_view text) {
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    return u.foldCase();
  };
  return fold(haystack).indexOf(fold(needle)) >= 0;
}

std::vector<MapIssue> CheckIssues::filtered(const std::vector<MapIssue>& issues, Which which,
                                            const std::string& search) {
  std::vector<MapIssue> out;
  for (const auto& issue : issues)
    if (keeps(which, issue) && (contains(issue.message, search) || contains(issue.path, search)))
      out.push_back(issue);
  return out;
}

std::string CheckIssues::key(const MapIssue& issue) {
  auto location = IssueLocation::of(issue.path);
  return location.file ? *location.file : wholeMap;
}

std::vector<CheckIssues::Group> CheckIssues::groups(const std::vector<MapIssue>& filtered) {
  std::vector<Group> out;
  for (const auto& issue : filtered) {
    std::string k = key(issue);
    auto found = std::find_if(out.begin(), out.end(), [&](const Group& g) { return g.key == k; });
    if (found == out.end()) found = out.insert(out.end(), Group{k, {}});
    found->issues.push_back(issue);
  }
  for (auto& group : out)
    std::stable_sort(group.issues.begin(), group.issues.end(),
                     [](const MapIssue& a, const MapIssue& b) { return a.isError() && !b.isError(); });
  std::stable_sort(out.begin(), out.end(), [](const Group& a, const Group& b) {
    bool ea = hasError(a), eb = hasError(b);
    if (ea != eb) return ea;
    bool ma = a.key == MapWad::mapEntry, mb = b.key == MapWad::mapEntry;
    if (ma != mb) return ma;
    return a.key < b.key;
  });
  return out;
}

std::string CheckIssues::counts(const std::vector<MapIssue>& issues) {
  std::size_t e = count(Which::errors, issues), w = count(Which::warnings, issues);
  std::string out;
  if (e > 0) out = counted(e, "error");
  if (w > 0) out += (out.empty() ? "" : ", ") + counted(w, "warning");
  return out;
}

std::string CheckIssues::title(Which which, const std::vector<MapIssue>& issues) {
  return std::string(rawValue(which)) + " (" + std::to_string(count(which, issues)) + ")";
}

std::string CheckIssues::icon(const std::string& key) {
  if (key.starts_with("models")) return "cube";
  if (key.starts_with("textures") || key.ends_with(".png") || key.ends_with(".jpg")) return "photo";
  if (key.starts_with("skins")) return "tshirt";
  if (key == wholeMap) return "shippingbox";
  if (key != MapWad::signaturesEntry) return "doc.text";
  return "signature";
}

std::string CheckIssues::copyAll(const std::vector<MapIssue>& issues) {
  std::string out;
  for (const auto& issue : issues) {
    if (!out.empty()) out += '\n';
    out += issue.description();
  }
  return out;
}

}  // namespace tavik
