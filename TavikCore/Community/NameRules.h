#pragma once
// Whether a rider name may be shown to other people, and why not.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct NameRules {
  static constexpr int minLength = 2;  // characters of a tidied name
  static constexpr int maxLength = 16;
  static constexpr double renameInterval = 604'800;  // seconds between two changes of a name

  enum class Problem { tooShort, tooLong, characters, looksLikeLink, tooManyDigits, reserved, offensive };

  // The name's words joined by single spaces; every kind of white space splits.
  static std::string tidy(std::string_view name);
  // The first rule the tidied name breaks; nothing when it may be used.
  static std::optional<Problem> check(std::string_view name);
  static bool isAcceptable(std::string_view name) { return !check(name); }
  // The letter skeleton a to z: folded, look-alikes read as letters, runs made one letter.
  static std::string normalise(std::string_view text);
  static bool isOffensive(std::string_view text);
  // The text shown to the rider, in the app's language.
  static std::string message(Problem problem);

 private:
  // The text's words, each as its letter skeleton with runs kept.
  static std::vector<std::string> tokens(std::string_view text);
};

}  // namespace tavik
