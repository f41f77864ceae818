#include "StudioTestSupport.h"
#include "Tavik_Zaza/Studio/EntryMenu.h"
#include "Tavik_Zaza/Studio/LibrarySidebarList.h"
#include "Tavik_Zaza/Studio/NoticeTimer.h"
#include "Tavik_Zaza/Studio/SaveStatus.h"
#include "Tavik_Zaza/Studio/StatusTexts.h"
#include "Tavik_Zaza/Studio/StudioWindowSizer.h"

namespace tavik {
namespace {

using Kind = Library::Entry::Kind;
using Frame = StudioWindowSizer::Frame;

TEST(StudioWindowSizer, FirstFrameFollowsTheScreen) {
  const std::pair<Frame, Frame> cases[] = {
      {{0, 0, 1280, 800}, {20, 40, 1240, 720}},  {{0, 0, 2560, 1440}, {560, 260, 1440, 920}},
      {{0, 0, 1100, 700}, {20, 40, 1060, 620}},  {{1920, 0, 1920, 1080}, {1920 + 240, 80, 1440, 920}},
      {{0, 24, 1440, 950}, {20, 64, 1400, 870}},
  };
  for (const auto& [screen, frame] : cases)
    EXPECT_EQ(StudioWindowSizer::firstFrame(screen), frame) << screen.width;
}

TEST(StudioWindowSizer, SizesOncePerUser) {
  char pattern[] = "/tmp/tavik-sizer-XXXXXX";
  std::filesystem::path root = ::mkdtemp(pattern);
  UserDefaults defaults(root / UserDefaults::fileName);
  EXPECT_TRUE(StudioWindowSizer::frameOnce(defaults, {0, 0, 1280, 800}));
  EXPECT_FALSE(StudioWindowSizer::frameOnce(defaults, {0, 0, 1280, 800}));
  UserDefaults again(root / UserDefaults::fileName);
  EXPECT_FALSE(StudioWindowSizer::frameOnce(again, {0, 0, 1280, 800}));
  again.remove(StudioWindowSizer::sizedKey);
  EXPECT_TRUE(StudioWindowSizer::frameOnce(again, {0, 0, 1280, 800}));
  std::filesystem::remove_all(root);
}

TEST(StatusTexts, CheckStatusAndMapID) {
  using Counts = StatusTexts::Counts;
  const std::tuple<std::optional<Counts>, std::string, std::string> cases[] = {
      {std::nullopt, "Checking\u2026", "Checking the map\u2026"},
      {Counts{0, 0}, "Checks out", "The map checks out: no errors or warnings. Click for Check."},
      {Counts{1, 0}, "1", "1 error (to fix before it can be ridden). Click for Check."},
      {Counts{0, 3}, "3", "3 warnings. Click for Check."},
      {Counts{2, 1}, "2 1", "2 errors (to fix before it can be ridden) and 1 warning. Click for Check."},
  };
  for (const auto& [counts, label, help] : cases) {
    EXPECT_EQ(StatusTexts::checkLabel(counts), label);
    EXPECT_EQ(StatusTexts::checkHelp(counts), help);
  }
  EXPECT_EQ(StatusTexts::mapIDLabel(std::nullopt), "\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7\u00B7");
  EXPECT_EQ(StatusTexts::mapIDHelp(std::nullopt), "Working out the map's ID\u2026");
  EXPECT_EQ(StatusTexts::mapIDLabel("0123456789abcdef"), "01234567");
  EXPECT_EQ(StatusTexts::mapIDLabel("abc"), "abc");
  EXPECT_EQ(StatusTexts::mapIDCopiedNotice("0123456789abcdef"), "Copied the map's ID: 0123456789ab\u2026");
  EXPECT_EQ(StatusTexts::mapIDCopiedNotice("abc"), "Copied the map's ID: abc\u2026");
  EXPECT_EQ(StatusTexts::mapIDHelp("abc"),
            "The map's ID, abc. Click to copy it. It changes with every edit: races know the map by it.");
}

TEST(SaveStatus, WordsAndHelpBySourceAndState) {
  using State = MapProject::SaveState;
  using Source = MapProject::Source;
  auto home = UserFolders::home();
  const std::tuple<State, Source, std::string, std::string> cases[] = {
      {State::readOnly(), Source::folder("/srv/maps/x"), "Read-only", "Read-only."},
      {State::readOnly(), Source::builtIn("alps"), "Read-only",
       "One of Tavik's own maps, so it's read-only. Edit a Copy (Shift+Ctrl+S) to change it."},
      {State::readOnly(), Source::file("/tmp/a.tavikwad"), "Read-only",
       "A map file you opened, so it's read-only. Edit a Copy (Shift+Ctrl+S) to change it."},
      {State::saved(), Source::folder(home / "Maps" / "hill"), "Saved",
       "Every change is saved, in ~/Maps/hill."},
      {State::saved(), Source::file("/tmp/a.tavikwad"), "Saved", "Every change is saved, in its folder."},
      {State::edited(), Source::folder("/x"), "Edited", "Changed: it saves itself in a moment."},
      {State::saving(), Source::folder("/x"), "Saving\u2026", "Saving\u2026"},
      {State::failed("disk full"), Source::folder("/x"), "Not saved",
       "Not saved: disk full. It's tried again with your next change, or File \u203A Save (Ctrl+S)."},
  };
  for (const auto& [state, source, word, help] : cases) {
    EXPECT_EQ(SaveStatus::word(state), word);
    EXPECT_EQ(SaveStatus::text(state, source), help);
  }
}

using Sidebar = StudioTest;

std::vector<std::string> titles(const std::vector<LibrarySidebarList::Section>& sections) {
  std::vector<std::string> out;
  for (const auto& section : sections) out.push_back(section.title);
  return out;
}

TEST_F(Sidebar, SectionsShowOnlyWhatTheyHold) {
  auto sections = LibrarySidebarList::sections(*studio);
  EXPECT_EQ(titles(sections), (std::vector<std::string>{"My Zaza", "Tavik's Zaza"}));
  EXPECT_EQ(sections[0].hint, "Zaza you make or copy appear here.");
  own("a", "Alpha");
  example("coast.tavikwad", "Coast");
  addMap(root / "far", "Far");
  library->open(root / "far");
  sections = LibrarySidebarList::sections(*studio);
  EXPECT_EQ(titles(sections),
            (std::vector<std::string>{"My Zaza", "Tavik's Zaza", "Examples", "Opened Files"}));
  EXPECT_EQ(sections[0].hint, std::nullopt);
}

TEST_F(Sidebar, SharedNamesShowTheirFolder) {
  own("hill-1", "Hill");
  own("hill-2", "Hill");
  own("vale", "Vale");
  auto rows = LibrarySidebarList::sections(*studio)[0].rows;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].secondLine, "hill-1");
  EXPECT_EQ(rows[1].secondLine, "hill-2");
  EXPECT_EQ(rows[2].secondLine, std::nullopt);
  EXPECT_EQ(rows[2].help, "Your map, in " + Library::displayPath((mapsRoot() / "vale").string()));
}

TEST_F(Sidebar, HelpAndIconOfAnOpenedFolderThatWentMissing) {
  addMap(root / "far", "Far");
  auto entry = library->open(root / "far");
  EXPECT_EQ(LibrarySidebarList::rowHelp(entry), "A map's folder you opened: changes save there");
  EXPECT_EQ(entry.symbol(), "folder");
  fs::remove_all(root / "far");
  EXPECT_EQ(LibrarySidebarList::rowHelp(entry),
            "A map file you opened: to test it, or Edit a Copy to change it");
  EXPECT_NE(entry.symbol(), "folder");
}

TEST_F(Sidebar, TheDotShowsOnTheOpenEditedFolderMapOnly) {
  auto hill = own("hill", "Hill");
  auto vale = own("vale", "Vale");
  auto map = openNow(hill);
  EXPECT_FALSE(LibrarySidebarList::showsUnsavedDot(*studio, hill));
  map->set({{"notes.txt", share(toBytes("x"))}}, "Edit");
  EXPECT_TRUE(LibrarySidebarList::showsUnsavedDot(*studio, hill));
  EXPECT_FALSE(LibrarySidebarList::showsUnsavedDot(*studio, vale));
  studio->save();
  EXPECT_FALSE(LibrarySidebarList::showsUnsavedDot(*studio, hill));
}

TEST_F(Sidebar, SelectingOpensInTheCurrentMode) {
  auto hill = own("hill", "Hill");
  studio->mode.set(WorkspaceMode::look);
  LibrarySidebarList::select(*studio, std::nullopt);
  LibrarySidebarList::select(*studio, "mine:/gone");
  EXPECT_EQ(*studio->selection, std::nullopt);
  LibrarySidebarList::select(*studio, hill.id());
  settle();
  auto map = *studio->project;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(*studio->mode, WorkspaceMode::look);
  int changes = 0;
  auto watch = studio->opening.observe([&](const auto&) { ++changes; });
  LibrarySidebarList::select(*studio, hill.id());
  EXPECT_EQ(changes, 0);
}

std::vector<std::string> menuTitles(Kind kind) {
  std::vector<std::string> out;
  for (const auto& item : EntryMenu::items(kind)) out.push_back(item.title.empty() ? "-" : item.title);
  return out;
}

TEST(EntryMenu, ItemsByKind) {
  using V = std::vector<std::string>;
  EXPECT_EQ(menuTitles(Kind::mine), (V{"Open", "Rename\u2026", "Duplicate", "-", "Show in File Manager",
                                       "Export .tavikwad\u2026", "-", "Move to Trash"}));
  EXPECT_EQ(menuTitles(Kind::builtIn), (V{"Open", "Edit a Copy", "-", "Export .tavikwad\u2026"}));
  EXPECT_EQ(menuTitles(Kind::example),
            (V{"Open", "Edit a Copy", "-", "Show in File Manager", "Export .tavikwad\u2026"}));
  EXPECT_EQ(menuTitles(Kind::opened), (V{"Open", "Edit a Copy", "-", "Show in File Manager",
                                         "Export .tavikwad\u2026", "-", "Remove from List"}));
  EXPECT_TRUE(EntryMenu::items(Kind::mine).back().destructive);
}

using EntryMenuActions = StudioTest;

TEST_F(EntryMenuActions, ExportOfAMapNotOpenOpensItFirst) {
  auto hill = own("hill", "Hill");
  EntryMenu::perform(EntryMenu::Action::exportMap, hill, *studio, {});
  EXPECT_EQ(*studio->selection, hill.id());
  EXPECT_EQ(*studio->exporting, std::nullopt);
  settle();
  settle(*studio->project);
  ASSERT_TRUE(*studio->exporting);
  // Exported as soon as it is open, before its first check: named by the slug.
  EXPECT_EQ((*studio->exporting)->fileName, "hill.tavikwad");
}

TEST_F(EntryMenuActions, EditACopyDuplicatesAMapThatIsNotOpenAndRevealHandsOverTheLocation) {
  auto coast = example("coast.tavikwad", "Coast");
  EntryMenu::perform(EntryMenu::Action::editCopy, coast, *studio, {});
  settle();
  EXPECT_EQ(library->mine->size(), 1u);
  EXPECT_EQ(studio->openEntry()->kind, Kind::mine);
  std::vector<fs::path> revealed;
  EntryMenu::perform(EntryMenu::Action::reveal, coast, *studio,
                     [&](const fs::path& p) { revealed.push_back(p); });
  EXPECT_EQ(revealed, (std::vector<fs::path>{coast.location}));
  EntryMenu::perform(EntryMenu::Action::rename, coast, *studio, {});
  EXPECT_EQ(*studio->renaming, coast);
}

using Notices = StudioTest;

TEST_F(Notices, EachNoticeRunsItsOwnFullWait) {
  NoticeTimer timer(*studio, loop);
  studio->notice.set(StudioNotice::make("plain"));
  loop.advance(seconds(4.9));
  EXPECT_TRUE(*studio->notice);
  loop.advance(seconds(0.1));
  EXPECT_FALSE(*studio->notice);

  studio->notice.set(StudioNotice::make("with undo", true));
  loop.advance(seconds(9.9));
  EXPECT_TRUE(*studio->notice);
  loop.advance(seconds(0.1));
  EXPECT_FALSE(*studio->notice);

  studio->notice.set(StudioNotice::make("first"));
  loop.advance(seconds(4));
  studio->notice.set(StudioNotice::make("second"));
  loop.advance(seconds(4.9));
  EXPECT_EQ(noticeText(), "second");
  loop.advance(seconds(0.1));
  EXPECT_FALSE(*studio->notice);

  studio->notice.set(StudioNotice::make("sticky", true, true));
  loop.advance(seconds(600));
  EXPECT_EQ(noticeText(), "sticky");
}

TEST_F(Notices, UndoActsAndRemovesTheNotice) {
  auto hill = own("hill", "Hill");
  studio->moveToTrash(hill);
  ASSERT_TRUE(*studio->notice);
  NoticeTimer::undo(*studio);
  EXPECT_FALSE(*studio->notice);
  EXPECT_EQ(library->mine->size(), 1u);
}

}  // namespace
}  // namespace tavik
