#include "Tavik_Zaza/Studio/WelcomePage.h"

#include "StudioTestSupport.h"

namespace tavik {
namespace {

using Kind = Library::Entry::Kind;
using Entries = std::vector<Library::Entry>;

Library::Entry entry(Kind kind, const std::string& name) {
  return {kind, name, "/maps/" + name};
}

Entries many(Kind kind, int count) {
  Entries out;
  for (int i = 0; i < count; ++i) out.push_back(entry(kind, "m" + std::to_string(i)));
  return out;
}

std::vector<std::string> titles(const std::vector<WelcomePage::Section>& sections) {
  std::vector<std::string> out;
  for (const auto& s : sections) out.push_back(s.title + " " + std::to_string(s.entries.size()));
  return out;
}

TEST(WelcomePage, SectionsFollowTheRecentList) {
  using V = std::vector<std::string>;
  auto builtIn = many(Kind::builtIn, 3);
  auto examples = many(Kind::example, 2);
  EXPECT_EQ(titles(WelcomePage::sections({}, builtIn, examples)), (V{"Look Round Tavik's Zaza 5"}));
  EXPECT_EQ(titles(WelcomePage::sections({}, {}, {})), V{});

  // Twelve recent maps: eight shown; the built-in ninth to twelfth are shown nowhere.
  auto recent = many(Kind::mine, 8);
  recent.insert(recent.end(), builtIn.begin(), builtIn.end());
  recent.push_back(examples[0]);
  auto sections = WelcomePage::sections(recent, builtIn, examples);
  EXPECT_EQ(titles(sections), (V{"Recent Zaza 8", "Tavik's Zaza 1"}));
  EXPECT_EQ(sections[1].entries, Entries{examples[1]});

  // Every built-in and example map is recent: only the recent section.
  Entries all = builtIn;
  all.insert(all.end(), examples.begin(), examples.end());
  EXPECT_EQ(titles(WelcomePage::sections(all, builtIn, examples)), (V{"Recent Zaza 5"}));
  // An entry equal in kind and location but renamed counts as another map.
  auto renamed = builtIn[0];
  renamed.name = "Other";
  EXPECT_EQ(titles(WelcomePage::sections({renamed}, builtIn, {})), (V{"Recent Zaza 1", "Tavik's Zaza 3"}));
}

struct WelcomeCards : StudioTest {};

TEST_F(WelcomeCards, KindTextsAndHelp) {
  fs::create_directories(root / "opened-folder");
  writeText(root / "opened.tavikwad", "x");
  struct Case {
    Library::Entry entry;
    std::string kind;
  };
  for (const auto& c : std::vector<Case>{
           {{Kind::mine, "A", (root / "a").string()}, "My map"},
           {{Kind::builtIn, "B", "meadow"}, "Tavik's own \u00B7 read-only"},
           {{Kind::example, "C", (root / "c.tavikwad").string()}, "Example \u00B7 read-only"},
           {{Kind::opened, "D", (root / "opened-folder").string()}, "Opened folder"},
           {{Kind::opened, "E", (root / "opened.tavikwad").string()}, "Opened file \u00B7 read-only"},
           {{Kind::opened, "F", (root / "removed").string()}, "Opened file \u00B7 read-only"}}) {
    EXPECT_EQ(WelcomePage::kindText(c.entry), c.kind) << c.entry.name;
    if (c.entry.kind != Kind::mine) EXPECT_EQ(WelcomePage::help(c.entry), c.kind);
  }
  auto home = UserFolders::home();
  Library::Entry own{Kind::mine, "Hill", (home / "Tavik Zaza" / "hill").string()};
  EXPECT_EQ(WelcomePage::help(own), "~/Tavik Zaza/hill");
}

TEST_F(WelcomeCards, StartCardsAskForTheirSheet) {
  auto cards = WelcomePage::startCards();
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_EQ(cards[0].title, "New Map from GPX\u2026");
  EXPECT_TRUE(cards[0].prominent);
  EXPECT_EQ(cards[1].shortcut, "Shift+Ctrl+N");
  EXPECT_EQ(cards[2].title, "Open a Map\u2026");
  WelcomePage::start(*studio, WelcomePage::Start::newFromGPX);
  EXPECT_TRUE(*studio->showingNewFromGPX);
  WelcomePage::start(*studio, WelcomePage::Start::newBlank);
  EXPECT_TRUE(*studio->showingNewMap);
  WelcomePage::start(*studio, WelcomePage::Start::open);
  EXPECT_TRUE(*studio->showingOpenPanel);
}

}  // namespace
}  // namespace tavik
