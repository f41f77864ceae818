#pragma once
// A quick first look for the word filter over many texts: one pass of an
// Aho-Corasick automaton over a text's letter skeletons finds whether any
// filter entry could match. A text it clears is certainly not on the filter;
// one it flags (and every text beyond ASCII) goes to MapText::isOffensive.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavik {

class WordScreen {
 public:
  // Built once from the word table, on first use.
  static const WordScreen& shared();

  // False only when no filter entry can match the text.
  bool mayBeOffensive(std::string_view text) const;

 private:
  WordScreen();
  void add(std::string_view pattern);
  void link();
  // Feeds one letter to the automaton; true when a pattern ends there.
  bool step(std::uint32_t& state, char letter) const;
  // The collapsed skeleton of the text, all characters or letters and digits only.
  bool scan(std::string_view text, bool lettersAndDigitsOnly) const;

  struct Node {
    std::array<std::int32_t, 26> next{};
    std::uint32_t fail = 0;
    bool ends = false;
  };
  std::vector<Node> nodes_;
};

}  // namespace tavik
