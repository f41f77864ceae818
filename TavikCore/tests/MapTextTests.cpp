#include "TavikCore/Check/MapText.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

using Kind = MapText::Kind;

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
