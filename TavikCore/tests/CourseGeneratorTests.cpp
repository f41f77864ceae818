#include "TavikCore/Courses/CourseGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "TavikCore/Library/MapLibrary.h"
#include "TavikCore/Ride/Physics.h"

namespace tavik {
namespace {

using Kind = Segment::Kind;
using G = CourseGenerator;

constexpr double ftp = 250;
constexpr double mass = 80;

CourseRequest request(CourseType type, std::uint64_t seed = 7, std::int64_t minutes = 45) {
  CourseRequest r;
  r.type = type;
  r.seed = seed;
  r.durationMin = minutes;
  return r;
}

// An abstract loop with no splits: generated road, no forks.
RouteDesign plainDesign() {
  RouteDesign d;
  d.id = "generator-plain";
  d.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return d;
}

double sum(const G::Blocks& blocks, Kind kind) {
  double s = 0;
  for (const auto& b : blocks)
    if (b.kind == kind) s += b.duration;
  return s;
}

double total(const G::Blocks& blocks) {
  double s = 0;
  for (const auto& b : blocks) s += b.duration;
  return s;
}

constexpr std::array<CourseType, 10> allTypes{
    CourseType::flat,      CourseType::rolling,   CourseType::hilly, CourseType::mountain,
    CourseType::intervals, CourseType::timeTrial, CourseType::crit,  CourseType::hillRepeats,
    CourseType::granFondo, CourseType::recovery};

TEST(CourseGenerator, RideTimeSplitsIntoWarmUpBodyAndCoolDown) {
  struct Case {
    std::int64_t minutes;
    double total, warmup, cooldown;
  };
  const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
  for (const Case& k : {Case{10, 900, 300, 180}, Case{-30, 900, 300, 180}, Case{39, 2340, 300, 180},
                        Case{40, 2400, 480, 300}, Case{60, 3600, 480, 300}, Case{huge, 86400, 480, 300},
                        Case{std::numeric_limits<std::int64_t>::min(), 900, 300, 180}}) {
    SeededRNG rng = G::rng(request(CourseType::timeTrial));
    const auto plan = G::plan(request(CourseType::timeTrial, 7, k.minutes), rng);
    EXPECT_EQ(sum(plan.blocks, Kind::warmup), k.warmup) << k.minutes;
    EXPECT_EQ(sum(plan.blocks, Kind::cooldown), k.cooldown) << k.minutes;
    // A time trial lays down its whole body but for a last second or less.
    EXPECT_NEAR(total(plan.blocks), k.total, 1.0) << k.minutes;
  }
}

TEST(CourseGenerator, WarmUpAndCoolDownAreFixedSteps) {
  SeededRNG rng = G::rng(request(CourseType::flat));
  const auto plan = G::plan(request(CourseType::flat, 7, 60), rng);
  const G::Block firstWarm{Kind::warmup, 120, 0, 0.5, "Neutral roll-out", std::nullopt, std::nullopt};
  const G::Block lastWarm{Kind::warmup, 120, 0.6, 0.69, "Neutral roll-out", std::nullopt, std::nullopt};
  EXPECT_EQ(plan.blocks[0], firstWarm);
  EXPECT_EQ(plan.blocks[3], lastWarm);
  const auto n = plan.blocks.size();
  EXPECT_EQ(plan.blocks[n - 2],
            (G::Block{Kind::cooldown, 150, -0.8, 0.55, "Cool-down", std::nullopt, std::nullopt}));
  EXPECT_EQ(plan.blocks[n - 1],
            (G::Block{Kind::cooldown, 150, -0.3, 0.45, "Cool-down", std::nullopt, std::nullopt}));
}

TEST(CourseGenerator, SameRequestGivesTheSameCourseEveryTime) {
  for (CourseType type : allTypes) {
    for (std::uint64_t seed : {0ull, 7ull, 0xFFFFFFFFFFFFFFFFull}) {
      const CourseRequest req = request(type, seed, 50);
      const Course a = G::make(req, ftp, mass, plainDesign());
      const Course b = G::make(req, ftp, mass, plainDesign());
      EXPECT_EQ(a.segments, b.segments);
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.subtitle, b.subtitle);
      EXPECT_EQ(a.forks, b.forks);
      EXPECT_NE(a.id, b.id);
      EXPECT_FALSE(a.segments.empty());
    }
  }
}

TEST(CourseGenerator, FirstDrawsOfAKnownSeedArePinned) {
  // The seed mixes type and style in wrapping arithmetic.
  CourseRequest req = request(CourseType::hilly, 7);
  req.intervalStyle = IntervalStyle::pyramid;
  SeededRNG expected(7 * 31 + 2 * 1000003ull + 5);
  EXPECT_EQ(G::rng(req), expected);
  req.seed = 0xFFFFFFFFFFFFFFFFull;
  EXPECT_EQ(G::rng(req), SeededRNG(0xFFFFFFFFFFFFFFFFull * 31 + 2 * 1000003ull + 5));
}

// Riders compare courses by seed across machines: these must never move.
TEST(CourseGenerator, PlansOfAKnownSeedArePinned) {
  struct Case {
    CourseType type;
    const char* name;
    std::size_t blocks;
    double duration, grade, pct;  // of the first body block
  };
  const Case cases[] = {
      {CourseType::flat, "Brightwater Flats", 26, 85.862234781370987, 0.96707102994743688,
       0.73868284119789751},
      {CourseType::hilly, "Tour of Glenfarrow", 26, 126.31936863901475, 0.13245398455391272,
       0.70529815938215645},
      {CourseType::mountain, "Col de Ferro", 20, 96, 0.8, 0.732},
      {CourseType::hillRepeats, "The Blackthorn Wall ×4", 18, 390, 0.8, 0.732},
      {CourseType::granFondo, "Gran Fondo delle Nuvole", 29, 136.29654596494268, 4.9752571724999051,
       0.89187956681699654},
  };
  for (const Case& k : cases) {
    const CourseRequest req = request(k.type, 2026, 45);
    SeededRNG rng = G::rng(req);
    const auto plan = G::plan(req, rng);
    EXPECT_EQ(plan.name, k.name);
    ASSERT_EQ(plan.blocks.size(), k.blocks) << k.name;
    EXPECT_NEAR(plan.blocks[4].duration, k.duration, 1e-12) << k.name;
    EXPECT_NEAR(plan.blocks[4].grade, k.grade, 1e-12) << k.name;
    EXPECT_NEAR(plan.blocks[4].pct, k.pct, 1e-12) << k.name;
  }
}

TEST(CourseGenerator, IntervalStyleChangesEvenARoadCourse) {
  CourseRequest a = request(CourseType::flat);
  CourseRequest b = a;
  b.intervalStyle = IntervalStyle::vo2;
  EXPECT_NE(G::make(a, ftp, mass, plainDesign()).segments, G::make(b, ftp, mass, plainDesign()).segments);
}

TEST(CourseGenerator, IntensityScalesTheBodyOnly) {
  const auto planOf = [](CourseType type, Intensity intensity) {
    CourseRequest req = request(type);
    req.intensity = intensity;
    SeededRNG rng = G::rng(req);
    return G::plan(req, rng).blocks;
  };
  for (Intensity i : {Intensity::easy, Intensity::hard})
    EXPECT_EQ(planOf(CourseType::recovery, i), planOf(CourseType::recovery, Intensity::moderate));

  const auto hard = planOf(CourseType::hilly, Intensity::hard);
  const auto moderate = planOf(CourseType::hilly, Intensity::moderate);
  ASSERT_EQ(hard.size(), moderate.size());
  for (std::size_t i = 0; i < hard.size(); ++i) {
    const bool body = hard[i].kind != Kind::warmup && hard[i].kind != Kind::cooldown;
    EXPECT_DOUBLE_EQ(hard[i].pct, body ? std::min(1.25, moderate[i].pct * 1.08) : moderate[i].pct) << i;
    EXPECT_LE(hard[i].pct, 1.25);
  }
}

TEST(CourseGenerator, BlocksBecomeRoadAtLeastFortyWattsAndFifteenMetres) {
  const G::Block weak{Kind::flat, 20, 0, 0.1, std::nullopt, std::nullopt, std::nullopt};
  EXPECT_DOUBLE_EQ(G::road(weak, 200, mass).length, 20 * Physics::steadySpeed(40, 0, mass));
  const G::Block blip{Kind::effort, 0.5, 2, 1.2, "Go", 3, 4};
  const Segment s = G::road(blip, 250, mass);
  EXPECT_EQ(s.length, 15);
  EXPECT_EQ(s.estDuration, 0.5);
  EXPECT_EQ(s.label, "Go");
  EXPECT_EQ(s.rep, 3);
  EXPECT_EQ(s.repCount, 4);
  EXPECT_EQ(s.targetPct, 1.2);

  const Course zero = G::make(request(CourseType::rolling), 0, mass, plainDesign());
  for (const Segment& seg : zero.segments) {
    EXPECT_DOUBLE_EQ(seg.length, std::max(15.0, seg.estDuration * Physics::steadySpeed(40, seg.grade, mass)));
    EXPECT_GE(seg.length, 15);
  }
}

TEST(CourseGenerator, FlatBodiesEndWithTheSprint) {
  for (std::uint64_t seed = 0; seed < 40; ++seed) {
    SeededRNG rng(seed);
    const double main = 420 + 97.0 * static_cast<double>(seed);
    const auto body = G::flat(main, rng);
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back().kind, Kind::effort);
    EXPECT_EQ(body.back().label, "Sprint to the line");
    EXPECT_LE(body.back().duration, 60);
    EXPECT_NEAR(total(body), main, 1.0) << seed;
  }
}

TEST(CourseGenerator, MountainClimbCountFollowsTheBody) {
  struct Case {
    double main;
    std::size_t climbs;
  };
  for (const Case& k : {Case{2099, 1}, Case{2100, 2}, Case{4199, 2}, Case{4200, 3}, Case{86400, 3}}) {
    SeededRNG rng(11);
    const auto body = G::mountain(k.main, rng);
    std::size_t summits = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
      const auto& b = body[i];
      if (b.kind != Kind::flat || b.duration != 30 || b.grade != 0.5) continue;
      ++summits;
      EXPECT_EQ(b.pct, 0.6);
      ASSERT_LT(i + 1, body.size());
      EXPECT_EQ(body[i + 1].kind, Kind::descent);
      EXPECT_GE(body[i + 1].duration, 30);
      EXPECT_EQ(body[i - 1].kind, Kind::climb);
    }
    EXPECT_EQ(summits, k.climbs) << k.main;
  }
}

TEST(CourseGenerator, HillRepeatsLayLeadRepsAndDescents) {
  SeededRNG rng(3);
  const auto plan = G::hillRepeats(1000, rng);
  std::vector<Kind> kinds;
  for (const auto& b : plan.blocks) kinds.push_back(b.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::flat, Kind::climb, Kind::climb, Kind::descent, Kind::climb,
                                      Kind::climb}));
  EXPECT_DOUBLE_EQ(plan.blocks[0].duration, 310);
  EXPECT_EQ(plan.blocks[1].duration, 135);
  EXPECT_EQ(plan.blocks[3].duration, 150);
  EXPECT_EQ(plan.blocks[3].pct, 0.5);
  EXPECT_FALSE(plan.blocks[3].label);
  const std::string name = *plan.blocks[1].label;
  EXPECT_TRUE(name.ends_with(" · 1/2")) << name;
  EXPECT_TRUE(plan.blocks[5].label->ends_with(" · 2/2"));
  EXPECT_EQ(plan.name, name.substr(0, name.size() - std::string(" · 1/2").size()) + " ×2");
  EXPECT_DOUBLE_EQ(plan.blocks[2].grade - plan.blocks[1].grade, 1.4);
  EXPECT_DOUBLE_EQ(plan.blocks[3].grade, -(plan.blocks[1].grade + 0.6));
}

TEST(CourseGenerator, ShortCritIsOnlyTheBellLap) {
  struct Case {
    double main, flat, sprint;
  };
  for (const Case& k : {Case{150, 120, 30}, Case{40, 10, 30}, Case{20, 1, 20}}) {
    SeededRNG rng(1);
    const auto body = G::crit(k.main, rng);
    ASSERT_EQ(body.size(), 2u) << k.main;
    EXPECT_EQ(body[0].duration, k.flat);
    EXPECT_EQ(body[1].duration, k.sprint);
    EXPECT_EQ(body[1].label, "Bell lap sprint");
    EXPECT_EQ(body[1].pct, 1.5);
    EXPECT_EQ(rng, SeededRNG(1));  // no lap was drawn
  }
  SeededRNG rng(1);
  const auto laps = G::crit(1000, rng);
  EXPECT_EQ(laps[1].label, "Lap 1 sprint");
  EXPECT_EQ(laps[5].label, "Lap 2 sprint");
}

using Words = std::vector<std::string>;

// Whether `name` is some first word, the joint, then some second word.
bool joins(const std::string& name, const Words& firsts, const std::string& joint, const Words& seconds) {
  for (const auto& a : firsts)
    for (const auto& b : seconds)
      if (name == a + joint + b) return true;
  return false;
}

const Words climbRoots{"Raven",   "Ashcombe", "Hollin",   "Carrow", "Blackthorn",
                       "Penmark", "Wether",   "Stagsden", "Kettle", "Morrow"};

bool isClimbName(const std::string& name) {
  return joins(name, {"Côte de", "Mur de"}, " ", climbRoots) ||
         joins(name, climbRoots, " ", {"Hill", "Bank"}) ||
         joins(name, {"The"}, " ",
               {"Raven Wall", "Ashcombe Wall", "Hollin Wall", "Carrow Wall", "Blackthorn Wall",
                "Penmark Wall", "Wether Wall", "Stagsden Wall", "Kettle Wall", "Morrow Wall"});
}

TEST(CourseGenerator, NamesAndSubtitlesOfEveryType) {
  struct Case {
    CourseType type;
    Words firsts;
    std::string joint;
    Words seconds;
    std::string subtitle;
  };
  const Case cases[] = {
      {CourseType::flat,
       {"Saltmarsh", "Fenland", "Brightwater", "Longmere", "Polder", "Causeway", "Sandbank", "Reedbed"},
       " ",
       {"Flats", "Straight", "Levels", "Run"},
       "Flat · tempo surges"},
      {CourseType::rolling,
       {"Chalk", "Hollow", "Briar", "Kestrel", "Thistle", "Wold", "Bramble", "Linnet"},
       " ",
       {"Rollers", "Downs", "Ripples", "Switchback"},
       "Rolling · short kickers"},
      {CourseType::hilly,
       {"Tour of"},
       " ",
       {"Ironridge", "Ashcombe", "Ravenmoor", "Carrick", "Stonebarrow", "Hawkspur", "Glenfarrow"},
       "Hilly · repeated climbs"},
      {CourseType::mountain,
       {"Col de", "Passo", "Alto de", "Puerto de", "Montée de"},
       " ",
       {"Brume", "Ventiera", "Sombra", "Cielo", "Fenestrelle", "Calma", "Ferro", "Nuvola"},
       "Mountain · long climbs"},
      {CourseType::timeTrial,
       {"Race of Truth", "Against the Clock", "The Long Drag", "Chrono"},
       ": ",
       {"Saltmarsh", "Causeway", "Polder", "Brightwater"},
       "Time trial · steady sweet spot"},
      {CourseType::crit,
       {"Neon", "Docklands", "Midnight", "Harbour", "Arcade"},
       " ",
       {"Crit", "Circuit", "Criterium"},
       "Crit · sprints every lap"},
      {CourseType::granFondo,
       {"Gran Fondo"},
       " ",
       {"Azzurra", "delle Nuvole", "Ferro", "del Sole", "Brezza"},
       "Gran fondo · endurance, a bit of everything"},
      {CourseType::recovery,
       {"Café", "Bakery", "Canal", "Riverside"},
       " ",
       {"Spin", "Loop", "Social"},
       "Coffee ride · easy, chatty"},
  };
  for (const Case& k : cases) {
    std::set<std::string> seen;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
      SeededRNG rng = G::rng(request(k.type, seed));
      const auto plan = G::plan(request(k.type, seed), rng);
      EXPECT_TRUE(joins(plan.name, k.firsts, k.joint, k.seconds)) << plan.name;
      EXPECT_EQ(plan.subtitle, k.subtitle);
      seen.insert(plan.name);
    }
    EXPECT_GT(seen.size(), 2u);
  }
  SeededRNG rng = G::rng(request(CourseType::hillRepeats, 4));
  const auto repeats = G::plan(request(CourseType::hillRepeats, 4), rng);
  EXPECT_EQ(repeats.subtitle, "Hill repeats · same climb, again");
  const auto times = repeats.name.rfind(" ×");
  ASSERT_NE(times, std::string::npos);
  EXPECT_TRUE(isClimbName(repeats.name.substr(0, times))) << repeats.name;
}

TEST(CourseGenerator, IntervalCoursesAreNamedByStyle) {
  const std::array<const char*, 8> names{"The Honey Pot", "The Red Line",    "The Furnace",
                                         "The Seesaw",    "Rocket Fuel",     "The Pyramid",
                                         "The Metronome", "Pins and Needles"};
  for (std::size_t s = 0; s < names.size(); ++s) {
    CourseRequest req = request(CourseType::intervals, 5, 60);
    req.intervalStyle = static_cast<IntervalStyle>(s);
    const Course c = G::make(req, ftp, mass, plainDesign());
    EXPECT_EQ(c.name, names[s]);
    EXPECT_EQ(c.subtitle, G::intervals(req.intervalStyle, 2820, 1.0).subtitle);
  }
}

TEST(CourseGenerator, ClimbNamesAlwaysTakeTwoDraws) {
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    SeededRNG rng(seed), twice(seed);
    const std::string name = G::climbNameFor(rng);
    twice.next();
    twice.next();
    EXPECT_EQ(rng, twice) << name;  // the bounded draws here never need a second word
    EXPECT_TRUE(isClimbName(name)) << name;
  }
}

TEST(CourseGenerator, SoloRequestsGoToTheSoloPlan) {
  CourseRequest req = request(CourseType::hilly);
  req.solo = SoloPlan{};
  const Course solo = G::make(req, ftp, mass, plainDesign());
  EXPECT_EQ(solo.name, req.design().name);  // a just-ride is named after its route
  EXPECT_EQ(solo.segments, G::makeSolo(req, *req.solo, ftp, mass).segments);
  req.isLap = true;  // a lap ride ignores the plan here
  CourseRequest plain = req;
  plain.solo.reset();
  EXPECT_EQ(G::make(req, ftp, mass, plainDesign()).segments, G::make(plain, ftp, mass, plainDesign()).segments);
}

TEST(CourseGenerator, RequestsRideTheirMapOrTheAutomaticOne) {
  CourseRequest req = request(CourseType::hilly, 12, 60);
  req.mapID = "no-such-map";
  const RouteDesign automatic = MapLibrary::automatic(CourseType::hilly, WorldChoice::auto_, 12);
  const Course c = G::make(req, ftp, mass);
  const Course expected = G::make(req, ftp, mass, automatic);
  EXPECT_EQ(c.segments, expected.segments);
  EXPECT_EQ(c.forks, expected.forks);
  EXPECT_EQ(c.subtitle, expected.subtitle);
}

TEST(CourseGenerator, OnlyForkTypesGetForks) {
  EXPECT_EQ(G::forkTypes(), (std::set<CourseType>{CourseType::flat, CourseType::rolling, CourseType::hilly,
                                                  CourseType::granFondo}));
}

}  // namespace
}  // namespace tavik
