#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "TavikCore/Community/MapText.h"
#include "TavikFoundation/Text/WordTable.h"

namespace tavik {
namespace {

using K = MapText::Kind;
using Kind = MapText::Kind;

const std::string titleMarks = "-'\u2019.&,()!";
const std::string labelMarks = "-'\u2019.&,()/";
const std::string blurbMarks = ".,;:!?'\u2019\"\u201C\u201D()-\u2013\u2014/&%+\u00B0";

std::string refused(const std::string& scalar, const std::string& marks) {
  return "\u201C" + scalar + "\u201D isn't allowed: Latin letters, digits, spaces and " + marks + " only";
}

TEST(MapTextTest, Problems) {
  struct Case {
    std::string text;
    K kind;
    std::optional<std::string> problem;
  };
  const std::string extra = "has extra spaces (at the ends, or two in a row)";
  const std::string link = "no links, addresses or handles";
  const std::string rude = "has a word Tavik doesn't allow";
  const Case cases[] = {
      {"", K::label, "can't be empty"},
      {"", K::title, "at least 2 characters"},
      {"A", K::title, "at least 2 characters"},
      {"", K::blurb, std::nullopt},
      {"", K::credits, std::nullopt},
      {std::string(41, 'a'), K::title, "40 characters at most (this is 41)"},
      {std::string(48, 'a'), K::label, std::nullopt},
      {std::string(49, '#'), K::label, "48 characters at most (this is 49)"},  // length before characters
      {std::string(601, 'a'), K::blurb, "600 characters at most (this is 601)"},
      {std::string(201, 'a'), K::credits, "200 characters at most (this is 201)"},
      {"Stra\u00DFe", K::title, std::nullopt},
      {"Caf\u00E9", K::title, std::nullopt},
      {"\u0141\u00F3d\u017A", K::title, std::nullopt},
      {"\u014Csaka", K::title, std::nullopt},
      {"\u1E60ee", K::title, refused("\u1E60", titleMarks)},
      {"\u0391thens", K::title, refused("\u0391", titleMarks)},
      {"2 \u00D7 3", K::title, refused("\u00D7", titleMarks)},
      {"Cafe\u0301", K::title, refused("\u0301", titleMarks)},
      {"Rock & Roll (Live)!", K::title, std::nullopt},
      {"Rock & Roll (Live)!", K::label, refused("!", labelMarks)},
      {"A/B", K::label, std::nullopt},
      {"A/B", K::title, refused("/", titleMarks)},
      {"Line one\nline two", K::blurb, refused("\n", blurbMarks)},
      {"\u00A9 Ann", K::credits, std::nullopt},
      {"\u00A9 Ann", K::blurb, refused("\u00A9", blurbMarks)},
      {"Hi \U0001F1EC\U0001F1E7", K::blurb, refused("\U0001F1EC", blurbMarks)},
      {"Two  spaces", K::title, extra},
      {" Leading", K::title, extra},
      {"Trailing ", K::title, extra},
      {"Ride to example.com", K::title, link},
      {"Ride to EXAMPLE.COM.", K::title, link},
      {"The 3.5 km climb", K::title, std::nullopt},
      {"Scunthorpe Loop", K::title, std::nullopt},
      {"Essex Lanes", K::title, std::nullopt},
      {"York Road", K::title, std::nullopt},
      {"York Road", K::label, std::nullopt},
      {"York Road", K::blurb, std::nullopt},
      {"Tour de France", K::title, std::nullopt},
      {"Ride as one", K::blurb, std::nullopt},
      {"Big 5h1t Hill", K::blurb, rude},
      {"Sh!t Hill", K::title, rude},  // a symbol look-alike splits words: only the whole text finds it
      {"Sh!t Hill", K::blurb, std::nullopt},
      {"S H I T", K::blurb, rude},
      {"s.h.i.t", K::blurb, rude},
      {"Shiii Tea", K::title, rude},  // two harmless words joining into a fragment
      {"Shiii Tea", K::blurb, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MapText::problem(c.text, c.kind), c.problem);
  }
}

TEST(MapTextTest, EmojiCountsAsOneCharacter) {
  std::string title;
  for (int i = 0; i < 40; ++i) title += "\U0001F468\u200D\U0001F469\u200D\U0001F467";
  // Forty characters pass the length rule and are refused at their first scalar.
  EXPECT_EQ(MapText::problem(title, K::title), refused("\U0001F468", titleMarks));
  EXPECT_EQ(MapText::problem(title + "\U0001F600", K::title), "40 characters at most (this is 41)");
}

TEST(MapTextTest, Links) {
  for (const char* text : {"see http://x", "www.tavik", "me@home", "@rider", "example.com", "St.Ives",
                           "(example.org)", "r\u00E9sum\u00E9.caf\u00E9"})
    EXPECT_TRUE(MapText::hasLink(text)) << text;
  for (const char* text : {"e.g.", "No.1", "3.5km", "ok.", "example.com/path", ".com", "a.b", "a.toolongtld"})
    EXPECT_FALSE(MapText::hasLink(text)) << text;
}

TEST(MapTextTest, AbusiveTestsTheWholeOfShortTexts) {
  const std::string joined = "Shi Tea";                             // harmless words, a fragment when joined
  EXPECT_TRUE(MapText::isAbusive(joined + std::string(41, ' ')));   // 48 characters
  EXPECT_FALSE(MapText::isAbusive(joined + std::string(42, ' ')));  // 49
  EXPECT_TRUE(MapText::isAbusive("example.com"));
}

TEST(MapTextTest, TheNameRulesAreSoundSoTheirTestIsUsed) {
  EXPECT_TRUE(MapText::nameRulesSound());
  // The fallback works over the same lists.
  for (const char* text : {"fuck", "5h1t", "xxx", "my ass", "a55"})
    EXPECT_TRUE(MapText::Fallback::isOffensive(text)) << text;
  for (const char* text : {"York Road", "Scunthorpe", "as", "x", "classic"})
    EXPECT_FALSE(MapText::Fallback::isOffensive(text)) << text;
}

TEST(MapTextTest, WordTableKeepsItsShape) {
  const auto lowerASCII = [](std::string_view w) {
    return std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  };
  for (auto w : WordTable::allowed) EXPECT_TRUE(lowerASCII(w) && w.size() >= 5 && w.size() <= 12) << w;
  for (auto w : WordTable::blockedAnywhere)
    EXPECT_TRUE(lowerASCII(w) && w.size() >= 3 && w.size() <= 11) << w;
  for (auto w : WordTable::blockedWords) EXPECT_TRUE(lowerASCII(w) && w.size() >= 3 && w.size() <= 5) << w;
  EXPECT_EQ(WordTable::shortAnywhereEntries(), std::vector<std::string_view>{"xxx"});
  // Every allowed word must pass on its own.
  for (auto w : WordTable::allowed) EXPECT_FALSE(MapText::isOffensive(w, true)) << w;
}

TEST(MapTextTest, IdentifiersNodesAndDates) {
  for (const char* t : {"a1", "my-map-"}) EXPECT_TRUE(MapText::isIdentifier(t)) << t;
  for (std::string t : {std::string("a"), std::string("-map"), std::string("My-Map"), std::string("my_map"),
                        std::string(41, 'a'), std::string("caf\u00E9")})
    EXPECT_FALSE(MapText::isIdentifier(t)) << t;
  EXPECT_TRUE(MapText::isIdentifier(std::string(40, 'a')));
  EXPECT_TRUE(MapText::isNodeID("Node_7-a"));
  EXPECT_FALSE(MapText::isNodeID(""));
  EXPECT_FALSE(MapText::isNodeID(std::string(41, 'a')));
  EXPECT_FALSE(MapText::isNodeID("a b"));
  for (const char* t :
       {"2026-11-08", "2026-11-08T19:00Z", "2026-11-08T19:00:00.5+01:00", "2026-11-08T19:00:00-05:30"})
    EXPECT_TRUE(MapText::isDate(t)) << t;
  for (const char* t : {"2026-11-08T19:00", "2026-11-8", "2026-11-08T19:00:00.1234567890Z", " 2026-11-08"})
    EXPECT_FALSE(MapText::isDate(t)) << t;
}

TEST(MapText, LabelsBreakTheirRulesInOrder) {
  const std::string marks = "-'\u2019.&,()/";
  struct Case {
    std::string text;
    std::optional<std::string> problem;
  };
  const std::vector<Case> cases = {
      {"Col du Galibier", std::nullopt},
      {"L'\u00C9glise (Nord) & Sud-Est, 3/4", std::nullopt},
      {"", "can't be empty"},
      {std::string(48, 'a'), std::nullopt},
      {std::string(49, 'a'), "48 characters at most (this is 49)"},
      {std::string(49, '#'), "48 characters at most (this is 49)"},
      {"Lac #2", "\u201C#\u201D isn't allowed: Latin letters, digits, spaces and " + marks + " only"},
      {"Caf\u00E9 \u00D7 2",
       "\u201C\u00D7\u201D isn't allowed: Latin letters, digits, spaces and " + marks + " only"},
      {"Cafe\u0301",
       "\u201C\u0301\u201D isn't allowed: Latin letters, digits, spaces and " + marks + " only"},
      {"Tab\there", "\u201C\t\u201D isn't allowed: Latin letters, digits, spaces and " + marks + " only"},
      {" Lead", "has extra spaces (at the ends, or two in a row)"},
      {"Trail ", "has extra spaces (at the ends, or two in a row)"},
      {"Two  spaces", "has extra spaces (at the ends, or two in a row)"},
      {"www.example", "no links, addresses or handles"},
      {"St.Ives", "no links, addresses or handles"},
      {"No.1 e.g. 3.5km ok.", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MapText::problem(c.text, Kind::label), c.problem);
  }
}

TEST(MapText, OtherKindsHaveTheirOwnLengthsAndMarks) {
  EXPECT_EQ(MapText::problem("A", Kind::title), "at least 2 characters");
  EXPECT_EQ(MapText::problem("Go!", Kind::title), std::nullopt);
  EXPECT_EQ(MapText::problem("a/b", Kind::title),
            "\u201C/\u201D isn't allowed: Latin letters, digits, spaces and -'\u2019.&,()! only");
  EXPECT_EQ(MapText::problem("", Kind::blurb), std::nullopt);
  EXPECT_EQ(MapText::problem("50% \u2013 \u201Cfast\u201D; 20\u00B0", Kind::blurb), std::nullopt);
  EXPECT_EQ(MapText::problem("\u00A9 Tavik", Kind::blurb).has_value(), true);
  EXPECT_EQ(MapText::problem("\u00A9 Tavik", Kind::credits), std::nullopt);
  EXPECT_EQ(MapText::problem(std::string(201, 'a'), Kind::credits), "200 characters at most (this is 201)");
}

TEST(MapText, LinksAddressesAndHandles) {
  for (const char* link :
       {"see http://x", "(www.tavik)", "mail me@home", "@rider", "tavik.com", "\u00E9t\u00E9.fr,"})
    EXPECT_TRUE(MapText::hasLink(link)) << link;
  for (const char* plain : {"No.1", "e.g.", "3.5km", "ok.", "example.com/maps", ".com", "a.b1", "a.abcdefg"})
    EXPECT_FALSE(MapText::hasLink(plain)) << plain;
}

}  // namespace
}  // namespace tavik
