#pragma once
// The name the studio stamps on maps as their author, and the test a
// proposed author name must pass. The name lives only in user defaults, so
// every read sees the latest stored text.
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/Defaults/UserDefaults.h"

namespace tavik {

struct StudioSettings {
  static constexpr const char* authorNameKey = "zaza.author.name";
  static constexpr const char* defaultAuthorName = "Your Name";
  static constexpr const char* reservedAuthorName = "That name is kept for Tavik's own maps.";

  // What is wrong with a proposed author name, or nothing: the rider-name
  // rules, with a rude word only refused when the map-text test agrees (so
  // place names that merely contain one pass). An empty name has no problem.
  static std::optional<std::string> authorNameProblem(std::string_view name);
  // The stored name when it is set and sound, else "Your Name".
  static std::string authorName(const UserDefaults& defaults);
  // Stores a name typed by the author, trimmed; an empty one removes the key.
  static void saveAuthorName(UserDefaults& defaults, std::string_view name);
  // The text without white space or line breaks at either end.
  static std::string trimmed(std::string_view text);
};

}  // namespace tavik
