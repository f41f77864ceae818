#include "TavikCore/Check/WordScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavikCore/Community/MapText.h"
#include "TavikFoundation/Text/WordTable.h"

namespace tavik {
namespace {

// Spellings of a word that the filter may catch: as written, shouted,
// spaced, dotted, stretched, inside another word, and with look-alikes.
std::vector<std::string> spellings(std::string_view word) {
  std::string upper, spaced, dotted, stretched, alike;
  for (char c : word) {
    upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    spaced += std::string(spaced.empty() ? "" : " ") + c;
    dotted += std::string(dotted.empty() ? "" : ".") + c;
    stretched += std::string(2, c);
    alike += c == 'i' ? '1' : c == 's' ? '$' : c == 'a' ? '@' : c == 'o' ? '0' : c == 'e' ? '3' : c;
  }
  std::string w(word);
  return {w, upper, spaced, dotted, stretched, alike, "x" + w + "x", "the " + w + " road", "f @ " + w};
}

TEST(WordScreen, NeverClearsWhatTheFilterCatches) {
  std::vector<std::string> texts;
  for (auto list :
       {std::vector<std::string_view>(WordTable::blockedAnywhere.begin(), WordTable::blockedAnywhere.end()),
        std::vector<std::string_view>(WordTable::blockedWords.begin(), WordTable::blockedWords.end())})
    for (auto entry : list)
      for (auto& text : spellings(entry)) texts.push_back(text);
  int caught = 0;
  for (const auto& text : texts) {
    for (bool whole : {false, true})
      if (MapText::isOffensive(text, whole)) {
        ++caught;
        EXPECT_TRUE(WordScreen::shared().mayBeOffensive(text)) << text;
      }
  }
  EXPECT_GT(caught, 500);
}

TEST(WordScreen, ClearsOrdinaryNamesAndLeavesOtherScriptsToTheFilter) {
  for (const char* text : {"High Street", "Mill Lane", "Hall 12", "Old Bridge", "Riverside Park", ""})
    EXPECT_FALSE(WordScreen::shared().mayBeOffensive(text)) << text;
  for (const char* text : {"Straße", "Fück"}) EXPECT_TRUE(WordScreen::shared().mayBeOffensive(text)) << text;
}

}  // namespace
}  // namespace tavik
