#include "TavikCore/Setup/RideSetup.h"

#include "TavikCore/Roster/BotProfile.h"
#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

struct DifficultyText {
  const char* title;
  const char* titleComment;
  const char* blurb;
  const char* blurbComment;
  double scale;
};

const DifficultyText& textOf(Difficulty d) {
  static const DifficultyText texts[] = {
      {"Chill", "How strong the computer riders are: the easiest. Short.",
       "They'll let you win if you ride the plan",
       "How strong the computer riders are: the easiest. 'They' are the rivals.", 0.92},
      {"Matched", "How strong the computer riders are: your match. Short.",
       "Ride your targets for mid-pack; use Harder to win",
       "How strong the computer riders are. Harder is the ride screen's button that raises your effort.",
       0.98},
      {"Spicy", "How strong the computer riders are: harder than you. Short.",
       "You'll need a few taps of Harder",
       "How strong the computer riders are. Harder is the ride screen's button that raises your effort.",
       1.03},
      {"Brutal", "How strong the computer riders are: the hardest. Short.",
       "No mercy, and they don't wait for you", "How strong the computer riders are: the hardest.", 1.08}};
  return texts[static_cast<int>(d)];
}

}  // namespace

std::string title(Difficulty d) {
  return tr(textOf(d).title, textOf(d).titleComment);
}
std::string blurb(Difficulty d) {
  return tr(textOf(d).blurb, textOf(d).blurbComment);
}
double scale(Difficulty d) {
  return textOf(d).scale;
}

CourseRequest RideSetup::defaultRequest() {
  CourseRequest request;
  request.solo = SoloPlan();
  return request;
}

std::vector<std::string> RideSetup::everyone() {
  std::vector<std::string> ids;
  for (const auto& rider : BotProfile::roster()) ids.push_back(rider.id);
  return ids;
}

const std::vector<std::string>& RideSetup::oldDefault() {
  static const std::vector<std::string> ids{"mara", "sven", "rocco", "camille"};
  return ids;
}

JSONValue RideSetup::toJSON() const {
  return JSONValue::object({{"request", request.toJSON()},
                            {"opponentIDs", JSONValue::strs(opponentIDs)},
                            {"difficulty", enumJSON(difficulty)},
                            {"scenery", scenery.toJSON()}});
}

RideSetup RideSetup::fromJSON(const JSONValue& json, const std::string& path) {
  JSONFields f(json, path);
  RideSetup setup;
  if (const JSONValue* v = f.find("request")) setup.request = CourseRequest::fromJSON(*v, f.at("request"));
  if (!setup.request.solo) setup.request.solo = SoloPlan();
  if (f.find("opponentIDs")) {
    setup.opponentIDs = f.strings("opponentIDs");
    if (setup.opponentIDs == oldDefault()) setup.opponentIDs = everyone();
  }
  if (const JSONValue* v = f.find("difficulty"))
    setup.difficulty = readEnum<Difficulty>(*v, f.at("difficulty"));
  if (const JSONValue* v = f.find("scenery")) {
    try {
      setup.scenery = SceneryChoice::fromJSON(*v, f.at("scenery"));
    } catch (const MapDecodeError&) {
      setup.scenery = SceneryChoice();  // a bad scenery choice never fails the setup
    }
  }
  return setup;
}

}  // namespace tavik
