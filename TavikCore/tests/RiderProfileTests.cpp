#include "TavikCore/Setup/RiderProfile.h"

#include <gtest/gtest.h>

#include <vector>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {
namespace {

RiderProfile read(std::string_view text, std::int64_t year = 2026) {
  return RiderProfile::fromJSON(JSONValue::parse(text), "", year);
}

TEST(RiderProfile, EmptyObjectReadsAsDefaults) {
  RiderProfile p = read("{}");
  EXPECT_EQ(p, RiderProfile());
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.ftp, 250);
  EXPECT_EQ(p.weightKg, 80);
  EXPECT_EQ(p.maxHR, 185);
  EXPECT_FALSE(p.birthYear);
  EXPECT_FALSE(p.gender);
}

TEST(RiderProfile, EachBadMemberFallsBackOnItsOwn) {
  RiderProfile p = read(R"({"name": "Ana", "ftp": "300", "weightKg": 61.5, "maxHR": null,
                            "birthYear": 1990.5, "gender": "X", "extra": 1})");
  EXPECT_EQ(p.name, "Ana");
  EXPECT_EQ(p.ftp, 250);
  EXPECT_EQ(p.weightKg, 61.5);
  EXPECT_EQ(p.maxHR, 185);
  EXPECT_FALSE(p.birthYear);
  EXPECT_FALSE(p.gender);
  EXPECT_EQ(read(R"({"gender": "F"})").gender, RiderGender::woman);
  EXPECT_THROW(read("[]"), MapDecodeError);
  EXPECT_THROW(read("3"), MapDecodeError);
}

TEST(RiderProfile, BirthYearMustLieInTheAcceptedRange) {
  struct Case {
    const char* json;
    std::optional<std::int64_t> expected;
  };
  for (const auto& c : std::vector<Case>{{R"({"birthYear": 2016})", 2016},
                                         {R"({"birthYear": 2017})", std::nullopt},
                                         {R"({"birthYear": 1920})", 1920},
                                         {R"({"birthYear": 1919})", std::nullopt},
                                         {R"({"birthYear": 1e300})", std::nullopt},
                                         {R"({"birthYear": -1e300})", std::nullopt}}) {
    EXPECT_EQ(read(c.json).birthYear, c.expected) << c.json;
  }
  EXPECT_EQ(RiderProfile::birthYears(2026), (RiderProfile::YearRange{1920, 2016}));
}

TEST(RiderProfile, RacingAgeAndBand) {
  struct Case {
    std::int64_t born;
    std::int64_t age;
    AgeBand band;
  };
  for (const auto& c : std::vector<Case>{{1996, 30, AgeBand::thirties},
                                         {1997, 29, AgeBand::under30},
                                         {1956, 70, AgeBand::over70},
                                         {1957, 69, AgeBand::sixties}}) {
    RiderProfile p;
    p.birthYear = c.born;
    EXPECT_EQ(p.racingAge(2026), c.age);
    EXPECT_EQ(p.ageBand(2026), c.band);
  }
  RiderProfile tooYoung;
  tooYoung.birthYear = 2020;
  EXPECT_FALSE(tooYoung.racingAge(2026));
  EXPECT_FALSE(tooYoung.ageBand(2026));
  EXPECT_FALSE(RiderProfile().racingAge(2026));
}

TEST(RiderProfile, DerivedValues) {
  RiderProfile p;
  p.weightKg = 0.5;
  EXPECT_EQ(p.wattsPerKg(), 250);
  p.weightKg = 80;
  EXPECT_EQ(p.wattsPerKg(), 3.125);
  EXPECT_EQ(p.systemMass(), 89);
  EXPECT_GE(RiderProfile::currentYear(), 2024);
}

TEST(RiderProfile, WritesAndReadsBack) {
  RiderProfile p{"Zoë", 301.5, 70, 190, 1980, RiderGender::man};
  JSONValue json = p.toJSON();
  EXPECT_EQ(RiderProfile::fromJSON(json, "", 2026), p);
  const JSONObject& o = *json.asObject();
  EXPECT_EQ(*o.find("gender")->asString(), "M");
  EXPECT_EQ(o.size(), 6u);
  EXPECT_EQ(RiderProfile().toJSON().asObject()->size(), 4u);  // no birth year, no gender
}

}  // namespace
}  // namespace tavik
