// A map's cast riders as the computer riders of a ride.
#include "TavikCore/Roster/MapCastRider.h"

namespace tavik {

namespace {

// The built-in rider whose voice a cast rider borrows.
const BotProfile& voiceOf(Personality personality) {
  const auto& roster = BotProfile::roster();
  for (const auto& profile : roster)
    if (profile.personality == personality) return profile;
  return roster.front();
}

}  // namespace

BotProfile MapCastRider::bot(const std::optional<MapSkin>& skin, std::size_t index) const {
  const BotProfile& voice = voiceOf(personality);
  BotProfile p;
  p.id = botID();
  p.name = name;
  p.shortName = name;
  p.emoji = emoji;
  p.colorHex = skin ? skin->nameColour() : Kit::colors()[index % Kit::colors().size()];
  p.specialty = specialty;
  p.personality = personality;
  p.bio = bio;
  p.strength = strength;
  p.aggression = aggression;
  p.chattiness = chattiness;
  p.voiceLanguage = voice.voiceLanguage;
  p.voicePitch = voice.voicePitch;
  p.voiceRate = voice.voiceRate;
  p.preferredVoices = voice.preferredVoices;
  p.elevenVoice = voice.elevenVoice;
  p.openAIVoice = voice.openAIVoice;
  p.openAIStyle = voice.openAIStyle;
  p.pattern = skin ? skin->pattern : JerseyPattern::solid();
  p.kokoroVoice = voice.kokoroVoice;
  p.kokoroSpeed = voice.kokoroSpeed;
  p.lines = lines;
  if (skin) {
    p.kit = skin->kit();
    p.jerseyTexture = skin->jerseyTexture;
    p.jerseyTint = skin->jerseyTint;
    p.attach = skin->attach;
    p.hides = skin->hides;
  }
  return p;
}

}  // namespace tavik
