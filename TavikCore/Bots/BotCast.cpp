#include "TavikCore/Bots/BotCast.h"

#include <cstdlib>
#include <map>

#include "TavikCore/Bots/BotNames.h"
#include "TavikCore/Racing/StableHash.h"

namespace tavik {
namespace {

using S = BotStyle;
constexpr std::optional<RiderGender> F = RiderGender::woman;
constexpr std::optional<RiderGender> M = RiderGender::man;
constexpr std::optional<RiderGender> N = std::nullopt;

struct Row {
  const char* id;
  const char* flag;
  std::optional<RiderGender> gender;
  BotStyle style;
  const char* code;
  std::uint32_t jersey;
  const char* pattern;
};

// The further characters. Their order matters to every node: race places are
// dealt from the whole table in this order. Personalities run through the
// eight in turn, row by row.
constexpr Row others[] = {
    {"sara", "AU", F, S::climber, "657115", 0xFFD166, "chevrons"},
    {"rosa", "GB", F, S::allRounder, "374575", 0xFFE14D, "chevrons"},
    {"lena", "DE", F, S::rouleur, "465683", 0x3DFF9A, "stripes"},
    {"hugo", "CA", M, S::sprinter, "446224", 0x22E4FF, "chevrons"},
    {"omar", "FR", M, S::rouleur, "403924", 0x118AB2, "lightning"},
    {"otto", "AT", M, S::timeTrialist, "186815", 0x9AA6FF, "solid"},
    {"zac", "NZ", M, S::puncheur, "827336", 0xFF8A3D, "flames"},
    {"rhys", "GB-WLS", M, S::climber, "565747", 0xEF476F, "checker"},
    {"max", "DE", M, S::sprinter, "537265", 0xFF2E88, "lightning"},
    {"joel", "SE", M, S::allRounder, "455656", 0x06D6A0, "stripes"},
    {"noor", "NL", F, S::puncheur, "736457", 0x8B5CFF, "chevrons"},
    {"quinn", "IE", N, S::rouleur, "367854", 0x2EC4B6, "checker"},
    {"kai", "JP", N, S::climber, "548656", 0xFF4FD8, "solid"},
    {"uma", "IT", F, S::timeTrialist, "284727", 0xFFC43D, "stripes"},
    {"iris", "BE", F, S::allRounder, "646565", 0x5CFFB0, "flames"},
    {"bea", "ES", F, S::climber, "475758", 0xC77DFF, "lightning"},
    {"milo", "NO", M, S::timeTrialist, "174720", 0xEF476F, "chevrons"},
    {"nia", "GB-WLS", F, S::sprinter, "557168", 0xFF2E4D, "solid"},
    {"jack", "GB-ENG", M, S::rouleur, "378845", 0x3A86FF, "stripes"},
    {"dan", "DK", M, S::puncheur, "746337", 0xFFD166, "checker"},
    {"ava", "US", F, S::allRounder, "556666", 0x22E4FF, "flames"},
    {"lia", "PT", F, S::climber, "653577", 0xFF8A3D, "chevrons"},
    {"vera", "CH", F, S::rouleur, "386845", 0x9AA6FF, "lightning"},
    {"gina", "IT", F, S::sprinter, "725147", 0xFF4FD8, "stripes"},
    {"yara", "CO", F, S::climber, "664658", 0x06D6A0, "solid"},
    {"bram", "NL", M, S::rouleur, "268936", 0xFF8A3D, "checker"},
    {"theo", "FR", M, S::allRounder, "474667", 0x3DFF9A, "chevrons"},
    {"emil", "DK", M, S::timeTrialist, "195824", 0x1A1A22, "stripes"},
    {"eva", "GB-WLS", F, S::puncheur, "856568", 0x5CFFB0, "lightning"},
    {"tara", "IE", F, S::allRounder, "565656", 0xFFE14D, "flames"},
    {"ida", "SE", F, S::climber, "476748", 0x8B5CFF, "checker"},
    {"cleo", "AU", F, S::puncheur, "738546", 0xFF2E88, "solid"},
    {"cai", "GB-SCT", M, S::sprinter, "398254", 0xEF476F, "flames"},
    {"vik", "NO", M, S::rouleur, "457837", 0x118AB2, "chevrons"},
    {"wes", "US", M, S::timeTrialist, "276715", 0xFFC43D, "stripes"},
    {"elin", "GB-WLS", F, S::climber, "566577", 0x2EC4B6, "lightning"},
    {"sam", "GB", N, S::allRounder, "455566", 0x9AA6FF, "checker"},
    {"hans", "DE", M, S::rouleur, "287935", 0x3A86FF, "solid"},
    {"ugo", "IT", M, S::puncheur, "836446", 0xFF2E4D, "chevrons"},
    {"zoe", "IT", F, S::sprinter, "036636", 0x1A1A22, "solid"},
    {"ben", "GB-ENG", M, S::allRounder, "565755", 0x06D6A0, "stripes"},
    {"kofi", "BE", M, S::sprinter, "648256", 0xFFD166, "flames"},
    {"jonas", "CH", M, S::timeTrialist, "187726", 0x5CFFB0, "checker"},
    {"pia", "AT", F, S::puncheur, "745458", 0xC77DFF, "lightning"},
    {"pablo", "ES", M, S::climber, "665647", 0xFF8A3D, "chevrons"},
    {"greta", "SE", F, S::rouleur, "377835", 0x22E4FF, "stripes"},
    {"luca", "IT", M, S::allRounder, "556757", 0xFF4FD8, "solid"},
    {"finn", "IE", M, S::puncheur, "735547", 0x3DFF9A, "checker"},
    {"dani", "ES", N, S::climber, "556668", 0x118AB2, "flames"},
    {"aled", "GB-WLS", M, S::rouleur, "466846", 0xEF476F, "lightning"},
    {"sol", "CO", N, S::sprinter, "547256", 0xFFE14D, "chevrons"},
    {"dora", "GB-WLS", F, S::sprinter, "674461", 0x7B2CBF, "flames"},
};

constexpr Personality cycle[] = {Personality::roaster, Personality::friendly,   Personality::hype,
                                 Personality::coach,   Personality::deadpan,    Personality::rival,
                                 Personality::chaotic, Personality::philosopher};

CastMember fromRow(const Row& row, std::size_t index) {
  std::string first = row.id;
  first[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(first[0])));
  return {row.id,           first,      row.flag,    row.gender,  row.style, BotTraits::fromCode(row.code),
          cycle[index % 8], row.jersey, row.pattern, std::nullopt};
}

CastMember fromProfile(const BotProfile& p) {
  return {p.id,
          p.shortName,
          BotNames::flagCode(p),
          p.gender(),
          BotStyles::from(p.specialty),
          BotTraits::fromCode(BotCast::traitCode(p.id)),
          p.personality,
          p.colorHex,
          p.pattern.id(),
          p.id};
}

Specialty specialtyOf(BotStyle style) {
  switch (style) {
    case BotStyle::climber:
      return Specialty::climber;
    case BotStyle::sprinter:
      return Specialty::sprinter;
    case BotStyle::puncheur:
      return Specialty::puncheur;
    case BotStyle::timeTrialist:
      return Specialty::timeTrialist;
    case BotStyle::allRounder:
      return Specialty::allRounder;
    case BotStyle::rouleur:
    case BotStyle::pace:
      return Specialty::rouleur;
  }
  return Specialty::rouleur;
}

template <class Key>
std::map<std::string, std::size_t, std::less<>> indexBy(Key key) {
  std::map<std::string, std::size_t, std::less<>> out;
  const auto& members = BotCast::all();
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!out.emplace(key(members[i]), i).second) std::abort();  // the cast content keeps keys unique
  }
  return out;
}

std::optional<CastMember> lookUp(const std::map<std::string, std::size_t, std::less<>>& index,
                                 std::string_view key) {
  if (auto found = index.find(key); found != index.end()) return BotCast::all()[found->second];
  return std::nullopt;
}

}  // namespace

std::string_view BotCast::traitCode(std::string_view profileID) {
  static const std::map<std::string_view, std::string_view> codes{
      {"mara", "656387"}, {"sven", "353828"},  {"rocco", "478176"}, {"camille", "264618"},
      {"gus", "385625"},  {"unit7", "085705"}, {"nadia", "645385"}, {"lotte", "817543"},
      {"dex", "354947"},  {"yuki", "475416"},  {"hal", "828565"},   {"ines", "747354"}};
  if (auto found = codes.find(profileID); found != codes.end()) return found->second;
  return "555555";
}

const std::vector<CastMember>& BotCast::all() {
  static const std::vector<CastMember> members = [] {
    std::vector<CastMember> out;
    for (const BotProfile& p : BotProfile::roster()) out.push_back(fromProfile(p));
    for (std::size_t i = 0; i < std::size(others); ++i) out.push_back(fromRow(others[i], i));
    return out;
  }();
  return members;
}

std::optional<CastMember> BotCast::member(std::string_view id) {
  static const auto index = indexBy([](const CastMember& m) { return m.id; });
  return lookUp(index, id);
}

std::optional<CastMember> BotCast::findName(std::string_view name) {
  static const auto index = indexBy([](const CastMember& m) { return m.name(); });
  return lookUp(index, name);
}

BotTraits BotCast::traits(const std::optional<std::string>& cast, ByteView key, BotStyle style) {
  if (cast) {
    if (auto found = member(*cast)) return found->traits;
  }
  return BotTraits::seeded(key, style);
}

std::string CastMember::kokoroVoice() const {
  if (profile) {
    if (auto p = BotProfile::find(*profile)) return p->kokoroVoice;
  }
  static constexpr const char* women[] = {"af_heart", "af_bella",    "af_sky",
                                          "bf_emma",  "bf_isabella", "bf_alice"};
  static constexpr const char* others[] = {"am_michael", "am_eric",   "am_onyx", "bm_george",
                                           "bm_lewis",   "bm_daniel", "bm_fable"};
  const auto h = static_cast<std::uint64_t>(std::llabs(hashValueStable(id)));
  return gender == RiderGender::woman ? women[h % 6] : others[h % 7];
}

BotProfile CastMember::voice() const {
  if (profile) {
    if (auto p = BotProfile::find(*profile)) return *p;
  }
  BotProfile p;
  p.id = "cast-" + id;
  p.name = name();
  p.shortName = first;
  p.colorHex = jersey;
  p.specialty = specialtyOf(style);
  p.personality = personality;
  p.strength = 1.0;
  p.aggression = traits.aggression;
  p.chattiness = 0.8;
  p.voiceLanguage = "en-GB";
  p.voicePitch = 1.0f;
  p.voiceRate = 0.5f;
  p.elevenVoice = "George";
  p.openAIVoice = "alloy";
  p.pattern = JerseyPattern::make(pattern).value_or(JerseyPattern::solid());
  p.kokoroVoice = kokoroVoice();
  p.kokoroSpeed = 0.92f + 0.16f * static_cast<float>(traits.aggression);
  return p;
}

}  // namespace tavik
