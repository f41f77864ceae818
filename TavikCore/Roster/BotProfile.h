#pragma once
// A computer rider: who it is, how it sounds and how it may be dressed. The
// twelve built-in riders, a map's cast riders and the network bots are all
// profiles of this type.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Racing/JerseyPattern.h"
#include "TavikCore/Racing/Kit.h"
#include "TavikCore/Racing/RiderGender.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Theme/MapSkin.h"

namespace tavik {

// How a rider talks: which canned banter it speaks and how the language model
// is told to sound.
enum class Personality { roaster, friendly, hype, coach, deadpan, rival, chaotic, philosopher };
// Where a rider is strongest.
enum class Specialty { climber, rouleur, sprinter, allRounder, diesel, timeTrialist, puncheur, breakaway };

std::string title(Personality personality);
std::string_view promptDescription(Personality personality);
std::string title(Specialty specialty);
std::string_view symbol(Specialty specialty);
std::string strength(Specialty specialty);

struct BotProfile {
  std::string id;
  std::string name;
  std::string shortName;
  std::string emoji;
  std::uint32_t colorHex = 0;
  Specialty specialty = Specialty::allRounder;
  Personality personality = Personality::friendly;
  std::string bio;
  double strength = 1;
  double aggression = 0;
  double chattiness = 0;
  std::string voiceLanguage;
  float voicePitch = 1;
  float voiceRate = 0.5f;
  std::vector<std::string> preferredVoices;
  std::vector<std::string> signature;
  std::string elevenVoice = "George";
  std::string openAIVoice = "alloy";
  std::string openAIStyle;
  JerseyPattern pattern = JerseyPattern::solid();
  std::optional<std::string> team;
  std::optional<std::string> leadsOut;
  std::string kokoroVoice = "af_heart";
  float kokoroSpeed = 1;
  std::map<std::string, std::vector<std::string>> lines;
  std::optional<Kit> kit;
  std::optional<std::string> jerseyTexture;
  std::optional<std::string> jerseyTint;
  std::map<MapSkin::Part, std::string> attach;
  std::optional<MapSkin::Hides> hides;

  // The twelve built-in riders, in order; built once, safe from any thread.
  static const std::vector<BotProfile>& roster();
  // The first roster rider with exactly this id.
  static std::optional<BotProfile> find(std::string_view id);
  static const std::map<std::string, RiderGender, std::less<>>& genders();
  std::optional<RiderGender> gender() const;

  friend bool operator==(const BotProfile&, const BotProfile&) = default;
};

template <>
struct EnumTraits<Personality> {
  using P = Personality;
  static constexpr std::string_view what = "personality";
  static constexpr std::array<EnumCase<P>, 8> cases{{{P::roaster, "roaster"},
                                                     {P::friendly, "friendly"},
                                                     {P::hype, "hype"},
                                                     {P::coach, "coach"},
                                                     {P::deadpan, "deadpan"},
                                                     {P::rival, "rival"},
                                                     {P::chaotic, "chaotic"},
                                                     {P::philosopher, "philosopher"}}};
};

template <>
struct EnumTraits<Specialty> {
  using S = Specialty;
  static constexpr std::string_view what = "specialty";
  static constexpr std::array<EnumCase<S>, 8> cases{{{S::climber, "climber"},
                                                     {S::rouleur, "rouleur"},
                                                     {S::sprinter, "sprinter"},
                                                     {S::allRounder, "allRounder"},
                                                     {S::diesel, "diesel"},
                                                     {S::timeTrialist, "timeTrialist"},
                                                     {S::puncheur, "puncheur"},
                                                     {S::breakaway, "breakaway"}}};
};

}  // namespace tavik
