#include "TavikCore/Check/WordScreen.h"

#include <deque>
#include <string>

#include "TavikFoundation/Text/WordTable.h"

namespace tavik {

namespace {

// The word table's skeleton of one ASCII character: lower case, with the
// look-alike digits and signs read as letters; nothing for the rest.
char skeletonLetter(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (c >= 'a' && c <= 'z') return c;
  switch (c) {
    case '0':
      return 'o';
    case '1':
    case '!':
    case '|':
      return 'i';
    case '3':
      return 'e';
    case '4':
    case '@':
      return 'a';
    case '5':
    case '$':
      return 's';
    case '7':
      return 't';
    case '8':
      return 'b';
    default:
      return '\0';
  }
}

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

const WordScreen& WordScreen::shared() {
  static const WordScreen screen;
  return screen;
}

// Every entry of both lists, as the collapsed skeleton the filter compares:
// a fragment's match, a whole word's and a short entry's each contain it.
WordScreen::WordScreen() : nodes_(1) {
  for (auto entry : WordTable::blockedAnywhere) add(WordTable::collapsed(WordTable::skeleton(entry)));
  for (auto entry : WordTable::blockedWords) add(WordTable::collapsed(WordTable::skeleton(entry)));
  link();
}

void WordScreen::add(std::string_view pattern) {
  std::uint32_t at = 0;
  for (char c : pattern) {
    auto& next = nodes_[at].next[static_cast<std::size_t>(c - 'a')];
    if (next == 0) {
      next = static_cast<std::int32_t>(nodes_.size());
      nodes_.emplace_back();
    }
    at = static_cast<std::uint32_t>(nodes_[at].next[static_cast<std::size_t>(c - 'a')]);
  }
  nodes_[at].ends = true;
}

// Breadth first: each node's failure link and its full transition table.
void WordScreen::link() {
  std::deque<std::uint32_t> queue;
  for (auto& next : nodes_[0].next)
    if (next != 0) queue.push_back(static_cast<std::uint32_t>(next));
  while (!queue.empty()) {
    std::uint32_t at = queue.front();
    queue.pop_front();
    const Node& fail = nodes_[nodes_[at].fail];
    nodes_[at].ends = nodes_[at].ends || fail.ends;
    for (std::size_t c = 0; c < 26; ++c) {
      std::int32_t& next = nodes_[at].next[c];
      std::int32_t viaFail = nodes_[nodes_[at].fail].next[c];
      if (next == 0) {
        next = viaFail;
      } else {
        nodes_[static_cast<std::size_t>(next)].fail = static_cast<std::uint32_t>(viaFail);
        queue.push_back(static_cast<std::uint32_t>(next));
      }
    }
  }
}

bool WordScreen::step(std::uint32_t& state, char letter) const {
  state = static_cast<std::uint32_t>(nodes_[state].next[static_cast<std::size_t>(letter - 'a')]);
  return nodes_[state].ends;
}

bool WordScreen::scan(std::string_view text, bool lettersAndDigitsOnly) const {
  std::uint32_t state = 0;
  char last = '\0';
  for (char c : text) {
    if (lettersAndDigitsOnly && !isLetterOrDigit(c)) continue;
    char letter = skeletonLetter(c);
    if (letter == '\0' || letter == last) continue;  // collapsed: one letter per run
    last = letter;
    if (step(state, letter)) return true;
  }
  return false;
}

// Every piece the filter judges (the whole text, each word, each run of
// one-letter words) has a skeleton that lies within one of the two scans,
// so a pattern in neither means no match anywhere.
bool WordScreen::mayBeOffensive(std::string_view text) const {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return true;  // folding beyond ASCII is left to the filter
  return scan(text, false) || scan(text, true);
}

}  // namespace tavik
