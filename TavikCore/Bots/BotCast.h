#pragma once
// The named characters computer riders can play: one per built-in rider,
// then a fixed table of further characters. Every node must hold the same
// table, since race places are dealt from it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Bots/BotStyle.h"
#include "TavikCore/Bots/BotTraits.h"
#include "TavikCore/Racing/RiderGender.h"
#include "TavikCore/Roster/BotProfile.h"

namespace tavik {

struct CastMember {
  std::string id;
  std::string first;
  std::string flag;
  std::optional<RiderGender> gender;
  BotStyle style = BotStyle::allRounder;
  BotTraits traits;
  Personality personality = Personality::friendly;
  std::uint32_t jersey = 0;
  std::string pattern;
  std::optional<std::string> profile;

  std::string name() const { return first + " Bot"; }
  BotArchetype archetype() const { return traits.archetype(); }
  // The rider profile the member speaks and chats with.
  BotProfile voice() const;
  std::string kokoroVoice() const;

  friend bool operator==(const CastMember&, const CastMember&) = default;
};

struct BotCast {
  // Built-in riders first, then the table; built once.
  static const std::vector<CastMember>& all();
  static std::optional<CastMember> member(std::string_view id);
  static std::optional<CastMember> find(std::string_view id) { return member(id); }
  // By the whole bot name ("Sara Bot").
  static std::optional<CastMember> findName(std::string_view name);
  // The member's traits when the id names one, else the traits seeded from the key.
  static BotTraits traits(const std::optional<std::string>& cast, ByteView key, BotStyle style);
  // The trait code of a built-in rider's character.
  static std::string_view traitCode(std::string_view profileID);
};

}  // namespace tavik
