#pragma once
// How the game behaves: units, voices, the riders' chat, music, graphics,
// day cycle, uploads and the demo bike.
#include <optional>
#include <string>
#include <string_view>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikCore/Settings/EnumTraits.h"
#include "TavikCore/Settings/GraphicsQuality.h"
#include "TavikCore/Settings/Units.h"

namespace tavik {

// How often the computer riders' lines show in the ride's chat.
enum class ChatFrequency { quiet, normal, chatty };
// What plays during a ride.
enum class MusicSource { soundtrack, spotify, off };

std::string title(ChatFrequency chat);
// "Spotify" is a name and is never translated.
std::string title(MusicSource music);

template <>
struct EnumTraits<ChatFrequency> {
  using C = ChatFrequency;
  static constexpr std::string_view what = "chat frequency";
  static constexpr std::array<EnumCase<C>, 3> cases{
      {{C::quiet, "quiet"}, {C::normal, "normal"}, {C::chatty, "chatty"}}};
};

template <>
struct EnumTraits<MusicSource> {
  using M = MusicSource;
  static constexpr std::string_view what = "music source";
  static constexpr std::array<EnumCase<M>, 3> cases{
      {{M::soundtrack, "soundtrack"}, {M::spotify, "spotify"}, {M::off, "off"}}};
};

struct AppSettings {
  // Keys that older versions stored and this one only reads.
  struct LegacyKeys {
    static constexpr std::string_view voiceProvider = "voiceProvider";
  };

  Units units = Units::metric;
  bool voiceEnabled = false;
  double voiceVolume = 0.9;
  bool aiBanter = true;
  ChatFrequency chat = ChatFrequency::normal;
  double biasStep = 0.02;
  bool autoPause = true;
  bool demoBike = false;
  double demoPower = 180;
  bool demoFollowsTargets = true;
  bool soundtrack = true;
  double musicVolume = 0.55;
  bool tempoFollowsCadence = true;
  bool stravaAutoUpload = false;
  bool saveRideShots = true;
  MusicSource music = MusicSource::soundtrack;
  GraphicsQuality graphics = GraphicsAdvice::shared().recommended();
  bool graphicsAutomatic = true;
  bool dayCycle = true;
  bool mapKit = true;
  bool healthAutoSave = true;
  bool intervalsAutoUpload = true;
  bool trainingPeaksAutoUpload = true;

  // All 23 keys; "voiceProvider" is never written.
  JSONValue toJSON() const;
  // Fails on any mistyped value or unknown text except under "graphics",
  // which falls back to the recommended level.
  static AppSettings fromJSON(const JSONValue& json, const std::string& path = "",
                              GraphicsQuality recommended = GraphicsAdvice::shared().recommended());

  friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

}  // namespace tavik
