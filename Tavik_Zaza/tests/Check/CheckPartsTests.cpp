// The copy button's confirmation on the fake clock and the checkerboard's squares.
#include <gtest/gtest.h>

#include "TavikFoundation/Runtime/ManualLoop.h"
#include "Tavik_Zaza/Check/Checkerboard.h"
#include "Tavik_Zaza/Check/CopyButton.h"

namespace tavik {
namespace {

struct CopyButtonTest : ::testing::Test {
  FakeClock clock;
  ManualLoop loop{clock};
  std::vector<std::string> board;
  CopyButton button{loop, [this](const std::string& text) { board.push_back(text); }};
};

TEST_F(CopyButtonTest, APressCopiesExactlyTheTextAndConfirmsForOneAndAHalfSeconds) {
  EXPECT_EQ(button.title("Copy ID"), "Copy ID");
  EXPECT_EQ(button.symbol(), "doc.on.doc");
  button.press("A1B2 C3");
  EXPECT_EQ(board, std::vector<std::string>{"A1B2 C3"});
  EXPECT_EQ(button.title("Copy ID"), "Copied");
  EXPECT_EQ(button.symbol(), "checkmark");
  loop.advance(seconds(1.49));
  EXPECT_TRUE(*button.copied);
  loop.advance(seconds(0.01));
  EXPECT_FALSE(*button.copied);
  EXPECT_EQ(button.title("Copy ID"), "Copy ID");
}

TEST_F(CopyButtonTest, AnEmptyTextIsCopiedAsAnEmptyString) {
  button.press("");
  EXPECT_EQ(board, std::vector<std::string>{""});
  EXPECT_TRUE(*button.copied);
}

TEST_F(CopyButtonTest, ASecondPressDoesNotPutOffTheFirstPresssTimer) {
  button.press("a");
  loop.advance(seconds(1));
  button.press("b");
  loop.advance(seconds(0.5));
  EXPECT_FALSE(*button.copied);  // 1.5 s after the first press
  EXPECT_EQ(board, (std::vector<std::string>{"a", "b"}));
  loop.advance(seconds(1));  // the second timer finds nothing left to clear
  EXPECT_FALSE(*button.copied);
  EXPECT_EQ(loop.pendingTimers(), 0u);
}

TEST(CheckerboardTest, FillsEveryOtherSquareAndListsTheClippedOnesWhole) {
  using Square = Checkerboard::Square;
  EXPECT_EQ(Checkerboard{8}.squares(20, 20),
            (std::vector<Square>{{0, 0, 0, 0}, {0, 2, 16, 0}, {1, 1, 8, 8}, {2, 0, 0, 16}, {2, 2, 16, 16}}));
  EXPECT_EQ(Checkerboard{10}.squares(20, 10).size(), 3u);  // rows 0 and 1, columns 0 to 2
  EXPECT_TRUE(Checkerboard{0}.squares(20, 20).empty());
  EXPECT_TRUE(Checkerboard{-8}.squares(20, 20).empty());
  EXPECT_TRUE(Checkerboard{8}.squares(0, 20).empty());
}

}  // namespace
}  // namespace tavik
