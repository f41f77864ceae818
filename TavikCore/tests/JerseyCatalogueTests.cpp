// The jersey catalogue file, its unlock order and the shipped catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TavikCore/Racing/JerseyCatalogue.h"

namespace tavik {
namespace {

std::string jersey(const std::string& id, const std::string& unlock, const std::string& extra = "") {
  return R"({"id": ")" + id + R"(", "name": "N )" + id + R"(", "unlock": )" + unlock + extra + "}";
}

const std::vector<std::string> minimal{
    jersey("solid", R"({"level": 1})"), jersey("neon", R"({"worn": "worlds"})"),
    jersey("polka", R"({"worn": "kom"})"), jersey("green", R"({"worn": "sprint"})")};

std::string file(std::vector<std::string> jerseys, const std::string& extra = "") {
  std::string list;
  for (const auto& j : jerseys) list += (list.empty() ? "" : ", ") + j;
  return R"({"format": "tavik-jerseys", "version": 1, "jerseys": [)" + list + "]" + extra + "}";
}

std::string problem(const std::string& text,
                    const std::optional<std::set<std::string>>& files = std::nullopt) {
  try {
    JerseyCatalogue::read(asBytes(text), files, std::nullopt);
  } catch (const JerseyCatalogue::Problem& p) {
    return p.message;
  }
  return "";
}

std::vector<std::string> with(std::string j, std::size_t at = 4) {
  auto list = minimal;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(at, list.size())), std::move(j));
  return list;
}

TEST(JerseyCatalogue, FileProblems) {
  EXPECT_EQ(problem(file(minimal)), "");
  EXPECT_EQ(problem(std::string(262'145, ' ')), "jerseys.json is over 256 KB");
  EXPECT_TRUE(problem(std::string(262'144, ' ')).starts_with("jerseys.json isn't valid JSON (line "));
  EXPECT_EQ(problem("[]"), "jerseys.json should be an object");
  EXPECT_EQ(problem(R"({"format": "x"})"), R"(format should be "tavik-jerseys")");
  EXPECT_EQ(problem(R"({"format": "tavik-jerseys", "version": "1"})"), "version should be 1");
  EXPECT_EQ(problem(R"({"format": "tavik-jerseys", "version": 2})"), "version should be 1");
  EXPECT_EQ(problem(R"({"format": "tavik-jerseys", "version": 1.0, "jerseys": []})"),
            "jerseys should have 1 to 128 designs");
  EXPECT_EQ(problem(file(minimal, R"(, "extra": 1)")), R"("extra" isn't a field of jerseys.json)");
  EXPECT_EQ(problem(R"({"format": "tavik-jerseys", "version": 1})"), "jerseys should be a list");
  EXPECT_EQ(problem(file(std::vector<std::string>(129, jersey("solid", R"({"level": 1})")))),
            "jerseys should have 1 to 128 designs");
  EXPECT_EQ(problem(file(with(R"({"name": "x"})"))),
            "jerseys[4]: needs an id of 1–40 lower-case letters and digits in words joined by hyphens, like "
            "\"cadence-cola\"");
  EXPECT_EQ(problem(file(with(R"({"id": "abc", "unlock": {"level": 2}})"))),
            "jerseys[4] (abc): needs a name");
  EXPECT_EQ(problem(file(with("3"))), "jerseys[4] should be an object");
  EXPECT_EQ(problem(file(with(R"({"id": "abc", "colour": 1})"))),
            R"(jerseys[4]: "colour" isn't a field of a jersey)");
  EXPECT_EQ(problem(file(with(jersey("solid", R"({"level": 2})"), 6))),
            R"(jerseys[4]: the id "solid" is used twice)");
}

TEST(JerseyCatalogue, DesignProblems) {
  const auto name = [](const std::string& n) {
    return problem(file(with(R"({"id": "abc", "name": ")" + n + R"(", "unlock": {"level": 2}})")));
  };
  EXPECT_EQ(name(std::string(24, 'x')), "");
  for (const std::string& bad : {std::string(25, 'x'), std::string(" x"), std::string("a\\tb"),
                                 std::string(""), std::string("x\\u00a0")})
    EXPECT_EQ(name(bad), "jerseys[4] (abc): the name should be 1–24 characters") << bad;
  EXPECT_EQ(name("Zoë Team"), "");

  const auto design = [](const std::string& extra, const std::string& unlock = R"({"level": 2})",
                         std::optional<std::set<std::string>> files = std::nullopt) {
    return problem(file(with(jersey("abc", unlock, extra))), files);
  };
  EXPECT_EQ(design(R"(, "art": "abc.jpg")"),
            R"(jerseys[4] (abc): art should be a PNG's file name, like "abc.png")");
  EXPECT_EQ(design(R"(, "tint": "Abc.png")"),
            R"(jerseys[4] (abc): tint should be a PNG's file name, like "abc-tint.png")");
  EXPECT_EQ(design(R"(, "art": null)"),
            R"(jerseys[4] (abc): art should be a PNG's file name, like "abc.png")");
  EXPECT_EQ(design(R"(, "art": "a.png")", R"({"level": 2})", std::set<std::string>{"b.png"}),
            R"(jerseys[4] (abc): art "a.png" isn't beside jerseys.json)");
  EXPECT_EQ(design(R"(, "art": "a.png")", R"({"level": 2})", std::set<std::string>{"a.png"}), "");
  EXPECT_EQ(design(R"(, "art": "a.png")"), "");
  const std::string shape =
      R"(jerseys[4] (abc): unlock should be one of {"level": n}, {"feat": …} or {"worn": …})";
  for (const char* bad : {R"({"level": 2, "feat": "everest"})", R"({"level": "3"})", "{}", "3",
                          R"({"feat": 1})", R"({"colour": 1})"})
    EXPECT_EQ(design("", bad), shape) << bad;
  for (const char* bad : {R"({"level": 0})", R"({"level": 100})", R"({"level": 2.5})"})
    EXPECT_EQ(design("", bad), "jerseys[4] (abc): level should be 1 to 99") << bad;
  EXPECT_EQ(design("", R"({"feat": "everest"})"), "");
  EXPECT_EQ(design("", R"({"feat": "k2"})"),
            R"(jerseys[4] (abc): feat "k2" isn't one of rides-100, everest, first-win, series-win)");
  EXPECT_EQ(design("", R"({"worn": "yellow"})"),
            R"(jerseys[4] (abc): worn "yellow" isn't one of worlds, kom, sprint)");
}

TEST(JerseyCatalogue, WholeFileRules) {
  const std::string solid = R"(needs "solid": the plain jersey (no pictures), at level 1)";
  auto list = minimal;
  list[0] = jersey("solid", R"({"level": 2})");
  EXPECT_EQ(problem(file(list)), solid);
  list[0] = jersey("solid", R"({"level": 1})", R"(, "tint": "solid-tint.png")");
  EXPECT_EQ(problem(file(list)), solid);
  EXPECT_EQ(problem(file({minimal[1], minimal[2], minimal[3]})), solid);
  EXPECT_EQ(problem(file({minimal[0], minimal[2], minimal[3]})),
            R"(needs exactly one design worn as "worlds" (has 0))");
  EXPECT_EQ(problem(file(with(jersey("dots", R"({"worn": "kom"})")))),
            R"(needs exactly one design worn as "kom" (has 2))");
}

JerseyCatalogue ordered() {
  return JerseyCatalogue::read(
      asBytes(file({jersey("solid", R"({"level": 1})"), jersey("a", R"({"feat": "everest"})"),
                    jersey("b", R"({"level": 5})"), jersey("c", R"({"feat": "rides-100"})"),
                    jersey("d", R"({"level": 5})"), jersey("e", R"({"worn": "worlds"})"),
                    jersey("polka", R"({"worn": "kom"})"), jersey("green", R"({"worn": "sprint"})")})),
      std::nullopt, std::nullopt);
}

std::vector<std::string> ids(const std::vector<JerseyDesign>& designs) {
  std::vector<std::string> out;
  for (const auto& d : designs) out.push_back(d.id.id());
  return out;
}

TEST(JerseyCatalogue, OrderUnlocksAndDrawing) {
  const JerseyCatalogue c = ordered();
  EXPECT_EQ(ids(c.choosable()), (std::vector<std::string>{"solid", "b", "d", "c", "a"}));
  EXPECT_EQ(ids(c.worn()), (std::vector<std::string>{"e", "polka", "green"}));
  EXPECT_EQ(c.worn(JerseyWorn::worlds).id(), "e");
  EXPECT_EQ(JerseyCatalogue().worn(JerseyWorn::kom), JerseyPattern::polka());
  EXPECT_EQ(ids(c.newlyUnlocked({4}, {5})), (std::vector<std::string>{"b", "d"}));
  EXPECT_TRUE(c.newlyUnlocked({1, 100}, {1, 130}).empty());
  EXPECT_EQ(ids(c.newlyUnlocked({1, 99}, {1, 100, 9000})), (std::vector<std::string>{"c", "a"}));
  EXPECT_TRUE(c.newlyUnlocked({9}, {1}).empty());
  EXPECT_EQ(ids(c.unlocked({5})), (std::vector<std::string>{"solid", "b", "d"}));
  EXPECT_FALSE(c.mayWear(*JerseyPattern::make("e"), {99, 999, 1e9, 9, 9}));
  EXPECT_TRUE(c.mayWear(*JerseyPattern::make("b"), {5}));
  EXPECT_FALSE(c.mayWear(*JerseyPattern::make("zz"), {99}));
  EXPECT_EQ(c.drawn(*JerseyPattern::make("e")), JerseyPattern::solid());
  EXPECT_EQ(c.drawn(*JerseyPattern::make("zz")), JerseyPattern::solid());
  EXPECT_EQ(c.drawn(*JerseyPattern::make("b")).id(), "b");
  EXPECT_EQ(JerseyCatalogue().drawn(JerseyPattern::flames()), JerseyPattern::flames());
  EXPECT_EQ(JerseyCatalogue().drawn(JerseyPattern::rainbow()), JerseyPattern::solid());
  // The first of a repeated id wins when a catalogue is made by hand.
  const JerseyCatalogue twice({c.designs[1], c.designs[1]}, std::nullopt);
  EXPECT_EQ(twice.design(c.designs[1].id), &twice.designs[0]);
}

TEST(JerseyUnlocks, FactsAndTexts) {
  using U = JerseyUnlocks;
  EXPECT_FALSE(U::met(JerseyFeat::rides100, {1, 99}));
  EXPECT_TRUE(U::met(JerseyFeat::rides100, {1, 100}));
  EXPECT_FALSE(U::met(JerseyFeat::everest, {1, 0, 8847.9}));
  EXPECT_TRUE(U::met(JerseyFeat::everest, {1, 0, 8848}));
  EXPECT_FALSE(U::met(JerseyFeat::firstWin, {}));
  EXPECT_TRUE(U::met(JerseyFeat::firstWin, {1, 0, 0, 5}));
  EXPECT_TRUE(U::met(JerseyFeat::seriesWin, {1, 0, 0, 0, 1}));
  EXPECT_TRUE(U::reached(JerseyUnlock::level(5), {5}));
  EXPECT_FALSE(U::reached(JerseyUnlock::level(5), {4}));
  EXPECT_FALSE(U::reached(JerseyUnlock::worn(JerseyWorn::kom), {99, 999, 1e9, 9, 9}));
  EXPECT_EQ(U::label(JerseyUnlock::level(12)), "Level 12");
  EXPECT_EQ(U::label(JerseyUnlock::feat(JerseyFeat::everest)), "Everest");
  EXPECT_EQ(U::label(JerseyUnlock::worn(JerseyWorn::kom)), "King of the mountains");
  EXPECT_EQ(U::blurb(JerseyUnlock::level(3)), "Reach level 3");
  EXPECT_FALSE(JerseyUnlock::feat(JerseyFeat::everest).levelNumber());
  EXPECT_EQ(JerseyUnlock::level(7).levelNumber(), 7);
  EXPECT_NE(JerseyUnlock::level(3), JerseyUnlock::level(4));
  EXPECT_EQ(fromRawValue<JerseyFeat>("first-win"), JerseyFeat::firstWin);
  EXPECT_FALSE(fromRawValue<JerseyFeat>("First-win"));
  EXPECT_FALSE(fromRawValue<JerseyFeat>("firstWin"));
}

TEST(JerseyCatalogue, TheShippedCatalogueLoadsFromBothPlaces) {
  const auto places = JerseyCatalogue::sources();
  ASSERT_EQ(places.size(), 2u);
  for (const auto& place : places) {
    SCOPED_TRACE(place.string());
    ASSERT_TRUE(std::filesystem::exists(place));
    std::ostringstream log;
    const JerseyCatalogue c = JerseyCatalogue::load({place}, log);
    EXPECT_EQ(log.str(), "");
    EXPECT_FALSE(c.isEmpty());
    EXPECT_EQ(c.folder, place.parent_path());
    EXPECT_EQ(c.worn().size(), 3u);
  }
  EXPECT_FALSE(JerseyCatalogue::shared().isEmpty());
  EXPECT_EQ(jerseyTitle(JerseyPattern::solid()), "Plain");
  EXPECT_EQ(jerseyTitle(*JerseyPattern::make("cadence-cola")), "Cadence Cola");
  EXPECT_EQ(jerseyUnlockLevel(JerseyPattern::solid()), 1);
  EXPECT_FALSE(jerseyUnlockLevel(*JerseyPattern::make("summit")));
}

TEST(JerseyCatalogue, LoadingSkipsMissingAndFaultyPlaces) {
  const auto folder = std::filesystem::path(testing::TempDir()) / "jerseys-load";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "jerseys.json") << "{}";
  std::ostringstream log;
  EXPECT_TRUE(JerseyCatalogue::load({folder / "missing.json", folder / "jerseys.json"}, log).isEmpty());
  EXPECT_EQ(log.str(), "[jerseys] jerseys.json: format should be \"tavik-jerseys\"\n");
  std::ostringstream quiet;
  EXPECT_TRUE(JerseyCatalogue::load({folder / "missing.json"}, quiet).isEmpty());
  EXPECT_EQ(quiet.str(), "");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavik
