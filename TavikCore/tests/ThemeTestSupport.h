#pragma once
// Reading theme.json text in tests, and checking what the reading gave.
#include <gtest/gtest.h>

#include <string>

#include "TavikCore/Theme/MapTheme.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {

inline const MapTheme::TextureNames themeTextures{"grass", "rock", "sky", "sky2", "n",
                                                  "t1",    "t2",   "s1",  "a",    "b"};

inline MapTheme::ReadResult readTheme(std::string_view text,
                                      const std::optional<MapTheme::RouteIDs>& routes = std::nullopt,
                                      std::string_view path = "theme.json") {
  return MapTheme::read(asBytes(text), themeTextures, routes, path);
}

// The theme, failing the test (with the issues) when there is none.
inline MapTheme themeOf(const MapTheme::ReadResult& result) {
  if (!result.theme) {
    ADD_FAILURE() << "no theme: " << (result.issues.empty() ? "" : result.issues.back().description());
    return MapTheme();
  }
  return *result.theme;
}

inline MapTheme readGood(std::string_view text) {
  return themeOf(readTheme(text));
}

// Reads a theme holding `value` under a dotted key path: ("ground.kinds", "3")
// reads {"ground":{"kinds":3}}.
inline MapTheme::ReadResult readThemeAt(std::string_view keyPath, const std::string& value) {
  std::string open, close;
  for (std::size_t start = 0; start <= keyPath.size();) {
    const auto dot = std::min(keyPath.find('.', start), keyPath.size());
    open += "{\"" + std::string(keyPath.substr(start, dot - start)) + "\":";
    close += "}";
    start = dot + 1;
  }
  return readTheme(open + value + close);
}

// No theme, and the reading ended with this error.
inline void expectThemeError(const MapTheme::ReadResult& result, const std::string& path,
                             const std::string& message) {
  EXPECT_FALSE(result.theme);
  ASSERT_FALSE(result.issues.empty());
  EXPECT_EQ(result.issues.back(), MapIssue::error(path, message));
}

inline void expectThemeError(std::string_view text, const std::string& path, const std::string& message) {
  SCOPED_TRACE(std::string(text));
  expectThemeError(readTheme(text), path, message);
}

// One refused input of a table: the text read, the error's path and its message.
struct ThemeRefusal {
  std::string text;
  std::string path;
  std::string message;
};

// The warnings of a reading, in order.
inline std::vector<MapIssue> warnings(const MapTheme::ReadResult& result) {
  std::vector<MapIssue> out;
  for (const auto& issue : result.issues)
    if (!issue.isError()) out.push_back(issue);
  return out;
}

inline MapIssue themeWarning(const std::string& path, const std::string& message = unknownKeyMessage) {
  return MapIssue::warning("theme.json " + path, message);
}

// The typographic quotation marks round a value in messages.
inline std::string q(const std::string& text) {
  return "\u201C" + text + "\u201D";
}

}  // namespace tavik
