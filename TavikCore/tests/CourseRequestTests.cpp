#include "TavikCore/Courses/CourseRequest.h"

#include <gtest/gtest.h>

#include "TavikCore/Courses/SceneryChoice.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

CourseRequest read(std::string_view text) {
  return CourseRequest::fromJSON(JSONValue::parse(text));
}

TEST(CourseRequest, DefaultsWhenKeysAreMissing) {
  EXPECT_EQ(read("{}"), CourseRequest());
  CourseRequest crit;
  crit.type = CourseType::crit;
  EXPECT_EQ(read(R"({"type": "crit"})"), crit);
  EXPECT_EQ(read(R"({"type": null, "seed": null})"), CourseRequest());
  EXPECT_EQ(read(R"({"solo": 5})"), CourseRequest());
}

TEST(CourseRequest, PresentKeysThatCannotBeReadFail) {
  for (const char* json : {R"({"type": "downhill"})", R"({"type": "Hilly"})", R"({"intervalStyle": 3})",
                           R"({"durationMin": 45.5})", R"({"intensity": "extreme"})", R"({"seed": -1})",
                           R"({"seed": 1.5})", R"({"mapID": 7})", R"({"isLap": "yes"})", "[]"}) {
    EXPECT_THROW(read(json), MapDecodeError) << json;
  }
}

TEST(CourseRequest, WritesAndReadsBack) {
  CourseRequest r;
  r.type = CourseType::intervals;
  r.intervalStyle = IntervalStyle::microBursts;
  r.durationMin = 75;
  r.intensity = Intensity::hard;
  r.seed = 123456789;
  r.mapID = "coast-loop";
  r.isLap = true;
  JSONValue bare = r.toJSON();
  EXPECT_FALSE(bare.asObject()->contains("solo"));
  EXPECT_EQ(CourseRequest::fromJSON(bare), r);
  r.solo = SoloPlan();
  r.solo->mode = SoloMode::workout;
  EXPECT_EQ(CourseRequest::fromJSON(r.toJSON()), r);
}

TEST(CourseRequest, LargeSeedsStayReadable) {
  // JSON numbers are doubles: the largest seeds come back rounded to 2^64,
  // which reads as the largest seed instead of failing the whole record.
  CourseRequest r;
  r.seed = UINT64_MAX;
  EXPECT_EQ(CourseRequest::fromJSON(r.toJSON()).seed, UINT64_MAX);
  EXPECT_THROW(read(R"({"seed": 1e20})"), MapDecodeError);
}

TEST(SceneryChoice, ReadsAllThreeOrFails) {
  SceneryChoice c =
      SceneryChoice::fromJSON(JSONValue::parse(R"({"world": "tour", "time": "night", "weather": "auto"})"));
  EXPECT_EQ(c, (SceneryChoice{WorldChoice::tour, TimeChoice::night, WeatherChoice::auto_}));
  EXPECT_EQ(SceneryChoice::fromJSON(c.toJSON()), c);
  for (const char* json :
       {R"({"world": "tour", "time": "night"})", R"({"world": "moon", "time": "day", "weather": "rain"})",
        R"({"world": "auto", "time": 1, "weather": "rain"})"}) {
    EXPECT_THROW(SceneryChoice::fromJSON(JSONValue::parse(json)), MapDecodeError) << json;
  }
  EXPECT_EQ(biomeFrom(8), Biome::mars);
  EXPECT_FALSE(biomeFrom(9));
  EXPECT_FALSE(biomeFrom(-1));
  EXPECT_EQ(rawValue(WorldChoice::auto_), "auto");
}

}  // namespace
}  // namespace tavik
