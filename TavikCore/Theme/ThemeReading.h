#pragma once
// Small helpers the theme's section readers share.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikCore/Model/MapIssue.h"

namespace tavik {

struct ThemeReading {
  static inline const std::string unknownField = "isn't a field this version of Tavik knows; it's ignored";

  // Warnings inside the book name it by its own file name, whatever path the
  // caller gave for the book's errors.
  static MapIssue warningAt(const std::string& path, std::string message) {
    return MapIssue::warning("theme.json " + path, std::move(message));
  }

  static std::string quoted(std::string_view text) { return "\u201C" + std::string(text) + "\u201D"; }

  template <std::size_t N>
  static std::string joined(const std::array<std::string_view, N>& names) {
    std::string out;
    for (std::string_view name : names) {
      if (!out.empty()) out += ", ";
      out += name;
    }
    return out;
  }

  template <class Enum, std::size_t N>
  static std::optional<Enum> caseNamed(const std::array<std::string_view, N>& names, std::string_view raw) {
    for (std::size_t i = 0; i < N; ++i)
      if (names[i] == raw) return static_cast<Enum>(i);
    return std::nullopt;
  }

  template <std::size_t N>
  static bool isOneOf(const std::array<std::string_view, N>& names, std::string_view raw) {
    return std::find(names.begin(), names.end(), raw) != names.end();
  }

  // An object's members in ascending order of their keys' code points.
  static std::vector<const JSONObject::Member*> membersByKey(const JSONObject& object) {
    std::vector<const JSONObject::Member*> out;
    out.reserve(object.size());
    for (const auto& member : object.members()) out.push_back(&member);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->key < b->key; });
    return out;
  }

  // The object a key holds, or a thrown "expected an object { … }" at its path.
  static const JSONObject& objectAt(const JSONValue& value, const std::string& path) {
    if (const JSONObject* object = value.asObject()) return *object;
    throw MapDecodeError(path, "expected an object { \u2026 }, found " + std::string(value.kindName()));
  }
};

}  // namespace tavik
