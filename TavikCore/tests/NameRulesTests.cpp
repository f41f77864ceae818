#include <gtest/gtest.h>

#include "TavikCore/Community/NameRules.h"

namespace tavik {
namespace {

using P = NameRules::Problem;

TEST(NameRulesTest, TidyJoinsWordsWithOneSpace) {
  EXPECT_EQ(NameRules::tidy("  Ann\tLee  "), "Ann Lee");
  EXPECT_EQ(NameRules::tidy("Ann\u00A0\u00A0Lee\n"), "Ann Lee");
  EXPECT_EQ(NameRules::tidy(" \t "), "");
  EXPECT_EQ(NameRules::check("  Ann\tLee  "), std::nullopt);
}

TEST(NameRulesTest, ChecksInOrder) {
  struct Case {
    const char* name;
    std::optional<P> problem;
  };
  const Case cases[] = {
      {"", P::tooShort},
      {"A", P::tooShort},
      {"   A   ", P::tooShort},
      {"Abcdefghijklmnop", std::nullopt},  // 16
      {"Abcdefghijklmnopq", P::tooLong},   // 17
      {"Zoe\u0301 Smith", P::characters},  // a combining accent is its own scalar
      {"Zo\u00EB O\u2019Neil-Smith", std::nullopt},
      {"Ann \u00D7 Bob", P::characters},
      {"Rider \U0001F600", P::characters},
      {"Nikos \u0391", P::characters},
      {"Ivan \u0418", P::characters},
      {"Ann_Lee", P::characters},
      {"Ann, Lee", P::characters},
      {"Rider@Home", P::characters},  // the character rule comes before the link markers
      {"J.Cooper", P::looksLikeLink},
      {"WWW Rider", P::looksLikeLink},
      {"Httpster", P::looksLikeLink},
      {"Rider 1234", std::nullopt},
      {"Rider 12345", P::tooManyDigits},
      {"Admin", P::reserved},
      {"Ad-Min", P::reserved},
      {"M0D", P::reserved},
      {"Staff", P::reserved},
      {"Support", P::reserved},
      {"Team Official", P::reserved},
      {"Tavik Official X", P::reserved},
      {"Moddy", std::nullopt},
      {"Scunthorpe Flyer", std::nullopt},
      {"Big Shit", P::offensive},
      {"Sh1t Happens", P::offensive},
      {"Ass Rider", P::offensive},
      {"Classy Rider", std::nullopt},
      {"York Road", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NameRules::check(c.name), c.problem);
    EXPECT_EQ(NameRules::isAcceptable(c.name), !c.problem);
  }
}

TEST(NameRulesTest, GraphemesCountAsOneCharacter) {
  // Sixteen letters with decomposed accents are sixteen characters: the length
  // passes and the combining marks are refused by the character rule.
  std::string name;
  for (int i = 0; i < 16; ++i) name += "e\u0301";
  EXPECT_EQ(NameRules::check(name), P::characters);
}

TEST(NameRulesTest, Normalise) {
  const std::pair<const char*, const char*> cases[] = {{"Fuuun 4 Ever!!", "funaeveri"},
                                                       {"12 26", "i"},
                                                       {"", ""},
                                                       {"2 6 9", ""},
                                                       {"s-s", "s"},
                                                       {"\u00C9l\u00E8ve", "eleve"},
                                                       {"\uFF21\uFF22", "ab"},
                                                       {"\u20AC$|7", "esit"},
                                                       {"Stra\u00DFe", "strase"}};
  for (const auto& [text, skeleton] : cases) EXPECT_EQ(NameRules::normalise(text), skeleton) << text;
}

TEST(NameRulesTest, OffensiveWords) {
  // Fragments are found anywhere, through look-alikes, doubled letters and accents.
  for (const char* text :
       {"fuck", "FUUUCK", "f.u.c.k", "ph fuck", "5h1t", "\u0161hit", "bigshitface", "xxx", "XXXX"})
    EXPECT_TRUE(NameRules::isOffensive(text)) << text;
  // Allowed words blank out their fragments; short words count only whole,
  // and only with the letters of the word at full length.
  for (const char* text : {"Scunthorpe", "Essex Lanes", "classic", "title", "Ride as one", "Bob", "as",
                           "Route X", "York Road", "Tour de France", "x x"})
    EXPECT_FALSE(NameRules::isOffensive(text)) << text;
  for (const char* text : {"ass", "a55", "asss", "my ass", "Tit", "boobs"})
    EXPECT_TRUE(NameRules::isOffensive(text)) << text;
}

TEST(NameRulesTest, Messages) {
  EXPECT_EQ(NameRules::message(P::tooShort), "At least 2 characters.");
  EXPECT_EQ(NameRules::message(P::tooLong), "16 characters at most.");
  EXPECT_EQ(NameRules::message(P::characters),
            "Letters, numbers, spaces, hyphens, apostrophes and full stops only.");
  EXPECT_EQ(NameRules::message(P::looksLikeLink), "No links or handles.");
  EXPECT_EQ(NameRules::message(P::tooManyDigits), "No more than four digits.");
  EXPECT_EQ(NameRules::message(P::reserved), "That name is reserved.");
  EXPECT_EQ(NameRules::message(P::offensive), "Please choose a different name.");
}

}  // namespace
}  // namespace tavik
