#include "TavikCore/Courses/SceneryChoice.h"

#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

JSONValue SceneryChoice::toJSON() const {
  return JSONValue::object(
      {{"world", enumJSON(world)}, {"time", enumJSON(time)}, {"weather", enumJSON(weather)}});
}

SceneryChoice SceneryChoice::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  SceneryChoice choice;
  choice.world = readEnum<WorldChoice>(f.need("world"), f.at("world"));
  choice.time = readEnum<TimeChoice>(f.need("time"), f.at("time"));
  choice.weather = readEnum<WeatherChoice>(f.need("weather"), f.at("weather"));
  return choice;
}

}  // namespace tavik
