#pragma once
// The rules for the texts a map shows to riders, and for its identifiers.
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/Text/WordTable.h"

namespace tavik {

struct MapText {
  // Names of maps and routes are titles; names written on the map are
  // labels; descriptions are blurbs; licence and credit lines are credits.
  enum class Kind { title, label, blurb, credits };

  // The message for the first rule the text breaks as that kind; nothing when it passes.
  static std::optional<std::string> problem(std::string_view text, Kind kind);
  // A web link, an e-mail address or a handle among its space-separated pieces.
  static bool hasLink(std::string_view text);
  // A word on the word filter; `whole` also tests the text as one run of letters.
  static bool isOffensive(std::string_view text, bool whole);
  // A link, or a word on the filter (the whole text too when it is short).
  static bool isAbusive(std::string_view text);

  // 2 to 40 bytes of a–z, 0–9 and hyphens, not starting with a hyphen.
  static bool isIdentifier(std::string_view text);
  // 1 to 40 bytes of ASCII letters, digits, underscores and hyphens.
  static bool isNodeID(std::string_view text);
  // A date, optionally with a time and a zone.
  static bool isDate(std::string_view text);

  // The word test of the rider-name rules is used when it passes its own
  // check (decided once per process); else the same lists are applied here.
  static bool nameRulesSound();

  // The word test over the shared word lists, for when the name rules' own fails its check.
  struct Fallback {
    static constexpr const auto& allowed = WordTable::allowed;
    static constexpr const auto& blockedAnywhere = WordTable::blockedAnywhere;
    static constexpr const auto& blockedWords = WordTable::blockedWords;
    static bool isOffensive(std::string_view text);
  };

  // The punctuation each kind allows besides letters, digits and the space.
  static std::string_view marks(Kind kind);
};

}  // namespace tavik
