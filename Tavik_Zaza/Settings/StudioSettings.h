#pragma once
// The studio's own settings that the map store needs.
#include <optional>
#include <string>

#include "TavikFoundation/Defaults/UserDefaults.h"

namespace tavik {

struct StudioSettings {
  static constexpr const char* authorNameKey = "zaza.author.name";
  static constexpr const char* defaultAuthorName = "Your Name";

  // What is wrong with an author's name, or nothing: it is judged as a
  // map's label is.
  static std::optional<std::string> authorNameProblem(const std::string& name);
  // The stored name when it is set and sound, else "Your Name".
  static std::string authorName(const UserDefaults& defaults);
};

}  // namespace tavik
