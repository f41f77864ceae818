#include "TavikCore/Settings/AppSettings.h"

#include <utility>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

constexpr std::pair<const char*, bool AppSettings::*> switches[] = {
    {"voiceEnabled", &AppSettings::voiceEnabled},
    {"aiBanter", &AppSettings::aiBanter},
    {"autoPause", &AppSettings::autoPause},
    {"demoBike", &AppSettings::demoBike},
    {"demoFollowsTargets", &AppSettings::demoFollowsTargets},
    {"soundtrack", &AppSettings::soundtrack},
    {"tempoFollowsCadence", &AppSettings::tempoFollowsCadence},
    {"stravaAutoUpload", &AppSettings::stravaAutoUpload},
    {"saveRideShots", &AppSettings::saveRideShots},
    {"dayCycle", &AppSettings::dayCycle},
    {"mapKit", &AppSettings::mapKit},
    {"healthAutoSave", &AppSettings::healthAutoSave},
    {"intervalsAutoUpload", &AppSettings::intervalsAutoUpload},
    {"trainingPeaksAutoUpload", &AppSettings::trainingPeaksAutoUpload}};

constexpr std::pair<const char*, double AppSettings::*> numbers[] = {
    {"voiceVolume", &AppSettings::voiceVolume},
    {"biasStep", &AppSettings::biasStep},
    {"demoPower", &AppSettings::demoPower},
    {"musicVolume", &AppSettings::musicVolume}};

}  // namespace

std::string title(ChatFrequency chat) {
  switch (chat) {
    case ChatFrequency::quiet:
      return tr("Quiet", "Settings \u203A Banter: how often the riders talk: rarely. Short.");
    case ChatFrequency::normal:
      return tr("Normal", "Settings \u203A Banter: how often the riders talk. Short.");
    case ChatFrequency::chatty:
      return tr("Chatty", "Settings \u203A Banter: how often the riders talk: a lot. Short.");
  }
  return {};
}

std::string title(MusicSource music) {
  switch (music) {
    case MusicSource::soundtrack:
      return tr("Tavik soundtrack", "Settings \u203A Music: Tavik's own music, made as you ride. Short.");
    case MusicSource::spotify:
      return "Spotify";
    case MusicSource::off:
      return tr("Off", "Settings \u203A Music: no music. Short.");
  }
  return {};
}

JSONValue AppSettings::toJSON() const {
  JSONObject o;
  o.set("units", enumJSON(units));
  o.set("chat", enumJSON(chat));
  o.set("music", enumJSON(music));
  o.set("graphics", enumJSON(graphics));
  o.set("graphicsAutomatic", JSONValue::boolean(graphicsAutomatic));
  for (auto [key, field] : switches) o.set(key, JSONValue::boolean(this->*field));
  for (auto [key, field] : numbers) o.set(key, JSONValue::number(this->*field));
  return JSONValue::object(std::move(o));
}

AppSettings AppSettings::fromJSON(const JSONValue& json, const std::string& path,
                                  GraphicsQuality recommended) {
  JSONFields f(json, path);
  AppSettings s;
  if (const JSONValue* v = f.find("units")) s.units = readEnum<Units>(*v, f.at("units"));
  if (const JSONValue* v = f.find("chat")) s.chat = readEnum<ChatFrequency>(*v, f.at("chat"));
  for (auto [key, field] : switches) s.*field = f.boolean(key, s.*field);
  for (auto [key, field] : numbers) s.*field = f.number(key, s.*field);
  const JSONValue* music = f.find("music");
  s.music = music ? readEnum<MusicSource>(*music, f.at("music"))
                  : (s.soundtrack ? MusicSource::soundtrack : MusicSource::off);
  s.graphics = enumFrom<GraphicsQuality>(f.find("graphics")).value_or(recommended);
  s.graphicsAutomatic = f.boolean("graphicsAutomatic", s.graphics == recommended);
  // Voices were once offered by several providers; only the on-device one remains.
  const JSONValue* provider = f.find(LegacyKeys::voiceProvider);
  if (provider && provider->asString() && *provider->asString() != "kokoro") s.voiceEnabled = false;
  return s;
}

}  // namespace tavik
