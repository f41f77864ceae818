#pragma once
// The rules for a map's texts and identifiers.
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

struct MapText {
  // A map's and a route's name are titles; names written on the map are
  // labels; descriptions are blurbs; licence and credit lines are credits.
  enum class Kind { title, label, blurb, credits };

  // 2 to 40 bytes of a–z, 0–9 and hyphens, not starting with a hyphen.
  static bool isIdentifier(std::string_view text);

  // The message of the first rule of its kind that the text breaks: its
  // length in user-perceived characters, its characters, its spacing, links.
  // Nothing when it passes. The word filter is not applied here.
  static std::optional<std::string> problem(std::string_view text, Kind kind);
  // Holds a web link, an e-mail address or a handle.
  static bool hasLink(std::string_view text);
};

}  // namespace tavik
