#include "Tavik_Zaza/Check/TextReview.h"

#include <gtest/gtest.h>

#include <tuple>

#include "CheckFixtures.h"

namespace tavik {
namespace {

using checktest::files;
using Kind = ReviewText::Kind;
using Verdict = ReviewText::Verdict;

const ReviewText* find(const std::vector<ReviewText>& texts, const std::string& id) {
  for (const auto& text : texts)
    if (text.id() == id) return &text;
  return nullptr;
}

std::vector<std::string> ids(const std::vector<ReviewText>& texts) {
  std::vector<std::string> out;
  for (const auto& text : texts) out.push_back(text.id());
  return out;
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(ReviewTextVerdict, EachKindByItsOwnRules) {
  struct Case {
    std::string text;
    Kind kind;
    Verdict verdict;
  };
  const std::string link = ReviewText::refusedLink, word = ReviewText::refusedWord;
  const Case cases[] = {
      {"Coast Loop", Kind::title, Verdict::passes()},
      {"see www.example.com", Kind::title, Verdict::refused(link)},
      {"Crap Hill", Kind::label, Verdict::refused(word)},
      {"Coast  Loop", Kind::title, Verdict::rule("Has extra spaces (at the ends, or two in a row)")},
      {"A", Kind::title, Verdict::rule("At least 2 characters")},
      {"Rider 12345", Kind::riderName, Verdict::rule("No more than four digits.")},
      {"Tavik", Kind::riderName, Verdict::rule("That name is reserved.")},
      {"Anna", Kind::riderName, Verdict::passes()},
      {"Big Shit", Kind::riderName, Verdict::refused(word)},
      {"ann@example.org", Kind::riderName, Verdict::refused(link)},
      {std::string(201, 'a'), Kind::bio, Verdict::rule("200 characters at most (this is 201)")},
      {std::string(200, 'a'), Kind::bio, Verdict::passes()},
      {repeated("\u00E9", 201), Kind::bio, Verdict::rule("200 characters at most (this is 201)")},
      {repeated("\u00E9", 200), Kind::bio, Verdict::passes()},
      {"Anything goes {here}", Kind::other, Verdict::passes()},
      {"follow @somebody", Kind::other, Verdict::refused(link)},
      // Data is refused only for a filtered word of three letters or more.
      {"a tit of a place", Kind::data, Verdict::refused(word)},
      {"www.example.com", Kind::data, Verdict::passes()},
      {"oak", Kind::data, Verdict::passes()},
      // Words are runs of letters as a reader sees them: a combining accent stays in its word.
      {"Fu\u0308ck off", Kind::data, Verdict::refused(word)},
      {"Stra\u00DFe am Bach", Kind::data, Verdict::passes()},
      {"\u6771\u4EAC crap", Kind::data, Verdict::refused(word)},
      {"Nice one, {user}!", Kind::line, Verdict::passes()},
      // The placeholder hides the word from the line as written, not from the test.
      {"cr{gap}ap", Kind::line, Verdict::refused(word)},
      {"{user} at www.example.com", Kind::line, Verdict::refused(link)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReviewText::judged(c.text, c.kind), c.verdict)
        << c.text << " as " << ReviewText::rawValue(c.kind);
  // A line with an unknown placeholder breaks the line rules.
  EXPECT_EQ(ReviewText::judged("Go {nope}", Kind::line),
            Verdict::rule(
                "{nope} isn't something a line can fill in ({user}, {gap}, {grade}, {len}, {cad}, {left})"));
}

TEST(ReviewTextVerdict, ShortTextsAreTestedWholeLongOnesWordByWord) {
  // "Sh it" is only offensive when the whole text is read as one run of letters.
  std::string shortBlurb = "Sh it " + std::string(42, '.');
  std::string longBlurb = "Sh it " + std::string(43, '.');
  ASSERT_EQ(shortBlurb.size(), 48u);
  EXPECT_EQ(ReviewText::judged(shortBlurb, Kind::blurb), Verdict::refused(ReviewText::refusedWord));
  EXPECT_FALSE(ReviewText::judged(longBlurb, Kind::blurb).isRefused());
  // Titles and labels are always read whole.
  EXPECT_TRUE(ReviewText::judged("Sh it" + std::string(60, '.'), Kind::label).isRefused());
}

TEST(ReviewTextVerdict, SentencesAndRawValues) {
  EXPECT_EQ(ReviewText::sentence(""), "");
  EXPECT_EQ(ReviewText::sentence("has a link"), "Has a link");
  EXPECT_EQ(ReviewText::sentence("\u00E9t\u00E9"), "\u00C9t\u00E9");
  EXPECT_EQ(ReviewText::sentence("\u201Cx\u201D isn't allowed"), "\u201Cx\u201D isn't allowed");
  for (auto name : {"title", "label", "blurb", "credits", "riderName", "bio", "line", "other", "data"}) {
    auto kind = ReviewText::kindFromRaw(name);
    ASSERT_TRUE(kind) << name;
    EXPECT_EQ(ReviewText::rawValue(*kind), name);
  }
  EXPECT_EQ(ReviewText::kindFromRaw("Title"), std::nullopt);
  EXPECT_EQ(ReviewText::kindFromRaw("ridername"), std::nullopt);
}

TEST(TextReview, OnlyReadableJSONFilesButTheSignaturesAreReviewed) {
  EXPECT_TRUE(TextReview::texts(files({{"signatures.json", R"({"name":"Crap"})"}}), false).empty());
  EXPECT_TRUE(TextReview::texts(files({{"notes.txt", R"({"name":"Crap"})"}}), false).empty());
  std::string huge = R"({"name":")" + std::string(65'537, 'a') + R"("})";
  EXPECT_TRUE(TextReview::texts(files({{"villages.json", huge}}), false).empty());
  EXPECT_TRUE(TextReview::texts(files({{"villages.json", "{\"name\": "}}), false).empty());
}

// The parse limits bound the walk's depth: a file nested deeper is passed over.
TEST(TextReview, NestingUpToTheParseLimit) {
  auto nested = [](int depth) {
    return std::string(depth - 1, '[') + R"({"name":"Crap"})" + std::string(depth - 1, ']');
  };
  auto deepest = TextReview::texts(files({{"villages.json", nested(48)}}), false);
  ASSERT_EQ(deepest.size(), 1u);
  std::string path;
  for (int i = 0; i < 47; ++i) path += "[0]";
  EXPECT_EQ(deepest[0].path, path + ".name");
  EXPECT_TRUE(deepest[0].verdict.isRefused());
  EXPECT_TRUE(TextReview::texts(files({{"villages.json", nested(49)}}), false).empty());
}

TEST(TextReview, FilesInPathOrderMembersInNameOrder) {
  auto texts = TextReview::texts(
      files({{"map.json", R"({"name":"Coast Loop","blurb":"By the sea.","author":{"name":"Anna"}})"},
             {"cast.json", R"({"riders":[{"name":"Bo","bio":"Fast."}]})"}}),
      false);
  EXPECT_EQ(ids(texts),
            (std::vector<std::string>{"cast.json riders[0].bio", "cast.json riders[0].name",
                                      "map.json author.name", "map.json blurb", "map.json name"}));
}

TEST(TextReview, MapPlacesAreLabelledForTheAuthor) {
  auto texts = TextReview::texts(files({{"map.json", R"({
    "name":"Coast Loop","blurb":"By the sea.","license":"CC-BY-4.0","credits":"Maps by Anna",
    "author":{"name":"Anna"},
    "routes":[
      {"legs":[{"name":"Col","kind":"road"},{"name":"Dash","kind":"sprint"}],
       "forks":[{"name":"Short cut","legs":[{"name":"Ramp"}]}],
       "streets":[{"name":"High Street"}],
       "wind":[{"name":"Breeze"}], "blurb":"Flat."},
      {"name":"Alps","id":"alps"}],
    "world":{"regions":[{"name":"Downs"}],"terrain":{"lakes":[{"name":"Mere"}]},"box":{"name":"Box"}}})"}}),
                                 false);
  struct Expected {
    std::string id, group, label;
    Kind kind;
  };
  const Expected expected[] = {
      {"map.json name", "The map", "Name", Kind::title},
      {"map.json blurb", "The map", "Blurb", Kind::blurb},
      {"map.json license", "The map", "Licence", Kind::credits},
      {"map.json credits", "The map", "Credits", Kind::credits},
      {"map.json author.name", "The map", "Author", Kind::riderName},
      {"map.json routes[0].legs[0].name", "Route: 1", "Climb (leg 1)", Kind::label},
      {"map.json routes[0].legs[1].name", "Route: 1", "Sprint (leg 2)", Kind::label},
      {"map.json routes[0].forks[0].name", "Route: 1", "Fork", Kind::label},
      {"map.json routes[0].forks[0].legs[0].name", "Route: 1", "Fork climb", Kind::label},
      {"map.json routes[0].streets[0].name", "Route: 1", "Street", Kind::label},
      {"map.json routes[0].wind[0].name", "Route: 1", "wind[0].name", Kind::label},
      {"map.json routes[0].blurb", "Route: 1", "Blurb", Kind::blurb},
      {"map.json routes[1].name", "Route: Alps", "Name", Kind::title},
      {"map.json world.regions[0].name", "The world", "Region", Kind::label},
      {"map.json world.terrain.lakes[0].name", "The world", "Lake", Kind::label},
      {"map.json world.box.name", "The world", "Name", Kind::label},
  };
  for (const auto& e : expected) {
    const ReviewText* text = find(texts, e.id);
    ASSERT_NE(text, nullptr) << e.id;
    EXPECT_EQ(text->group, e.group) << e.id;
    EXPECT_EQ(text->label, e.label) << e.id;
    EXPECT_EQ(text->kind, e.kind) << e.id;
  }
  // Route ids, leg kinds and the like are data: passing, they are not listed.
  EXPECT_EQ(find(texts, "map.json routes[1].id"), nullptr);
  EXPECT_EQ(find(texts, "map.json routes[0].legs[0].kind"), nullptr);
  EXPECT_EQ(texts.size(), std::size(expected));
}

TEST(TextReview, CastRidersAreGroupedByNameOrNumber) {
  auto texts = TextReview::texts(files({{"cast.json", R"({"riders":[
    {"name":"Anna","emoji":"\ud83d\udeb4","bio":"Climbs.","lines":{"start":["Go {user}!"]}},
    {"name":7,"bio":"No name."},
    {"bio":"Third."}],
    "title":"Crap cast"})"}}),
                                 false);
  const ReviewText* line = find(texts, "cast.json riders[0].lines.start[0]");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->group, "Cast: Anna \U0001F6B4");
  EXPECT_EQ(line->label, "Line: start");
  EXPECT_EQ(line->kind, Kind::line);
  EXPECT_EQ(find(texts, "cast.json riders[0].name")->kind, Kind::riderName);
  EXPECT_EQ(find(texts, "cast.json riders[0].bio")->label, "Bio");
  EXPECT_EQ(find(texts, "cast.json riders[1].bio")->group, "Cast: rider 2");
  EXPECT_EQ(find(texts, "cast.json riders[2].bio")->group, "Cast: rider 3");
  // Outside the riders the cast's texts are data, listed only when refused.
  const ReviewText* title = find(texts, "cast.json title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->kind, Kind::data);
  EXPECT_EQ(title->label, "title");
  EXPECT_TRUE(title->verdict.isRefused());
}

TEST(TextReview, OwnMapsMayNameAReservedAuthor) {
  auto map = files(
      {{"map.json", R"({"author":{"name":"Tavik"}})"}, {"cast.json", R"({"riders":[{"name":"Tavik"}]})"}});
  const Verdict reserved = Verdict::rule("That name is reserved.");
  auto others = TextReview::texts(map, false);
  EXPECT_EQ(find(others, "map.json author.name")->verdict, reserved);
  EXPECT_EQ(find(others, "cast.json riders[0].name")->verdict, reserved);
  auto own = TextReview::texts(map, true);
  EXPECT_EQ(find(own, "map.json author.name")->verdict, Verdict::passes());
  EXPECT_EQ(find(own, "cast.json riders[0].name")->verdict, reserved);
}

TEST(TextReview, BooksByKeyWithTheirContext) {
  auto texts = TextReview::texts(
      files({{"signs.json",
              R"({"signs":[{"text":"Old Mill","sub":"2 km","here":"You"}],
                  "areas":{"High Street":"Old Town","Crap Lane":"Crap End","name":"Crap Row"}})"},
             {"villages.json", R"({"villages":[{"name":"Ashby","kind":"crap hole","names":["Sutton"]}]})"},
             {"life.json", R"({"movers":[{"name":"Cows"}]})"},
             {"city-kit.json",
              R"({"palettes":{"fascia.chains":{"bakery":["Bun Shop","Crap Bakes","Good Bread"]}}})"},
             {"skins/red-kit.json", R"({"name":"Red Kit","blurb":"Red."})"},
             {"skins/a.json", R"({"name":"A kit"})"},
             {"theme.json", R"({"zones":[{"title":"Dusk"}]})"}}),
      false);
  struct Expected {
    std::string id, group, label;
    Kind kind;
    bool refused;
  };
  const Expected expected[] = {
      {"signs.json signs[0].text", "Signs", "Sign", Kind::other, false},
      {"signs.json signs[0].sub", "Signs", "Sign, second line", Kind::other, false},
      {"signs.json signs[0].here", "Signs", "\u201CYou are here\u201D", Kind::other, false},
      {"signs.json areas.High Street.(street)", "Signs", "Street", Kind::other, false},
      {"signs.json areas.Crap Lane.(street)", "Signs", "Street", Kind::other, true},
      {"signs.json areas.Crap Lane", "Signs", "areas.Crap Lane", Kind::data, true},
      {"signs.json areas.name.(street)", "Signs", "Street", Kind::other, false},
      {"signs.json areas.name", "Signs", "areas \u00B7 Name", Kind::label, true},
      {"villages.json villages[0].name", "Villages", "villages \u00B7 Name", Kind::label, false},
      {"villages.json villages[0].names[0]", "Villages", "villages \u00B7 Place", Kind::label, false},
      {"villages.json villages[0].kind", "Villages", "villages[0].kind", Kind::data, true},
      {"life.json movers[0].name", "What moves", "Name", Kind::other, false},
      {"city-kit.json palettes.fascia.chains.bakery[0]", "City", "Shop chain", Kind::other, false},
      {"city-kit.json palettes.fascia.chains.bakery[1]", "City", "palettes.fascia.chains.bakery[1]",
       Kind::data, true},
      {"skins/red-kit.json name", "Skins", "Skin red-kit", Kind::title, false},
      {"skins/red-kit.json blurb", "Skins", "Blurb", Kind::blurb, false},
      {"skins/a.json name", "Skins", "Skin a", Kind::title, false},
      {"theme.json zones[0].title", "Theme", "zones \u00B7 Title", Kind::label, false},
  };
  for (const auto& e : expected) {
    const ReviewText* text = find(texts, e.id);
    ASSERT_NE(text, nullptr) << e.id;
    EXPECT_EQ(text->group, e.group) << e.id;
    EXPECT_EQ(text->label, e.label) << e.id;
    EXPECT_EQ(text->kind, e.kind) << e.id;
    EXPECT_EQ(text->verdict.isRefused(), e.refused) << e.id;
  }
  EXPECT_EQ(texts.size(), std::size(expected)) << ::testing::PrintToString(ids(texts));
}

TEST(TextReview, GroupsKindsAndLabelsByFileAndKey) {
  const std::pair<const char*, const char*> groups[] = {
      {"chart.json", "Drawn map"}, {"villages.json", "Villages"},     {"landmarks.json", "Landmarks"},
      {"signs.json", "Signs"},     {"viewpoints.json", "Viewpoints"}, {"city-kit.json", "City"},
      {"life.json", "What moves"}, {"theme.json", "Theme"},           {"props.json", "Placements"},
      {"cast.json", "Cast"},       {"crowds.json", "Crowd"},          {"skins/red.json", "Skins"},
      {"map.json", "map.json"},    {"roadside.json", "roadside.json"}};
  for (auto [file, group] : groups) EXPECT_EQ(TextReview::groupName(file), group) << file;

  const std::tuple<const char*, const char*, Kind> kinds[] = {
      {"signs.json", "blurb", Kind::blurb},     {"signs.json", "credits", Kind::credits},
      {"signs.json", "license", Kind::credits}, {"signs.json", "bio", Kind::bio},
      {"signs.json", "name", Kind::label},      {"signs.json", "names", Kind::label},
      {"signs.json", "title", Kind::label},     {"life.json", "name", Kind::other},
      {"life.json", "title", Kind::other},      {"life.json", "blurb", Kind::blurb},
      {"signs.json", "subtitle", Kind::other},  {"signs.json", "shops", Kind::other},
      {"signs.json", "area", Kind::other},      {"signs.json", "here", Kind::other}};
  for (auto [file, key, kind] : kinds) EXPECT_EQ(TextReview::kindOf(file, key), kind) << file << " " << key;

  using Step = TextReview::Step;
  auto label = [](std::vector<std::string> keys) {
    TextReview::Steps steps;
    for (auto& key : keys) steps.push_back(Step::member(key));
    steps.insert(steps.end() - 1, Step::element(0));
    return TextReview::label("x.json", steps, keys.back());
  };
  // Names that only hold lists say nothing beside the label and are left out.
  for (auto quiet :
       {"landmarks", "signs", "viewpoints", "picnics", "kinds", "board", "movers", "timelines", "flocks",
        "sites", "bridges", "palettes", "squares", "crowds", "styles", "names", "text"})
    EXPECT_EQ(label({quiet, "name"}), "Name") << quiet;
  EXPECT_EQ(label({"villages", "squares", "title"}), "villages \u00B7 Title");
  EXPECT_EQ(label({"stalls", "shops"}), "stalls \u00B7 Shop");
  EXPECT_EQ(label({"zones", "motto"}), "zones \u00B7 motto");
  EXPECT_EQ(label({"license"}), "Licence");
}

TEST(TextReview, PathsAndValues) {
  using Step = TextReview::Step;
  TextReview::Steps steps = {Step::member("routes"), Step::element(0), Step::member("legs"), Step::element(2),
                             Step::member("name")};
  EXPECT_EQ(TextReview::pathString(steps), "routes[0].legs[2].name");
  EXPECT_EQ(TextReview::pathString({}), "");
  EXPECT_EQ(TextReview::pathString({Step::element(1), Step::member("a")}), "[1].a");
  auto root = JSONValue::parse(R"({"routes":[{"legs":[1,2,{"name":"x"}]}]})");
  ASSERT_NE(TextReview::value(root, steps), nullptr);
  EXPECT_EQ(*TextReview::value(root, steps)->asString(), "x");
  EXPECT_EQ(TextReview::value(root, {Step::member("routes"), Step::element(1)}), nullptr);
  EXPECT_EQ(TextReview::value(root, {Step::element(0)}), nullptr);
  EXPECT_EQ(TextReview::value(root, {}), &root);
  EXPECT_TRUE(TextReview::isChainName(
      {Step::member("palettes"), Step::member("fascia.chains"), Step::member("any"), Step::element(0)}));
  EXPECT_FALSE(TextReview::isChainName(
      {Step::member("palettes"), Step::member("fascia"), Step::member("chains"), Step::element(0)}));
}

}  // namespace
}  // namespace tavik
