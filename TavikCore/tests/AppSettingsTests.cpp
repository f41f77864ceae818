#include "TavikCore/Settings/AppSettings.h"

#include <gtest/gtest.h>

#include <vector>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

AppSettings read(std::string_view text,
                 GraphicsQuality recommended = GraphicsAdvice::shared().recommended()) {
  return AppSettings::fromJSON(JSONValue::parse(text), "", recommended);
}

TEST(AppSettings, EmptyObjectReadsAsAFreshRecord) {
  AppSettings s = read("{}");
  EXPECT_EQ(s, AppSettings());
  EXPECT_EQ(s.graphics, GraphicsAdvice::shared().recommended());
  EXPECT_TRUE(s.graphicsAutomatic);
  EXPECT_EQ(s.music, MusicSource::soundtrack);
  EXPECT_EQ(s.voiceVolume, 0.9);
  EXPECT_EQ(s.musicVolume, 0.55);
  EXPECT_EQ(s.demoPower, 180);
  EXPECT_FALSE(s.voiceEnabled);
}

TEST(AppSettings, MusicFollowsTheOldSoundtrackSwitchWhenMissing) {
  EXPECT_EQ(read(R"({"soundtrack": false})").music, MusicSource::off);
  EXPECT_EQ(read(R"({"soundtrack": false, "music": null})").music, MusicSource::off);
  EXPECT_EQ(read(R"({"soundtrack": true})").music, MusicSource::soundtrack);
  EXPECT_EQ(read(R"({"soundtrack": false, "music": "spotify"})").music, MusicSource::spotify);
}

TEST(AppSettings, GraphicsNeverFailsAndDecidesAutomatic) {
  AppSettings onOther = read(R"({"graphics": "smooth"})", GraphicsQuality::spectacular);
  EXPECT_EQ(onOther.graphics, GraphicsQuality::smooth);
  EXPECT_FALSE(onOther.graphicsAutomatic);
  EXPECT_TRUE(read(R"({"graphics": "smooth"})", GraphicsQuality::smooth).graphicsAutomatic);
  for (const char* json :
       {R"({"graphics": "cinematic"})", R"({"graphics": 3})", R"({"graphics": "balanced"})"}) {
    EXPECT_EQ(read(json, GraphicsQuality::spectacular).graphics, GraphicsQuality::spectacular) << json;
  }
  EXPECT_EQ(read(R"({"graphics": "batterySaver"})").graphics, GraphicsQuality::balanced);
  EXPECT_TRUE(
      read(R"({"graphics": "smooth", "graphicsAutomatic": true})", GraphicsQuality::ultra).graphicsAutomatic);
}

TEST(AppSettings, LegacyVoiceProvider) {
  struct Case {
    const char* json;
    bool voices;
  };
  for (const auto& c : std::vector<Case>{{R"({"voiceEnabled": true})", true},
                                         {R"({"voiceEnabled": true, "voiceProvider": "kokoro"})", true},
                                         {R"({"voiceEnabled": true, "voiceProvider": "openai"})", false},
                                         {R"({"voiceEnabled": true, "voiceProvider": 7})", true},
                                         {R"({"voiceEnabled": false, "voiceProvider": "kokoro"})", false}}) {
    EXPECT_EQ(read(c.json).voiceEnabled, c.voices) << c.json;
  }
}

TEST(AppSettings, MistypedValuesFailTheWholeRead) {
  for (const char* json : {R"({"units": "furlongs"})", R"({"units": 1})", R"({"chat": "loud"})",
                           R"({"music": "radio"})", R"({"autoPause": "yes"})", R"({"voiceVolume": "high"})",
                           R"({"graphicsAutomatic": 1})", "[]", "null"}) {
    EXPECT_THROW(read(json), MapDecodeError) << json;
  }
}

TEST(AppSettings, WritesAllKeysAndReadsBack) {
  AppSettings s;
  s.units = Units::imperial;
  s.chat = ChatFrequency::chatty;
  s.music = MusicSource::spotify;
  s.graphics = GraphicsQuality::balanced;
  s.graphicsAutomatic = false;
  s.biasStep = 0.05;
  s.trainingPeaksAutoUpload = false;
  JSONValue json = s.toJSON();
  EXPECT_EQ(AppSettings::fromJSON(json), s);
  const JSONObject& o = *json.asObject();
  EXPECT_EQ(o.size(), 23u);
  for (const char* key : {"units",
                          "voiceEnabled",
                          "voiceVolume",
                          "aiBanter",
                          "chat",
                          "biasStep",
                          "autoPause",
                          "demoBike",
                          "demoPower",
                          "demoFollowsTargets",
                          "soundtrack",
                          "musicVolume",
                          "tempoFollowsCadence",
                          "stravaAutoUpload",
                          "saveRideShots",
                          "music",
                          "graphics",
                          "graphicsAutomatic",
                          "dayCycle",
                          "mapKit",
                          "healthAutoSave",
                          "intervalsAutoUpload",
                          "trainingPeaksAutoUpload"}) {
    EXPECT_TRUE(o.contains(key)) << key;
  }
  EXPECT_FALSE(o.contains("voiceProvider"));
  EXPECT_EQ(*o.find("graphics")->asString(), "batterySaver");
}

TEST(AppSettings, Titles) {
  EXPECT_EQ(title(ChatFrequency::quiet), "Quiet");
  EXPECT_EQ(title(MusicSource::soundtrack), "Tavik soundtrack");
  EXPECT_EQ(title(MusicSource::spotify), "Spotify");
  EXPECT_EQ(title(MusicSource::off), "Off");
}

}  // namespace
}  // namespace tavik
