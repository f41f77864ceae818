#pragma once
// The word filter's lists, shared by the rider-name rules and the map text
// rules, and the letter skeleton both compare through.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct WordTable {
  // Harmless words and places that hold a blocked fragment.
  static const std::array<std::string_view, 50> allowed;
  // Refused wherever they occur in a text's skeleton. The one entry whose
  // skeleton is a single letter is matched as a whole word instead.
  static const std::array<std::string_view, 79> blockedAnywhere;
  // Refused only as whole words, since they hide inside ordinary ones.
  static const std::array<std::string_view, 29> blockedWords;

  // Folded for case, diacritics and width, look-alike characters read as the
  // letters they imitate, everything but a to z dropped. Runs of a letter are
  // kept; `collapsed` makes each run one letter.
  static std::string skeleton(std::string_view text);
  static std::string collapsed(std::string_view skeleton);

  // A skeleton holds a blocked-anywhere fragment once the allowed words are
  // blanked out of it (skeleton fragments of three letters or more only).
  static bool holdsFragment(std::string_view skeleton);
  // A word's skeleton is one of `blockedWords` (and, with `shortEntries`, the
  // short blocked-anywhere entry). A word matches an entry when it has the
  // entry's letters with every run at least as long as the entry's: "asss"
  // and "a55" are the entry "ass", while "as" is not.
  static bool isBlockedWord(std::string_view wordSkeleton, bool shortEntries);

  // The blocked-anywhere entries whose skeleton has fewer than three letters.
  static std::vector<std::string_view> shortAnywhereEntries();
};

}  // namespace tavik
