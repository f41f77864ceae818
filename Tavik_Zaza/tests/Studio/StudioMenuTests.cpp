#include "StudioTestSupport.h"
#include "Tavik_Zaza/Studio/StudioCommands.h"

namespace tavik {
namespace {

using Command = StudioCommands::Command;

struct Menus : StudioTest {
  std::vector<fs::path> revealed;
  std::unique_ptr<StudioCommands> commands;

  void SetUp() override {
    StudioTest::SetUp();
    commands =
        std::make_unique<StudioCommands>(*studio, [this](const fs::path& p) { revealed.push_back(p); });
  }
  bool enabled(Command command) { return commands->item(command)->enabled; }
  std::string title(Command command) { return commands->item(command)->title; }
  Library::Entry builtInMap() {
    addMap(root / "built-in" / "meadow", "Meadow");
    index.packs = {"meadow"};
    library->reload();
    return library->builtIn->front();
  }
  // Titles with their shortcuts, "-" before an item after a divider.
  std::vector<std::string> layout() {
    std::vector<std::string> out;
    for (const auto& group : commands->groups()) {
      for (const auto& item : group) {
        if (item.dividerBefore) out.push_back("-");
        out.push_back(item.title + (item.shortcut.empty() ? "" : " (" + item.shortcut + ")"));
      }
      out.push_back("|");
    }
    return out;
  }
};

TEST_F(Menus, FiveGroupsWithTheDesktopsShortcuts) {
  using V = std::vector<std::string>;
  EXPECT_EQ(layout(), (V{"Settings\u2026 (Ctrl+,)",
                         "|",
                         "New Map from GPX\u2026 (Ctrl+N)",
                         "New Blank Map\u2026 (Shift+Ctrl+N)",
                         "-",
                         "Open\u2026 (Ctrl+O)",
                         "Open Recent",
                         "|",
                         "Close Map",
                         "Save (Ctrl+S)",
                         "Duplicate (Shift+Ctrl+S)",
                         "Rename\u2026",
                         "Revert to Opened\u2026",
                         "Reload from Disk",
                         "-",
                         "Export .tavikwad\u2026 (Ctrl+E)",
                         "Show in File Manager (Shift+Ctrl+R)",
                         "-",
                         "Move to Trash",
                         "|",
                         "Undo (Ctrl+Z)",
                         "Redo (Shift+Ctrl+Z)",
                         "|",
                         "Plan (Ctrl+1)",
                         "Street View (Ctrl+2)",
                         "Look (Ctrl+3)",
                         "Check (Ctrl+4)",
                         "Ride & Race (Ctrl+5)",
                         "|"}));
}

TEST_F(Menus, WithNoMapOpenTheMapCommandsAreOff) {
  for (auto command : {Command::close, Command::save, Command::revert, Command::reload, Command::exportMap,
                       Command::duplicate, Command::openRecent, Command::undo, Command::redo})
    EXPECT_FALSE(enabled(command)) << StudioCommands::rawValue(command);
  for (auto mode : WorkspaceModes::all) EXPECT_FALSE(commands->item(Command::mode, mode)->enabled);
  for (auto command : {Command::settings, Command::newFromGPX, Command::newBlank, Command::open})
    EXPECT_TRUE(enabled(command));
  auto entry = own("hill", "Hill Loop");
  studio->selection.set(entry.id());
  EXPECT_EQ(title(Command::duplicate), "Duplicate");
  EXPECT_TRUE(enabled(Command::duplicate));
}

TEST_F(Menus, EachKindOfMapEnablesItsOwnCommands) {
  struct Case {
    std::string name;
    std::function<Library::Entry()> entry;
    bool save, rename, reveal;
    std::string duplicate;
  };
  std::vector<Case> cases = {
      {"own", [&] { return own("hill", "Hill Loop"); }, true, true, true, "Duplicate"},
      {"built in", [&] { return builtInMap(); }, false, false, false, "Edit a Copy"},
      {"packed file", [&] { return example("coast.tavikwad", "Coast"); }, false, false, true, "Edit a Copy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto map = openNow(c.entry());
    EXPECT_EQ(enabled(Command::save), c.save);
    EXPECT_EQ(enabled(Command::reload), c.save);
    EXPECT_EQ(enabled(Command::rename), c.rename);
    EXPECT_EQ(enabled(Command::moveToTrash), c.rename);
    EXPECT_EQ(enabled(Command::reveal), c.reveal);
    EXPECT_EQ(title(Command::duplicate), c.duplicate);
    EXPECT_TRUE(enabled(Command::duplicate));
    EXPECT_TRUE(enabled(Command::exportMap));
    EXPECT_TRUE(commands->item(Command::mode, WorkspaceMode::check)->enabled);
    studio->close();
    settle(map);
  }
}

TEST_F(Menus, RevertFollowsTheFilesAgainstTheOpenedOnes) {
  auto map = openNow(own("hill", "Hill Loop"));
  EXPECT_FALSE(enabled(Command::revert));
  map->set({{"notes.txt", share(toBytes("x"))}}, "Edit Notes");
  EXPECT_TRUE(enabled(Command::revert));
  EXPECT_EQ(title(Command::undo), "Undo Edit Notes");
  studio->notice.set(StudioNotice::make("Saved", false, false));
  commands->perform(Command::undo);
  EXPECT_FALSE(*studio->notice);
  EXPECT_FALSE(enabled(Command::revert));
  EXPECT_EQ(title(Command::redo), "Redo Edit Notes");
  commands->perform(Command::revert);  // disabled: nothing
  EXPECT_FALSE(*studio->confirmingRevert);
  settle(map);
}

TEST_F(Menus, CommandsActOnTheStudio) {
  commands->perform(Command::settings);
  commands->perform(Command::settings);
  EXPECT_TRUE(*studio->showingSettings);
  commands->perform(Command::newFromGPX);
  EXPECT_TRUE(*studio->showingNewFromGPX);
  commands->perform(Command::newBlank);
  EXPECT_TRUE(*studio->showingNewMap);
  commands->perform(Command::open);
  EXPECT_TRUE(*studio->showingOpenPanel);

  auto entry = own("hill", "Hill Loop");
  auto map = openNow(entry);
  studio->mode.set(WorkspaceMode::look);
  int changes = 0;
  auto watch = studio->mode.observe([&](WorkspaceMode) { ++changes; });
  commands->perform(Command::mode, WorkspaceMode::look);  // already so: nothing changes
  EXPECT_EQ(changes, 0);
  commands->perform(Command::mode, WorkspaceMode::check);
  EXPECT_EQ(*studio->mode, WorkspaceMode::check);
  commands->perform(Command::rename);
  EXPECT_EQ(*studio->renaming, entry);
  commands->perform(Command::reveal);
  EXPECT_EQ(revealed, std::vector<fs::path>{entry.location});

  EXPECT_TRUE(enabled(Command::openRecent));
  studio->close();
  settle(map);
  commands->openRecent(0);
  settle();
  EXPECT_EQ(*studio->selection, entry.id());
  EXPECT_EQ(*studio->mode, WorkspaceMode::check);  // the mode stays
  settle(*studio->project);
}

}  // namespace
}  // namespace tavik
