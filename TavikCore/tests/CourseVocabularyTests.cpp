// The small vocabulary of courses: kinds and their texts, grade tables,
// scenery titles, the locked box and course identifiers.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "TavikCore/Courses/CourseGenerator.h"
#include "TavikCore/Courses/CourseKinds.h"
#include "TavikCore/Courses/LockedBox.h"
#include "TavikCore/Courses/SceneryTitles.h"
#include "TavikNet/Bytes/UUID.h"

namespace tavik {
namespace {

TEST(CourseKinds, EnglishTextsAndFactors) {
  EXPECT_EQ(title(CourseType::recovery), "Coffee Ride");
  EXPECT_EQ(tagline(CourseType::hilly), "Climbs of 3\u20138 minutes, fast descents");
  EXPECT_TRUE(countsEfforts(CourseType::recovery));
  EXPECT_TRUE(countsEfforts(CourseType::flat));
  EXPECT_FALSE(countsEfforts(CourseType::hillRepeats));
  int counting = 0;
  for (CourseType t : allCases<CourseType>()) counting += countsEfforts(t);
  EXPECT_EQ(counting, 5);
  EXPECT_EQ(title(IntervalStyle::vo2), "VO\u2082 Max");
  EXPECT_EQ(detail(IntervalStyle::overUnders), "2 min at 95% / 1 min at 108%, \u00D73");
  EXPECT_EQ(title(Intensity::hard), "Hard");
  EXPECT_EQ(terrainScale(Intensity::easy), 0.9);
  EXPECT_EQ(intervalScale(Intensity::hard), 1.04);
}

TEST(CourseKinds, EveryEnglishText) {
  const std::pair<const char*, const char*> kinds[] = {
      {"Flat", "Steady endurance with tempo surges"},
      {"Rolling", "Short punchy rollers, never quite flat"},
      {"Hilly", "Climbs of 3\u20138 minutes, fast descents"},
      {"Mountain", "Long climbs at sweet spot to threshold"},
      {"Intervals", "Structured efforts, drawn as ramps"},
      {"Time Trial", "Long, steady sweet spot against the clock"},
      {"Crit", "Laps of corner sprints and a kicker"},
      {"Hill Repeats", "One climb, ridden again and again"},
      {"Gran Fondo", "A long day out: a bit of everything"},
      {"Coffee Ride", "Easy spin, all chat, no pressure"},
  };
  for (CourseType t : allCases<CourseType>()) {
    EXPECT_EQ(title(t), kinds[static_cast<int>(t)].first);
    EXPECT_EQ(tagline(t), kinds[static_cast<int>(t)].second);
  }
  const std::pair<const char*, const char*> styles[] = {
      {"Sweet Spot", "10 min at 90%, 4 min easy"},
      {"Threshold", "8\u201312 min at 100%, 4 min easy"},
      {"VO\u2082 Max", "3 min at 115%, 3 min easy"},
      {"Over-Unders", "2 min at 95% / 1 min at 108%, \u00D73"},
      {"Sprints", "30 s at 140%, 2:30 easy"},
      {"Pyramid", "1-2-3-4-3-2-1 min at 108%"},
      {"Tempo", "15 min at 85%, 3 min easy"},
      {"40/20s", "10 \u00D7 40 s at 120% / 20 s easy, in sets"},
  };
  for (IntervalStyle s : allCases<IntervalStyle>()) {
    EXPECT_EQ(title(s), styles[static_cast<int>(s)].first);
    EXPECT_EQ(detail(s), styles[static_cast<int>(s)].second);
  }
  EXPECT_EQ(title(Intensity::easy), "Easy");
  EXPECT_EQ(title(Intensity::moderate), "Moderate");
}

TEST(CourseGenerator, GradeTables) {
  struct Case {
    double in, out;
  };
  for (const Case& k :
       {Case{-20, 0.48}, Case{0, 0.70}, Case{2, 0.80}, Case{15, 1.06}, Case{0.5, 0.72}, Case{9, 1.045}}) {
    EXPECT_NEAR(CourseGenerator::pctForGrade(k.in), k.out, 1e-12) << k.in;
  }
  for (const Case& k : {Case{2.0, 11}, Case{0.3, -2}, Case{1.0, 5.5}, Case{0.95, 4.75}}) {
    EXPECT_NEAR(CourseGenerator::gradeForPct(k.in), k.out, 1e-12) << k.in;
  }
  EXPECT_EQ(CourseGenerator::roadPct(8, Segment::Kind::cooldown, SoloMode::race), 0.5);
  EXPECT_EQ(CourseGenerator::roadPct(8, Segment::Kind::warmup, SoloMode::race), 0.62);
  EXPECT_NEAR(CourseGenerator::roadPct(0, Segment::Kind::flat, SoloMode::race), 0.742, 1e-12);
  EXPECT_NEAR(CourseGenerator::roadPct(0, Segment::Kind::flat, SoloMode::justRide), 0.679, 1e-12);
  EXPECT_NEAR(CourseGenerator::roadPct(30, Segment::Kind::climb, SoloMode::race), 1.1236, 1e-12);
  EXPECT_EQ(title(IntervalStyle::microBursts), "40/20s");
}

TEST(Scenery, TitlesAndSymbols) {
  EXPECT_EQ(title(Biome::village), "Countryside");
  EXPECT_EQ(name(Biome::grid), "Neon Grid");
  EXPECT_TRUE(hasWater(Biome::alpine));
  EXPECT_FALSE(hasWater(Biome::desert));
  EXPECT_TRUE(isMars(Biome::mars));
  EXPECT_EQ(title(Weather::rain, true), "Dust storm");
  EXPECT_EQ(title(Weather::clear, true), "Clear");
  EXPECT_EQ(title(Weather::rain, false), "Rain");
  EXPECT_EQ(title(TimeOfDay::sunset), "Sunset");
  EXPECT_EQ(biome(WorldChoice::snow), Biome::snow);
  EXPECT_FALSE(biome(WorldChoice::tour));
  EXPECT_EQ(title(WorldChoice::tour), "Grand Tour");
  EXPECT_EQ(title(WorldChoice::mars), "Mars");
  EXPECT_EQ(symbol(WorldChoice::mars), "circle.hexagonpath.fill");
  EXPECT_EQ(time(TimeChoice::night), TimeOfDay::night);
  EXPECT_EQ(title(TimeChoice::sunrise), "Sunrise");
  EXPECT_EQ(symbol(TimeChoice::day), "sun.max.fill");
  EXPECT_EQ(weather(WeatherChoice::rain), Weather::rain);
  EXPECT_FALSE(weather(WeatherChoice::auto_));
  EXPECT_EQ(title(WeatherChoice::clear), "Clear");
  EXPECT_EQ(symbol(WeatherChoice::rain), "cloud.rain.fill");
}

TEST(LockedBox, ReadsWritesAndSharesBetweenThreads) {
  LockedBox<std::map<int, int>> box{{}};
  EXPECT_TRUE(box.withLock([](auto& m) { return m.empty(); }));
  std::thread a([&] {
    for (int i = 0; i < 1000; ++i) box.withLock([&](auto& m) { m[i] = 1; });
  });
  std::thread b([&] {
    for (int i = 1000; i < 2000; ++i) box.withLock([&](auto& m) { m[i] = 2; });
  });
  a.join();
  b.join();
  EXPECT_EQ(box.withLock([](auto& m) { return m.size(); }), 2000u);
  box.withLock([](auto& m) { m.clear(); });
  std::optional<int> missing = box.withLock([](auto& m) -> std::optional<int> {
    auto it = m.find(3);
    return it == m.end() ? std::nullopt : std::optional<int>(it->second);
  });
  EXPECT_FALSE(missing);
}

TEST(UUID, WritesUpperCaseAndReadsEitherCase) {
  UUID id = UUID::random();
  const std::string text = id.uuidString();
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text[14], '4');
  EXPECT_EQ(UUID::parse(text), id);
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(UUID::parse(lower), id);
  EXPECT_NE(UUID::random(), id);
  for (const char* bad : {"", "not a uuid", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",
                          "E621E1F8-C36C-495A-93FC+0C247A3E6E5F", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F"}) {
    EXPECT_FALSE(UUID::parse(bad)) << bad;
  }
  EXPECT_EQ(UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")->uuidString(),
            "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
}

}  // namespace
}  // namespace tavik
