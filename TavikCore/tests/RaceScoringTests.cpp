// Race scoring: who counts, points, eliminations and the order of the field.
#include <gtest/gtest.h>

#include "TavikCore/Race/RaceRankings.h"
#include "TavikCore/Race/RaceScoring.h"

namespace tavik {
namespace {

using K = CrossingMsg::Kind;

EventSpec race(RideMode mode, std::int64_t laps = 3, std::optional<RiderCategory> category = std::nullopt) {
  EventSpec e;
  e.mode = mode;
  e.laps = laps;
  e.category = category;
  return e;
}

Entrant entrant(std::string id, double progress = 0, std::vector<CrossingMsg> crossings = {},
                std::string category = "C") {
  Entrant e;
  e.id = std::move(id);
  e.category = std::move(category);
  e.progress = progress;
  e.crossings = std::move(crossings);
  return e;
}

CrossingMsg crossing(K kind, std::int64_t lap, double time, std::int64_t index = 0) {
  return CrossingMsg{1, kind, index, lap, time};
}

std::vector<std::string> order(const std::vector<Standing>& rows) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].position, static_cast<std::int64_t>(i) + 1);
    out.push_back(rows[i].id);
  }
  return out;
}

std::map<std::string, std::int64_t> pointsOf(const std::vector<Standing>& rows) {
  std::map<std::string, std::int64_t> out;
  for (const auto& r : rows) out[r.id] = r.points;
  return out;
}

TEST(RaceScoring, WhoCounts) {
  EXPECT_TRUE(RaceScoring::standings(race(RideMode::scratch), {}, 0).empty());
  Entrant fake = entrant("x");
  fake.genuine = false;
  EXPECT_TRUE(RaceScoring::standings(race(RideMode::scratch), {fake}, 0).empty());
  const auto rows =
      RaceScoring::standings(race(RideMode::scratch, 3, RiderCategory::c),
                             {entrant("a", 0, {}, "A"), entrant("b", 0, {}, "B"), entrant("c", 3, {}, "C"),
                              entrant("d", 2, {}, "D"), entrant("e", 1, {}, "")},
                             0);
  EXPECT_EQ(order(rows), (std::vector<std::string>{"c", "d", "e"}));
}

TEST(RaceScoring, SprintAndFinishPoints) {
  const auto rows = RaceScoring::standings(
      race(RideMode::points),
      {entrant("y", 0, {crossing(K::sprint, 1, 10), crossing(K::sprint, 1, 5)}),
       entrant("x", 0, {crossing(K::sprint, 1, 10), crossing(K::sprint, 3, 99), crossing(K::kom, 1, 20, 1)}),
       entrant("z", 0, {crossing(K::sprint, 1, 11)})},
      0);
  // y's earlier crossing counts; lap 3's sprint and the climb are scored apart.
  EXPECT_EQ(pointsOf(rows), (std::map<std::string, std::int64_t>{{"x", 3 + 5 + 5}, {"y", 5}, {"z", 2}}));

  // Equal times: the smaller id takes the higher points.
  const auto tie = RaceScoring::standings(
      race(RideMode::points),
      {entrant("b", 0, {crossing(K::sprint, 1, 7)}), entrant("a", 0, {crossing(K::sprint, 1, 7)})}, 0);
  EXPECT_EQ(pointsOf(tie), (std::map<std::string, std::int64_t>{{"a", 5}, {"b", 3}}));

  // 12 points without a finish beat 10 with the win; equal points go to the finisher.
  const auto mixed =
      RaceScoring::standings(race(RideMode::points),
                             {entrant("y", 0, {crossing(K::finish, 3, 100)}),
                              entrant("x", 0,
                                      {crossing(K::sprint, 1, 1), crossing(K::sprint, 2, 1),
                                       crossing(K::sprint, 3, 1, 1), crossing(K::sprint, 3, 1, 2)}),
                              entrant("w", 0,
                                      {crossing(K::sprint, 1, 2), crossing(K::sprint, 2, 2),
                                       crossing(K::sprint, 3, 2, 1), crossing(K::finish, 3, 101)})},
                             0);
  EXPECT_EQ(pointsOf(mixed), (std::map<std::string, std::int64_t>{{"x", 20}, {"y", 10}, {"w", 9 + 6}}));
  EXPECT_EQ(order(mixed), (std::vector<std::string>{"x", "w", "y"}));
}

TEST(RaceScoring, CritFinishPointsStopAtSix) {
  std::vector<Entrant> field;
  for (int i = 0; i < 7; ++i)
    field.push_back(
        entrant(std::string(1, static_cast<char>('a' + i)), 0, {crossing(K::finish, 3, 100.0 + i)}));
  const auto rows = RaceScoring::standings(race(RideMode::crit), field, 0);
  EXPECT_EQ(rows.front().points, 10);
  EXPECT_EQ(rows[5].points, 1);
  EXPECT_EQ(rows[6].points, 0);
}

TEST(RaceScoring, ScratchOrdersFinishersThenProgress) {
  const auto rows = RaceScoring::standings(
      race(RideMode::scratch),
      {entrant("far", 9000, {crossing(K::sprint, 1, 1)}), entrant("b", 5, {crossing(K::finish, 3, 50)}),
       entrant("a", 5, {crossing(K::finish, 3, 50)}), entrant("near", 100)},
      0);
  EXPECT_EQ(order(rows), (std::vector<std::string>{"a", "b", "far", "near"}));
  EXPECT_EQ(rows[2].points, 0);
  EXPECT_EQ(rows[0].time, 50);
  EXPECT_FALSE(rows[2].time);
}

std::vector<Entrant> field(int n, int lap, int crossedCount, double start = 100) {
  std::vector<Entrant> out;
  for (int i = 0; i < n; ++i) {
    std::vector<CrossingMsg> c;
    for (int l = 1; l < lap; ++l) c.push_back(crossing(K::lap, l, 50.0 * l + i * 0.01));
    if (i < crossedCount) c.push_back(crossing(K::lap, lap, start + i));
    char id[8];
    std::snprintf(id, sizeof id, "r%02d", i);
    out.push_back(entrant(id, 1000.0 - i, c));
  }
  return out;
}

TEST(RaceScoring, EliminationsLapByLap) {
  const EventSpec elimination = race(RideMode::elimination, 3);
  // All twelve crossed lap 1: the latest is out.
  auto out = RaceScoring::eliminations(elimination, field(12, 1, 12), 105);
  EXPECT_EQ(out, (std::map<std::string, std::int64_t>{{"r11", 1}}));
  // Three missing 61 s after the first crossing: all three are out.
  EXPECT_TRUE(RaceScoring::eliminations(elimination, field(12, 1, 9), 160).empty());
  out = RaceScoring::eliminations(elimination, field(12, 1, 9), 161);
  EXPECT_EQ(out, (std::map<std::string, std::int64_t>{{"r09", 1}, {"r10", 1}, {"r11", 1}}));
  // 25 riders: two out.
  EXPECT_EQ(RaceScoring::eliminations(elimination, field(25, 1, 25), 200).size(), 2u);
  // One lap: no eliminations; nobody across lap 1: none yet.
  EXPECT_TRUE(RaceScoring::eliminations(race(RideMode::elimination, 1), field(5, 1, 5), 500).empty());
  EXPECT_TRUE(RaceScoring::eliminations(elimination, field(5, 1, 0), 1e9).empty());
  // The last lap eliminates no one.
  auto lapped = field(4, 3, 4);
  EXPECT_EQ(RaceScoring::eliminations(elimination, lapped, 1e9).size(), 2u);
}

TEST(RaceScoring, EliminatedRidersFollowThoseStillIn) {
  auto riders = field(4, 2, 4);
  const auto rows = RaceScoring::standings(race(RideMode::elimination, 3), riders, 1e9);
  EXPECT_EQ(order(rows), (std::vector<std::string>{"r00", "r01", "r02", "r03"}));
  EXPECT_EQ(rows[2].eliminatedOnLap, 2);
  EXPECT_EQ(rows[3].eliminatedOnLap, 1);
  EXPECT_FALSE(rows[0].eliminatedOnLap);
}

std::vector<Standing> standings(std::vector<std::pair<std::string, std::optional<AgeBand>>> rows) {
  std::vector<Standing> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Standing s;
    s.id = rows[i].first;
    s.ageBand = rows[i].second;
    s.position = static_cast<std::int64_t>(i) + 1;
    out.push_back(s);
  }
  return out;
}

TEST(RaceRankings, RankingsAndPlaces) {
  auto rows = standings(
      {{"a", {}}, {"b", AgeBand::forties}, {"c", AgeBand::under30}, {"d", AgeBand::forties}, {"e", {}}});
  const auto forties = RaceRankings::ranking(rows, Ranking::age(AgeBand::forties));
  ASSERT_EQ(forties.size(), 2u);
  EXPECT_EQ(forties[1].id, "d");
  EXPECT_EQ(forties[1].position, 2);
  EXPECT_TRUE(RaceRankings::ranking(rows, Ranking::age(AgeBand::over70)).empty());
  EXPECT_EQ(
      RaceRankings::places("d", rows),
      (std::vector<RaceRankings::Place>{{Ranking::race(), 4, 5}, {Ranking::age(AgeBand::forties), 2, 2}}));
  EXPECT_EQ(RaceRankings::places("a", rows).size(), 1u);
  EXPECT_TRUE(RaceRankings::places("zz", rows).empty());
  EXPECT_EQ(RaceRankings::summary("d", rows, RiderCategory::b), "4th Cat B · 2nd 40\u201349");
  EXPECT_EQ(RaceRankings::summary("a", rows, std::nullopt), "1st Overall");
  EXPECT_FALSE(RaceRankings::summary("zz", rows, std::nullopt));
  EXPECT_EQ(RaceRankings::choices(std::nullopt), std::vector<Ranking>{Ranking::race()});
  EXPECT_EQ(RaceRankings::choices(AgeBand::sixties),
            (std::vector<Ranking>{Ranking::race(), Ranking::age(AgeBand::sixties)}));
  EXPECT_FALSE(Ranking::age(AgeBand::sixties).includes(std::nullopt));
  EXPECT_TRUE(Ranking::race().includes(std::nullopt));
}

TEST(RaceRankings, PeopleAndPointsPlaces) {
  std::vector<Standing> rows;
  for (int i = 0; i < 10; ++i) {
    Standing s;
    s.id = "r" + std::to_string(i);
    s.position = i + 1;
    s.isBot = i != 2 && i != 5 && i != 8;
    s.host = s.isBot ? std::optional<std::string>(i < 2 ? "me" : "them") : std::nullopt;
    rows.push_back(s);
  }
  EXPECT_EQ(RaceRankings::placesLine("r2", rows), "1st of 3 people · 3rd of 10");
  EXPECT_EQ(RaceRankings::pointsPlace("r2", rows, "me"), (RaceRankings::SubsetPlace{1, 8}));
  EXPECT_EQ(RaceRankings::pointsPlace("r2", rows, std::nullopt), (RaceRankings::SubsetPlace{3, 10}));
  EXPECT_EQ(RaceRankings::pointsPlace("r2", rows, "them"), (RaceRankings::SubsetPlace{3, 3 + 2}));
  EXPECT_FALSE(RaceRankings::peoplePlace("r0", rows));
  EXPECT_EQ(RaceRankings::placesLine("r0", rows), "1st of 10");
  rows[5].isBot = rows[8].isBot = true;
  EXPECT_EQ(RaceRankings::placesLine("r2", rows), "1st of 1 person · 3rd of 10");
  for (auto& r : rows) r.isBot = false;
  EXPECT_EQ(RaceRankings::placesLine("r2", rows), "3rd of 10");
}

}  // namespace
}  // namespace tavik
