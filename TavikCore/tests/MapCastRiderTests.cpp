#include <gtest/gtest.h>

#include "TavikCore/Roster/MapCastRider.h"
#include "TavikCore/tests/MapTestSupport.h"

namespace tavik {
namespace {

using C = MapCastRider;

const C::SkinIDs castSkins{"red", "broken"};
const std::string placeholderList = "({user}, {gap}, {grade}, {len}, {cad}, {left})";

C::ReadResult readCast(std::string_view text, const MapWadLimits& limits = MapWadLimits::standard) {
  return C::read(asBytes(text), castSkins, limits);
}

// A rider object with the five required keys (the id given) and these further members.
std::string riderText(const std::string& members = "", const std::string& id = "red-rocket") {
  return R"({"id":")" + id +
         R"(","name":"Red Rocket","emoji":"\uD83D\uDE80","specialty":"climber","personality":"coach")" +
         (members.empty() ? "" : "," + members) + "}";
}

std::string castText(const std::vector<std::string>& riders) {
  std::string out = R"({"riders":[)";
  for (std::size_t i = 0; i < riders.size(); ++i) out += (i ? "," : "") + riders[i];
  return out + "]}";
}

void expectError(const C::ReadResult& result, const std::string& path, const std::string& message) {
  EXPECT_TRUE(result.riders.empty());
  ASSERT_FALSE(result.issues.empty());
  EXPECT_EQ(result.issues.back(), MapIssue::error(path, message));
}

TEST(MapCastTest, AnEmptyCast) {
  const auto result = readCast(R"({"riders":[]})");
  EXPECT_TRUE(result.riders.empty());
  EXPECT_TRUE(result.issues.empty());
}

TEST(MapCastTest, TheLeastRiderAndAFullOne) {
  const auto result = readCast(castText(
      {riderText(),
       riderText(R"("skin":"red","strength":0.8,"aggression":0,"chattiness":1,"bio":"Born on a climb.",
       "lines":{"start":["Let's go, {user}!","Allez"],"idle":[]})",
                 "b2")}));
  ASSERT_EQ(result.riders.size(), 2u) << result.issues.back().description();
  EXPECT_TRUE(result.issues.empty());
  const C& least = result.riders[0];
  EXPECT_EQ(least.id, "red-rocket");
  EXPECT_EQ(least.name, "Red Rocket");
  EXPECT_EQ(least.emoji, "\U0001F680");
  EXPECT_EQ(least.specialty, Specialty::climber);
  EXPECT_EQ(least.personality, Personality::coach);
  EXPECT_EQ(least.strength, 1);
  EXPECT_EQ(least.aggression, 0.5);
  EXPECT_EQ(least.chattiness, 0.5);
  EXPECT_EQ(least.bio, "");
  EXPECT_EQ(least.skin, std::nullopt);
  EXPECT_TRUE(least.lines.empty());
  const C& full = result.riders[1];
  EXPECT_EQ(MapCastRiderHash()(full), MapCastRiderHash()(C(full)));
  EXPECT_NE(MapCastRiderHash()(least), MapCastRiderHash()(full));
  EXPECT_EQ(full.skin, "red");
  EXPECT_EQ(full.strength, 0.8);
  EXPECT_EQ(full.chattiness, 1);
  EXPECT_EQ(full.bio, "Born on a climb.");
  EXPECT_EQ(full.lines, (std::map<std::string, std::vector<std::string>>{
                            {"start", {"Let's go, {user}!", "Allez"}}, {"idle", {}}}));
}

TEST(MapCastTest, WholeBookFaults) {
  std::string exact = R"({"riders":[]})";
  const auto cap = static_cast<std::size_t>(MapWadLimits::standard.castBytes);
  exact += std::string(cap - exact.size(), ' ');
  EXPECT_TRUE(readCast(exact).issues.empty());
  EXPECT_EQ(readCast(exact + " ").issues,
            (std::vector<MapIssue>{MapIssue::error("cast.json", "is 4,194,305 bytes; at most 4,194,304")}));
  const auto broken = readCast("");
  ASSERT_EQ(broken.issues.size(), 1u);
  EXPECT_EQ(broken.issues[0].path, "cast.json");
  EXPECT_TRUE(broken.issues[0].message.starts_with("isn't valid JSON (")) << broken.issues[0].message;
  const auto longString = readCast(R"({"riders":[],"x":")" + std::string(1025, 'a') + "\"}");
  EXPECT_TRUE(longString.issues.back().message.starts_with("isn't valid JSON ("))
      << longString.issues.back().message;
  expectError(readCast("{}"), "cast.json riders", "is missing (it's required)");
  expectError(readCast(R"({"riders":null})"), "cast.json riders", "is missing (it's required)");
  expectError(readCast(R"({"riders":{}})"), "cast.json riders",
              "expected a list [ \u2026 ], found an object { \u2026 }");
  expectError(readCast(R"({"riders":[3]})"), "cast.json riders[0]",
              "expected an object { \u2026 }, found a number");
}

TEST(MapCastTest, RefusedRiders) {
  const std::string p = "cast.json riders[0].";
  const std::string q = "\u201C", e = "\u201D";
  const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
      {R"({"name":"Ann Lee"})", {p + "id", "is missing (it's required)"}},
      {R"({"id":"ab","name":null})", {p + "name", "is missing (it's required)"}},
      {R"({"id":"ab","name":5})", {p + "name", "expected a string, found a number"}},
      {riderText(R"("skin":["red"])"), {p + "skin", "expected a string, found a list [ \u2026 ]"}},
      {riderText(R"("bio":true)"), {p + "bio", "expected a string, found true or false"}},
      {riderText("", "a"),
       {p + "id", q + "a" + e + " isn't allowed: 2\u201340 of a\u2013z, 0\u20139 and hyphens"}},
      {riderText("", std::string(41, 'a')),
       {p + "id",
        q + std::string(41, 'a') + e + " isn't allowed: 2\u201340 of a\u2013z, 0\u20139 and hyphens"}},
      {riderText("", "-ab"),
       {p + "id", q + "-ab" + e + " isn't allowed: 2\u201340 of a\u2013z, 0\u20139 and hyphens"}},
      {riderText("", "Ab"),
       {p + "id", q + "Ab" + e + " isn't allowed: 2\u201340 of a\u2013z, 0\u20139 and hyphens"}},
      {riderText("", "a_b"),
       {p + "id", q + "a_b" + e + " isn't allowed: 2\u201340 of a\u2013z, 0\u20139 and hyphens"}},
      {R"({"id":"ab","name":"A","emoji":"x","specialty":"climber","personality":"coach"})",
       {p + "name", "At least 2 characters."}},
      {R"({"id":"ab","name":"Admin","emoji":"x","specialty":"climber","personality":"coach"})",
       {p + "name", "That name is reserved."}},
      {R"({"id":"ab","name":"Big Shit","emoji":"x","specialty":"climber","personality":"coach"})",
       {p + "name", "Please choose a different name."}},
      {R"({"id":"ab","name":"Ann","emoji":"A","specialty":"climber","personality":"coach"})",
       {p + "emoji", q + "A" + e + " isn't one emoji"}},
      {R"({"id":"ab","name":"Ann","emoji":"\uD83D\uDD95","specialty":"climber","personality":"coach"})",
       {p + "emoji", q + "\U0001F595" + e + " isn't an emoji a rider can have"}},
      {R"({"id":"ab","name":"Ann","emoji":"\uD83D\uDD95\uD83C\uDFFD","specialty":"climber","personality":"coach"})",
       {p + "emoji", q + "\U0001F595\U0001F3FD" + e + " isn't an emoji a rider can have"}},
      {R"({"id":"ab","name":"Ann","emoji":"\uD83D\uDE80","specialty":"allRounder","personality":"coach"})",
       {p + "specialty",
        q + "allRounder" + e +
            " isn't one of all-rounder, breakaway, climber, diesel, puncheur, rouleur, sprinter, "
            "time-trialist"}},
      {R"({"id":"ab","name":"Ann","emoji":"\uD83D\uDE80","specialty":"climber","personality":"Coach"})",
       {p + "personality",
        q + "Coach" + e +
            " isn't one of roaster, friendly, hype, coach, deadpan, rival, chaotic, philosopher"}},
      {riderText(R"("skin":"blue")"), {p + "skin", q + "blue" + e + " isn't in skins/ (skins/blue.json)"}},
      {riderText(R"("strength":1.25)"), {p + "strength", "1.25 is outside 0.8\u20131.2"}},
      {riderText(R"("aggression":"high")"), {p + "aggression", "expected a number, found a string"}},
      {riderText(R"("chattiness":-0.1)"), {p + "chattiness", "-0.1 is outside 0\u20131"}},
      {riderText(R"("bio":"Two  spaces")"), {p + "bio", "has extra spaces (at the ends, or two in a row)"}},
      {riderText(R"("bio":")" + std::string(201, 'a') + "\""),
       {p + "bio", "200 characters at most (this is 201)"}},
      {riderText(R"("bio":")" + std::string(700, 'a') + "\""),
       {p + "bio", "600 characters at most (this is 700)"}},
      {riderText(R"("lines":[])"), {p + "lines", "expected an object of events, each a list of lines"}},
      {riderText(R"("lines":{"start":"hi"})"),
       {p + "lines.start", "expected a list [ \u2026 ], found a string"}},
      {riderText(R"("lines":{"start":["hi",2]})"),
       {p + "lines.start[1]", "expected a string, found a number"}},
      {riderText(R"("lines":{"whistle":[2]})"),
       {p + "lines.whistle[0]", "expected a string, found a number"}},
      {riderText(R"("lines":{"start":["Fine","Gap {km}"]})"),
       {p + "lines.start[1]", "{km} isn't something a line can fill in " + placeholderList}},
  };
  for (const auto& [rider, issue] : cases) {
    SCOPED_TRACE(rider);
    expectError(readCast(castText({rider})), issue.first, issue.second);
  }
}

TEST(MapCastTest, RangesIncludeTheirEnds) {
  for (const char* members : {R"("strength":0.8)", R"("strength":1.2)", R"("aggression":0,"chattiness":1)"})
    EXPECT_EQ(readCast(castText({riderText(members)})).riders.size(), 1u) << members;
}

TEST(MapCastTest, IdsAndSkins) {
  EXPECT_EQ(readCast(castText({riderText("", "ab")})).riders.size(), 1u);
  expectError(readCast(castText({riderText("", "ab"), riderText("", "cd"), riderText("", "ab")})),
              "cast.json riders[2].id", "\u201Cab\u201D is used by two riders");
  // Every skin book's id counts, whether or not the book reads.
  EXPECT_EQ(readCast(castText({riderText(R"("skin":"broken")")})).riders.size(), 1u);
}

TEST(MapCastTest, Lines) {
  std::string twenty = R"("lines":{"attack":[)", twentyOne;
  for (int i = 0; i < 20; ++i) twenty += std::string(i ? "," : "") + "\"Go\"";
  twentyOne = twenty + ",\"Go\"]}";
  twenty += "]}";
  const auto stored = readCast(castText({riderText(twenty)}));
  ASSERT_EQ(stored.riders.size(), 1u);
  EXPECT_EQ(stored.riders[0].lines.at("attack").size(), 20u);
  expectError(readCast(castText({riderText(twentyOne)})), "cast.json riders[0].lines.attack",
              "at most 20 lines an event");

  std::string unknown = R"("lines":{)";
  for (int i = 0; i < 64; ++i)
    unknown += std::string(i ? "," : "") + "\"e" + std::to_string(100 + i) + "\":[]";
  const auto ignored = readCast(castText({riderText(unknown + "}")}));
  ASSERT_EQ(ignored.riders.size(), 1u);
  EXPECT_TRUE(ignored.riders[0].lines.empty());
  ASSERT_EQ(ignored.issues.size(), 64u);
  EXPECT_EQ(ignored.issues[0], MapIssue::warning("cast.json riders[0].lines.e100",
                                                 "isn't an event this version knows; its lines are ignored"));
  expectError(readCast(castText({riderText(unknown + R"(,"start":[]})")})), "cast.json riders[0].lines",
              "too many events");
}

TEST(MapCastTest, TooManyRiders) {
  std::vector<std::string> riders;
  for (int i = 0; i < 33; ++i) riders.push_back(riderText("", "r" + std::to_string(10 + i)));
  expectError(readCast(castText(riders)), "cast.json riders", "at most 32 riders; this has 33");
  riders.pop_back();
  EXPECT_EQ(readCast(castText(riders)).riders.size(), 32u);
  MapWadLimits few = MapWadLimits::standard;
  few.castRiders = 2;
  expectError(readCast(castText({riderText("", "aa"), riderText("", "bb"), riderText("", "cc")}), few),
              "cast.json riders", "at most 2 riders; this has 3");
}

TEST(MapCastTest, WarningsStayBeforeTheError) {
  const auto result =
      readCast(castText({riderText(R"("voice":"low")", "aa"), riderText(R"("strength":2)", "bb")}));
  EXPECT_TRUE(result.riders.empty());
  EXPECT_EQ(
      result.issues,
      (std::vector<MapIssue>{MapIssue::warning("cast.json riders[0].voice", unknownKeyMessage),
                             MapIssue::error("cast.json riders[1].strength", "2 is outside 0.8\u20131.2")}));
  const auto top = readCast(R"({"riders":[],"extra":1})");
  EXPECT_EQ(top.issues, (std::vector<MapIssue>{MapIssue::warning("cast.json extra", unknownKeyMessage)}));
}

TEST(MapCastTest, Emoji) {
  for (const char* text : {"\U0001F680", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466",
                           "\U0001F1EC\U0001F1E7", "\U0001F44D\U0001F3FD", "\u2764\uFE0F",
                           "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"})
    EXPECT_TRUE(C::isEmoji(text)) << text;
  for (const char* text : {"", "A", "1\uFE0F\u20E3", "#\uFE0F\u20E3", "\U0001F680\U0001F680", "\U0001F680A",
                           "\u00E9", "\u263A\u0301"})
    EXPECT_FALSE(C::isEmoji(text)) << text;
  EXPECT_TRUE(C::isRude("\U0001F51E"));
  EXPECT_FALSE(C::isRude("\U0001F680"));
}

TEST(MapCastTest, LineRule) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"Catch me if you can, {user}!", std::nullopt},
      {"{gap} behind, {left} to go at {grade} and {cad} rpm over {len}", std::nullopt},
      {"", "can't be empty"},
      {"Gap {km}", "{km} isn't something a line can fill in " + placeholderList},
      {"Gap {}", "{} isn't something a line can fill in " + placeholderList},
      {"Open { and never closed", "a \u201C{\u201D with no \u201C}\u201D"},
      {"Closed } without opening", "a \u201C}\u201D with no \u201C{\u201D"},
      {"Two  spaces", "has extra spaces (at the ends, or two in a row)"},
      {"Go \U0001F680",
       "\u201C\U0001F680\u201D isn't allowed: Latin letters, digits, spaces and "
       ".,;:!?'\u2019\"\u201C\u201D()-\u2013\u2014/&%+\u00B0 only"},
      {"Visit example.com", "no links, addresses or handles"},
      {"You sh1t", "has a word Tavik doesn't allow"},
      {"sh{user}it", "has a word Tavik doesn't allow"},  // the letters join once the placeholder is gone
  };
  for (const auto& [line, problem] : cases) EXPECT_EQ(C::lineProblem(line), problem) << line;
  // Placeholders count with their braces.
  const std::string stem = std::string(134, 'a') + "{user}";
  EXPECT_EQ(C::lineProblem(stem), std::nullopt);
  EXPECT_EQ(C::lineProblem(stem + "a"), "140 characters at most (this is 141)");
}

TEST(MapCastTest, RiderNames) {
  EXPECT_EQ(C::riderNameProblem("Red Rocket"), std::nullopt);
  EXPECT_EQ(C::riderNameProblem("J.Cooper"), "No links or handles.");
  EXPECT_EQ(C::riderNameProblem("Rider 12345"), "No more than four digits.");
  EXPECT_EQ(C::riderNameProblem(std::string(17, 'a')), "16 characters at most.");
  EXPECT_EQ(C::riderNameProblem("Big Shit"), "Please choose a different name.");
}

}  // namespace
}  // namespace tavik
