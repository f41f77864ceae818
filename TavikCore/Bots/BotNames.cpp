#include "TavikCore/Bots/BotNames.h"

#include <algorithm>
#include <sstream>

#include "TavikCore/Community/FlagChoice.h"
#include "TavikCore/Community/NameRules.h"

namespace tavik {
namespace {

const CastMember* byName(const std::vector<CastMember>& cast, std::string_view name) {
  auto found = std::find_if(cast.begin(), cast.end(), [&](const CastMember& m) { return m.name() == name; });
  return found == cast.end() ? nullptr : &*found;
}

bool usable(const std::string& name, const std::set<std::string, std::less<>>& taken) {
  return !taken.contains(name) && !NameRules::check(name);
}

std::optional<BotNames::Pick> fromCast(BotStyle style, std::optional<RiderGender> gender,
                                       const std::set<std::string, std::less<>>& taken,
                                       const std::vector<CastMember>& cast) {
  if (style == BotStyle::pace) return std::nullopt;
  for (const CastMember& m : cast) {
    if (m.style != style || (gender && m.gender != gender)) continue;
    const std::string name = BotNames::name(m.first);
    if (usable(name, taken)) return BotNames::Pick{name, m.flag, m.profile, m.id};
  }
  return std::nullopt;
}

bool allowed(std::optional<RiderGender> gender, const std::string& first) {
  if (gender == RiderGender::woman) return BotNames::womensNames().contains(first);
  if (gender == RiderGender::man) return BotNames::mensNames().contains(first);
  return true;
}

}  // namespace

const std::vector<std::string>& BotNames::firstNames() {
  static const std::vector<std::string> names{
      "Ava",  "Ben",  "Cleo", "Dan",  "Eva",   "Finn",  "Gina", "Hugo",  "Iris",  "Jack", "Kofi", "Lena",
      "Max",  "Nia",  "Omar", "Pia",  "Quinn", "Rosa",  "Sam",  "Tara",  "Ugo",   "Vera", "Wes",  "Xena",
      "Yan",  "Zoe",  "Aled", "Bea",  "Cai",   "Dora",  "Elin", "Femi",  "Greta", "Hans", "Ida",  "Joel",
      "Kai",  "Lia",  "Milo", "Noor", "Otto",  "Pablo", "Rhys", "Sara",  "Theo",  "Uma",  "Vik",  "Wren",
      "Yara", "Zac",  "Anke", "Bram", "Caro",  "Dani",  "Emil", "Fleur", "Gil",   "Hana", "Ilse", "Jonas",
      "Kira", "Luca", "Mona", "Nils", "Olga",  "Pim",   "Rafa", "Sol",   "Tove",  "Vito"};
  return names;
}

const std::set<std::string, std::less<>>& BotNames::womensNames() {
  static const std::set<std::string, std::less<>> names{
      "Ava",  "Cleo", "Eva",  "Gina",  "Iris", "Lena",  "Nia",  "Pia",  "Rosa", "Tara", "Vera",
      "Xena", "Zoe",  "Bea",  "Dora",  "Elin", "Greta", "Ida",  "Lia",  "Noor", "Sara", "Uma",
      "Yara", "Anke", "Caro", "Fleur", "Hana", "Ilse",  "Kira", "Mona", "Olga", "Tove"};
  return names;
}

const std::set<std::string, std::less<>>& BotNames::mensNames() {
  static const std::set<std::string, std::less<>> names{
      "Ben",  "Dan",  "Finn", "Hugo",  "Jack", "Kofi", "Max",   "Omar", "Ugo",  "Wes", "Yan",
      "Aled", "Cai",  "Hans", "Joel",  "Milo", "Otto", "Pablo", "Rhys", "Theo", "Vik", "Zac",
      "Bram", "Emil", "Gil",  "Jonas", "Luca", "Nils", "Pim",   "Rafa", "Vito"};
  return names;
}

const std::vector<std::string>& BotNames::flags() {
  static const std::vector<std::string> codes{
      "GB", "GB-ENG", "GB-SCT", "GB-WLS", "IE", "FR", "DE", "NL", "BE", "IT", "ES", "PT", "US",
      "CA", "AU",     "NZ",     "JP",     "NO", "DK", "CO", "SE", "CH", "AT", "PL", "SI"};
  return codes;
}

std::string BotNames::name(std::string_view first) {
  return std::string(first) + " " + std::string(suffix);
}

BotNames::Pick BotNames::next(BotStyle style, std::optional<RiderGender> gender,
                              const std::set<std::string, std::less<>>& taken) {
  return next(style, gender, taken, BotCast::all());
}

BotNames::Pick BotNames::next(BotStyle style, std::optional<RiderGender> gender,
                              const std::set<std::string, std::less<>>& taken,
                              const std::vector<CastMember>& cast) {
  if (auto pick = fromCast(style, gender, taken, cast)) return *pick;
  const auto& names = firstNames();
  // Ends: the taken set is finite, and every number offers new names.
  for (std::size_t m = 1;; ++m) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!allowed(gender, names[i])) continue;
      std::string candidate = name(names[i]);
      if (m > 1) candidate += " " + std::to_string(m);
      if (!usable(candidate, taken) || byName(cast, candidate)) continue;
      return {candidate, flags()[(i + m) % flags().size()], std::nullopt, std::nullopt};
    }
  }
}

std::optional<RiderGender> BotNames::gender(std::string_view name) {
  return gender(name, BotCast::all());
}

std::optional<RiderGender> BotNames::gender(std::string_view name, const std::vector<CastMember>& cast) {
  if (const CastMember* member = byName(cast, name)) return member->gender;
  std::istringstream words{std::string(name)};
  std::string first;
  if (!(words >> first)) return std::nullopt;
  for (const BotProfile& p : BotProfile::roster()) {
    if (p.shortName == first) return p.gender();
  }
  if (womensNames().contains(first)) return RiderGender::woman;
  if (mensNames().contains(first)) return RiderGender::man;
  return std::nullopt;
}

std::string BotNames::flagCode(const BotProfile& profile) {
  for (const FlagChoice& choice : FlagChoice::all()) {
    if (choice.emoji == profile.emoji) return choice.code;
  }
  return "CHEQUERED";
}

}  // namespace tavik
