#pragma once
// The interface languages the game offers, and the rule that picks one for the
// system's preferred languages.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct AppLanguage {
  std::string code;  // the identifier of tables and locales ("en", "zh-Hans", "pt-BR")
  std::string nativeName;
  std::string englishName;

  // The thirty offered languages, in the picker's order; English first.
  static const std::vector<AppLanguage>& all();
  static const AppLanguage& english();
  // The first offered language whose code equals `code` ignoring case.
  static std::optional<AppLanguage> named(std::string_view code);
  // The best offered language for preferred language identifiers (most preferred
  // first); English when none is offered.
  static AppLanguage best(std::span<const std::string> preferred);

  bool isRightToLeft() const;
  // False for scripts that letter spacing would break.
  bool spacesLetters() const;
  // The ICU locale identifier made from the code ("zh_Hans", "pt_BR").
  std::string locale() const;

  bool operator==(const AppLanguage& other) const { return code == other.code; }
};

}  // namespace tavik
