#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavikFoundation/Runtime/ManualLoop.h"
#include "TavikFoundation/Runtime/UndoManager.h"

namespace tavik {
namespace {

// A value whose every change registers its inverse, as the map project does.
struct Document {
  UndoManager& undo;
  std::string text;
  void set(std::string next, const std::string& action) {
    undo.registerUndo([this, old = text, action] { set(old, action); });
    undo.setActionName(action);
    text = std::move(next);
  }
};

struct Undo : ::testing::Test {
  FakeClock clock;
  ManualLoop loop{clock};
  UndoManager undo{&loop};
  Document doc{undo, "a"};
};

TEST_F(Undo, StepsOfOneTurnFormOneGroup) {
  loop.post([&] {
    doc.set("b", "Typing");
    doc.set("c", "Typing");
  });
  loop.post([&] { doc.set("d", "Move Route"); });
  loop.run();
  EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Move Route");
  undo.undo();
  EXPECT_EQ(doc.text, "c");
  EXPECT_EQ(undo.undoActionName(), "Typing");
  undo.undo();
  EXPECT_EQ(doc.text, "a");
  EXPECT_FALSE(undo.canUndo());
  EXPECT_EQ(undo.undoMenuItemTitle(), "Undo");
}

TEST_F(Undo, UndoingFilesTheInverseAsRedoWithTheSameName) {
  loop.post([&] { doc.set("b", "Rename Map"); });
  loop.run();
  undo.undo();
  EXPECT_EQ(doc.text, "a");
  ASSERT_TRUE(undo.canRedo());
  EXPECT_EQ(undo.redoMenuItemTitle(), "Redo Rename Map");
  undo.redo();
  EXPECT_EQ(doc.text, "b");
  EXPECT_TRUE(undo.canUndo());
  EXPECT_FALSE(undo.canRedo());
  undo.undo();
  undo.redo();
  undo.undo();
  EXPECT_EQ(doc.text, "a");
}

TEST_F(Undo, RedoingKeepsTheRestOfTheRedoStackAndANewEditClearsIt) {
  loop.post([&] { doc.set("b", "One"); });
  loop.post([&] { doc.set("c", "Two"); });
  loop.run();
  undo.undo();
  undo.undo();
  undo.redo();
  EXPECT_EQ(doc.text, "b");
  EXPECT_TRUE(undo.canRedo());
  loop.post([&] { doc.set("x", "Three"); });
  loop.run();
  EXPECT_FALSE(undo.canRedo());
  undo.undo();
  EXPECT_EQ(doc.text, "b");
}

TEST_F(Undo, AStepRegisteredOutsideATurnCanBeUndoneAtOnce) {
  doc.set("b", "Edit");
  EXPECT_TRUE(undo.canUndo());
  EXPECT_EQ(undo.undoActionName(), "Edit");
  undo.undo();
  EXPECT_EQ(doc.text, "a");
}

TEST(UndoManagerLifetime, AManagerGoneBeforeItsTurnEndsIsForgotten) {
  FakeClock clock;
  ManualLoop loop(clock);
  loop.post([&] {
    auto undo = std::make_unique<UndoManager>(&loop);
    undo->registerUndo([] {});
  });
  EXPECT_EQ(loop.run(), 1u);
}

}  // namespace
}  // namespace tavik
