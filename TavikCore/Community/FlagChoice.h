#pragma once
// The flags a rider may ride under: none, three neutral flags, the home
// nations of Great Britain and every region. Only the code travels on the
// network; this turns a code into the picture and name the screens show.
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct FlagChoice {
  std::string code;   // "" for no flag, "CHEQUERED", "GB-SCT", "FR", ...
  std::string emoji;  // the flag's picture
  std::string name;   // English name

  static const std::vector<FlagChoice>& neutral();
  static const std::vector<FlagChoice>& home();
  // Neutral, home, then the regions by English name (code-point order); built once.
  static const std::vector<FlagChoice>& all();

  // The choice of a code; the no-flag choice for an unknown code (case matters).
  static FlagChoice find(std::string_view code);
  // The picture for a code: its choice's, else the regional indicators of a
  // two-character code, else a bicycle.
  static std::string emojiOf(std::string_view code);
  // The regional-indicator flag of a region code, letters only, upper-cased.
  static std::string emojiFor(std::string_view regionCode);

  // The name in the app's language.
  std::string title() const;

  friend bool operator==(const FlagChoice&, const FlagChoice&) = default;
};

}  // namespace tavik
