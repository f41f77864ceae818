#pragma once
// The Issues tab's logic: the report's issues kept by kind and search,
// grouped by the file they lie in (files with errors first, then map.json,
// then the rest by name), each group's counts and symbol, the kind picker's
// titles and the "Copy All" text.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Model/MapIssue.h"

namespace tavik {

struct CheckIssues {
  enum class Which { all, errors, warnings };
  static constexpr std::array<Which, 3> allWhich = {Which::all, Which::errors, Which::warnings};

  struct Group {
    std::string key;
    std::vector<MapIssue> issues;
    friend bool operator==(const Group&, const Group&) = default;
  };

  static constexpr const char* wholeMap = "The whole map";

  // "All", "Errors", "Warnings".
  static std::string_view rawValue(Which which);
  static std::optional<Which> which(std::string_view raw);

  // In the report's order; the search is case-insensitive, used as typed,
  // and matches the message or else the path.
  static std::vector<MapIssue> filtered(const std::vector<MapIssue>& issues, Which which,
                                        const std::string& search);
  static std::vector<Group> groups(const std::vector<MapIssue>& filtered);
  // The file an issue lies in, or "The whole map".
  static std::string key(const MapIssue& issue);
  // "2 errors, 1 warning".
  static std::string counts(const std::vector<MapIssue>& issues);
  // "Errors (3)": counted over every issue of the report, whatever the search.
  static std::string title(Which which, const std::vector<MapIssue>& issues);
  static std::string icon(const std::string& key);
  // One line per issue as the command-line check prints them, no line feed at the end.
  static std::string copyAll(const std::vector<MapIssue>& issues);

  // Case-insensitive containment over Unicode case folding; an empty needle is found.
  static bool contains(std::string_view haystack, std::string_view needle);
};

}  // namespace tavik
