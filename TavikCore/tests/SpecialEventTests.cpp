// Special events from the status file: the checks on every entry, the list
// reader's problem lines, start times, resolving laps and the event made.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TavikCore/Courses/MapLap.h"
#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Race/EventSpec.h"
#include "TavikCore/Race/SpecialEvent.h"

namespace tavik {
namespace {

using Raw = SpecialEvent::Raw;

Raw goodRace() {
  Raw raw;
  raw.id = "london-gp-2026-11";
  raw.title = "London GP";
  raw.about = "Round the park";
  raw.start = "2026-11-21T14:00:00Z";
  raw.ride = "scratch";
  raw.map = "meadow-loop";
  raw.laps = 3;
  return raw;
}

std::string problemOf(const Raw& raw) {
  const auto made = SpecialEvent::make(raw);
  if (const auto* p = std::get_if<SpecialEvent::Problem>(&made)) return p->message;
  return "";
}

SpecialEvent made(const Raw& raw) {
  return std::get<SpecialEvent>(SpecialEvent::make(raw));
}

TEST(SpecialEvent, ParsesInternetDateTimes) {
  const double twoPM = 1795269600;  // 2026-11-21 14:00:00 UTC
  struct Case {
    const char* text;
    std::optional<double> at;
  };
  const Case cases[] = {
      {"2026-11-21T14:00:00Z", twoPM},
      {" \t2026-11-21T14:00:00Z\u3000", twoPM},
      {"2026-11-21T14:00Z", twoPM},
      {"2026-11-21T14:30:00+01:00", twoPM - 1800},
      {"2026-11-21T14:30+01:00", twoPM - 1800},
      {"2026-11-21T14:00:00-00:30", twoPM + 1800},
      {"2026-11-21T14:00:00.5Z", std::nullopt},
      {"2026-11-21 14:00:00Z", std::nullopt},
      {"2026-11-21T14:00:00", std::nullopt},
      {"2026-02-29T14:00:00Z", std::nullopt},
      {"2026-11-21T24:00:00Z", std::nullopt},
      {"\n2026-11-21T14:00:00Z", std::nullopt},
      {"2026-11-21", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SpecialEvent::parseDate(c.text), c.at) << c.text;
}

TEST(SpecialEvent, ChecksEachFieldInOrder) {
  EXPECT_EQ(problemOf(goodRace()), "");
  const std::string idMessage =
      "needs an id of lowercase letters, digits and single hyphens, like \"london-gp-2026-11\"";
  for (const char* id : {"a--b", "-a", "a-", "A", "Summer Crit", ""}) {
    Raw raw = goodRace();
    raw.id = id;
    EXPECT_EQ(problemOf(raw), idMessage) << id;
  }
  Raw raw = goodRace();
  raw.id = std::string(49, 'a');
  EXPECT_EQ(problemOf(raw), idMessage);
  raw.id = "  2026-ride-1 ";
  EXPECT_EQ(made(raw).id, "2026-ride-1");
  raw.id.reset();
  EXPECT_EQ(problemOf(raw), idMessage);

  raw = goodRace();
  raw.title = std::string(40, 'x');
  EXPECT_EQ(made(raw).title.size(), 40u);
  raw.title = "\n" + std::string(41, 'x');
  EXPECT_EQ(problemOf(raw), "needs a title of up to 40 characters");
  raw.title = "Caf\u00e9 \U0001F6B2 ride";  // characters, not bytes
  EXPECT_EQ(problemOf(raw), "");
  raw.about.reset();
  EXPECT_EQ(made(raw).about, "");
  raw.about = std::string(241, 'a');
  EXPECT_EQ(problemOf(raw), "about is longer than 240 characters");

  const std::pair<const char*, const char*> starts[] = {
      {"2026-11-21T14:15:00Z",
       "starts at 2026-11-21T14:15:00Z, which isn't on the hour or half past (the calendar's slots)"},
      {"2026-11-21T19:00:00Z", "19:00 UTC is the weekly series' slot"},
      {"2026-11-28T18:00:00Z",
       "the last Saturday of the month at 18:00 UTC is the World Championships' slot"},
      {"2026-11-21T14:00:00.0Z", "start isn't a date and time like \"2026-11-21T14:00:00Z\""},
      {"soon", "start isn't a date and time like \"2026-11-21T14:00:00Z\""},
  };
  for (const auto& [start, message] : starts) {
    raw = goodRace();
    raw.start = start;
    EXPECT_EQ(problemOf(raw), message) << start;
  }
  raw = goodRace();
  raw.start.reset();
  EXPECT_EQ(problemOf(raw), "start isn't a date and time like \"2026-11-21T14:00:00Z\"");

  const std::string names =
      ", not one of chase, crit, elimination, freeRide, groupRide, groupWorkout, hillClimb, points, scratch, "
      "timeTrial";
  raw = goodRace();
  raw.ride = "ghost";
  EXPECT_EQ(problemOf(raw), "ride is \"ghost\"" + names);
  raw.ride = " crit";
  EXPECT_EQ(problemOf(raw), "ride is \" crit\"" + names);
  raw.ride.reset();
  EXPECT_EQ(problemOf(raw), "ride is missing" + names);

  raw = goodRace();
  raw.map = "  ";
  EXPECT_EQ(problemOf(raw), "needs a map");
  raw.map = std::string(81, 'm');
  EXPECT_EQ(problemOf(raw), "needs a map");
}

TEST(SpecialEvent, LengthWorkoutAndLink) {
  Raw raw = goodRace();
  raw.km = 20;
  raw.minutes = 60;
  SpecialEvent s = made(raw);
  EXPECT_EQ(std::tuple(s.laps, s.km, s.minutes), std::tuple(3, std::optional<double>(), 0));
  raw.laps = 0;
  EXPECT_EQ(problemOf(raw), "laps must be 1 to 200");
  raw.laps = 201;
  EXPECT_EQ(problemOf(raw), "laps must be 1 to 200");
  raw.laps.reset();
  for (double km : {1.0, 300.0}) {
    raw.km = km;
    s = made(raw);
    EXPECT_EQ(std::tuple(s.laps, s.km, s.minutes), std::tuple(0, std::optional<double>(km), 0));
  }
  for (double km : {0.5, 300.5, std::numeric_limits<double>::infinity()}) {
    raw.km = km;
    EXPECT_EQ(problemOf(raw), "km must be 1 to 300") << km;
  }
  raw.km.reset();
  EXPECT_EQ(problemOf(raw), "a race needs laps (or km)");

  raw = goodRace();
  raw.ride = "freeRide";
  raw.minutes.reset();
  EXPECT_EQ(problemOf(raw), "a free ride needs minutes, 15 to 240");
  raw.ride = "groupRide";
  for (std::int64_t m : {14, 241}) {
    raw.minutes = m;
    EXPECT_EQ(problemOf(raw), "a group ride needs minutes, 15 to 240");
  }
  for (std::int64_t m : {15, 240}) {
    raw.minutes = m;
    s = made(raw);
    EXPECT_EQ(std::tuple(s.laps, s.km, s.minutes), std::tuple(0, std::optional<double>(), m));
  }

  const std::string workouts =
      "a group workout needs a workout: sweetSpot, threshold, vo2, overUnders, sprints, pyramid, tempo, "
      "microBursts";
  raw.ride = "groupWorkout";
  EXPECT_EQ(problemOf(raw), workouts);
  raw.workout = "VO2";
  EXPECT_EQ(problemOf(raw), workouts);
  raw.workout = "vo2";
  EXPECT_EQ(made(raw).workout, IntervalStyle::vo2);
  raw = goodRace();
  raw.workout = "tempo";
  EXPECT_FALSE(made(raw).workout);

  for (const char* link : {"http://example.com/x", "https:///x", "not a link", "ftp://example.com"}) {
    raw.link = link;
    EXPECT_EQ(problemOf(raw), "link \"" + std::string(link) + "\" isn't an https link");
  }
  raw.link = "http://x.example/" + std::string(100, 'p');
  EXPECT_EQ(problemOf(raw).size(), std::string("link \"\" isn't an https link").size() + 80);
  raw.link = " HTTPS://Example.com/race ";
  EXPECT_EQ(made(raw).link, "HTTPS://Example.com/race");
  for (const char* none : {"", "   "}) {
    raw.link = none;
    EXPECT_FALSE(made(raw).link);
  }
}

TEST(SpecialEvent, ReadsAListWithOneLinePerEntryLeftOut) {
  auto at = [](int halfHours) {
    Raw raw = goodRace();
    raw.id = "race-" + std::to_string(halfHours);
    const int day = 1 + halfHours / 2;
    raw.start = "2026-11-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T10" +
                (halfHours % 2 ? ":30" : ":00") + ":00Z";
    return raw;
  };
  Raw badID = at(1);
  badID.id = "Summer Crit";
  badID.ride = "ghost";
  Raw noID = at(2);
  noID.id.reset();
  Raw sameID = at(3);
  sameID.id = "race-0";
  sameID.start = at(0).start;
  Raw sameSlot = at(0);
  sameSlot.id = "other";
  const auto reading = SpecialEvent::read({at(0), std::nullopt, badID, noID, sameID, sameSlot, at(4)});
  ASSERT_EQ(reading.specials.size(), 2u);
  EXPECT_EQ(reading.specials[1].id, "race-4");
  EXPECT_EQ(
      reading.problems,
      (std::vector<std::string>{
          "specials[1]: unreadable; left out",
          "specials[2] (Summer Crit): needs an id of lowercase letters, digits and single hyphens, like "
          "\"london-gp-2026-11\"; left out",
          "specials[3]: needs an id of lowercase letters, digits and single hyphens, like "
          "\"london-gp-2026-11\"; left out",
          "specials[4]: the id \"race-0\" is already used; left out",
          "specials[5]: \"race-0\" already has that slot; left out",
      }));

  std::vector<std::optional<Raw>> fifty;
  for (int i = 0; i < 50; ++i) fifty.push_back(at(i));
  EXPECT_TRUE(SpecialEvent::read(fifty).problems.empty());
  EXPECT_EQ(SpecialEvent::read(fifty).specials.size(), 50u);
  fifty.push_back(std::nullopt);
  EXPECT_EQ(SpecialEvent::read(fifty).problems,
            (std::vector<std::string>{"specials: only the first 50 are read"}));
  EXPECT_TRUE(SpecialEvent::read({}).problems.empty());
}

TEST(SpecialEvent, RawEntriesOfTheWrongTypeAreUnreadable) {
  EXPECT_THROW(Raw::read(JSONValue::parse("[1]")), MapDecodeError);
  EXPECT_THROW(Raw::read(JSONValue::parse(R"({"laps":"3"})")), MapDecodeError);
  EXPECT_THROW(Raw::read(JSONValue::parse(R"({"laps":2.5})")), MapDecodeError);
  EXPECT_THROW(Raw::read(JSONValue::parse(R"({"id":3})")), MapDecodeError);
  const Raw raw = Raw::read(JSONValue::parse(R"({"id":null,"km":12.5,"extra":[1],"minutes":30})"));
  EXPECT_FALSE(raw.id);
  EXPECT_EQ(raw.km, 12.5);
  EXPECT_EQ(raw.minutes, 30);
}

TEST(SpecialEvent, ResolvesLapsAndBecomesAnEvent) {
  Raw raw = goodRace();
  raw.laps.reset();
  raw.km = 30;
  const SpecialEvent byDistance = made(raw);
  const double lap = MapLap::of(*MapLibrary::find("meadow-loop"))->length();
  const auto resolved = byDistance.resolved();
  ASSERT_TRUE(resolved);
  EXPECT_EQ(resolved->laps, static_cast<std::int64_t>(std::round(30000 / lap)));
  EXPECT_EQ(resolved->km, 30);
  raw.map = "nowhere";
  EXPECT_FALSE(made(raw).resolved());

  raw = goodRace();
  raw.link = "https://example.com/gp";
  const EventSpec race = made(raw).event();
  EXPECT_EQ(race.mode, RideMode::scratch);
  EXPECT_EQ(race.laps, 3);
  EXPECT_EQ(race.minutes, 0);
  EXPECT_EQ(race.special, (SpecialEvent::Tag{"london-gp-2026-11", "London GP", "Round the park",
                                             std::string("https://example.com/gp")}));
  EXPECT_FALSE(race.isPrivate);
  raw.ride = "groupRide";
  raw.minutes = 90;
  const EventSpec ride = made(raw).event();
  EXPECT_EQ(std::tuple(ride.laps, ride.minutes), std::tuple(0, 90));

  const SpecialEvent s = made(goodRace());
  EXPECT_EQ(SpecialEvent::fromJSON(s.json()), s);
}

}  // namespace
}  // namespace tavik
