#pragma once
// Names, flags and characters for new computer riders: cast members first,
// then "<first name> Bot" from a fixed table, never a name already taken,
// always one the rider-name rules accept and of the wanted gender.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Bots/BotCast.h"

namespace tavik {

struct BotNames {
  struct Pick {
    std::string name;
    std::string flag;
    std::optional<std::string> profile;
    std::optional<std::string> cast;
    friend bool operator==(const Pick&, const Pick&) = default;
  };

  static constexpr std::string_view suffix = "Bot";
  static const std::vector<std::string>& firstNames();
  static const std::set<std::string, std::less<>>& womensNames();
  static const std::set<std::string, std::less<>>& mensNames();
  static const std::vector<std::string>& flags();

  static std::string name(std::string_view first);
  static Pick next(BotStyle style, std::optional<RiderGender> gender,
                   const std::set<std::string, std::less<>>& taken);
  // The same over another cast, so the table rules can be seen on their own.
  static Pick next(BotStyle style, std::optional<RiderGender> gender,
                   const std::set<std::string, std::less<>>& taken, const std::vector<CastMember>& cast);
  static std::optional<RiderGender> gender(std::string_view name);
  static std::optional<RiderGender> gender(std::string_view name, const std::vector<CastMember>& cast);
  // The flag code of a built-in rider's flag emoji; "CHEQUERED" for none known.
  static std::string flagCode(const BotProfile& profile);
};

}  // namespace tavik
