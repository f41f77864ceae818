#include "TavikCore/Community/MapText.h"

#include <algorithm>
#include <regex>
#include <vector>

#include "TavikCore/Community/NameRules.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"
#include "TavikFoundation/Text/WordTable.h"

namespace tavik {

namespace {

struct KindRules {
  std::size_t fewest;
  std::size_t most;
  std::string_view marks;
  bool whole;
};

const KindRules& rulesOf(MapText::Kind kind) {
  static const KindRules rules[] = {
      {2, 40, "-'\u2019.&,()!", true},
      {1, 48, "-'\u2019.&,()/", true},
      {0, 600, ".,;:!?'\u2019\"\u201C\u201D()-\u2013\u2014/&%+\u00B0", false},
      {0, 200, ".,;:!?'\u2019\"\u201C\u201D()-\u2013\u2014/&%+\u00B0\u00A9", false}};
  return rules[static_cast<int>(kind)];
}

std::optional<char32_t> firstRefused(std::string_view text, std::string_view marks) {
  const std::u32string allowed = TextFold::scalars(marks);
  for (char32_t c : TextFold::scalars(text)) {
    const bool passes = TextFold::isLatinLetter(c) || (c >= U'0' && c <= U'9') || c == U' ' ||
                        allowed.find(c) != std::u32string::npos;
    if (!passes) return c;
  }
  return std::nullopt;
}

// Split at white space, joined with single spaces.
std::u32string tidied(std::u32string_view text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && TextFold::isWhiteSpace(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !TextFold::isWhiteSpace(text[end])) ++end;
    if (end > i) {
      if (!out.empty()) out.push_back(U' ');
      out.append(text.substr(i, end - i));
    }
    i = end;
  }
  return out;
}

std::vector<std::u32string> splitWords(const std::u32string& text) {
  std::vector<std::u32string> out;
  std::u32string word;
  for (char32_t c : text) {
    if (TextFold::isLetterOrNumber(c)) {
      word.push_back(c);
    } else if (!word.empty()) {
      out.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) out.push_back(std::move(word));
  return out;
}

bool isLinkPiece(std::u32string piece) {
  constexpr std::u32string_view trimmed = U".,;:!?)(\"'\u2019\u201D\u201C";
  const auto first = piece.find_first_not_of(trimmed);
  if (first == std::u32string::npos) return false;
  piece = piece.substr(first, piece.find_last_not_of(trimmed) - first + 1);
  if (piece.find(U"://") != std::u32string::npos || piece.starts_with(U"www.") ||
      piece.find(U'@') != std::u32string::npos)
    return true;
  const auto dot = piece.rfind(U'.');
  if (dot == std::u32string::npos || dot == 0) return false;
  const auto tail = std::u32string_view(piece).substr(dot + 1);
  return tail.size() >= 2 && tail.size() <= 6 && std::all_of(tail.begin(), tail.end(), TextFold::isLetter) &&
         TextFold::isLetterOrNumber(piece[dot - 1]);
}

bool wordTest(std::string_view text) {
  return MapText::nameRulesSound() ? NameRules::isOffensive(text) : MapText::Fallback::isOffensive(text);
}

}  // namespace

std::string_view MapText::marks(Kind kind) {
  return rulesOf(kind).marks;
}

std::optional<std::string> MapText::problem(std::string_view text, Kind kind) {
  const KindRules& rules = rulesOf(kind);
  const std::size_t count = unicode::graphemeCount(text);
  if (count < rules.fewest)
    return kind == Kind::label ? std::string("can't be empty")
                               : "at least " + std::to_string(rules.fewest) + " characters";
  if (count > rules.most)
    return std::to_string(rules.most) + " characters at most (this is " + std::to_string(count) + ")";
  if (auto refused = firstRefused(text, rules.marks))
    return "\u201C" + TextFold::utf8(*refused) + "\u201D isn't allowed: Latin letters, digits, spaces and " +
           std::string(rules.marks) + " only";
  const std::u32string scalars = TextFold::scalars(text);
  if (tidied(scalars) != scalars) return std::string("has extra spaces (at the ends, or two in a row)");
  if (hasLink(text)) return std::string("no links, addresses or handles");
  if (isOffensive(text, rules.whole)) return std::string("has a word Tavik doesn't allow");
  return std::nullopt;
}

bool MapText::hasLink(std::string_view text) {
  // Every sign of a link ("://", "www.", "@", a dot before an ending) needs
  // one of these three bytes, which no other character's UTF-8 holds and no
  // case mapping makes; most texts have none and need no closer look.
  if (text.find_first_of(".@:") == std::string_view::npos) return false;
  std::u32string lower = TextFold::scalars(text);
  for (char32_t& c : lower) c = TextFold::lower(c);
  std::size_t i = 0;
  while (i < lower.size()) {
    const std::size_t end = std::min(lower.find(U' ', i), lower.size());
    if (end > i && isLinkPiece(lower.substr(i, end - i))) return true;
    i = end + 1;
  }
  return false;
}

bool MapText::isOffensive(std::string_view text, bool whole) {
  if (whole && wordTest(text)) return true;
  const auto words = splitWords(TextFold::scalars(text));
  std::u32string run;
  const auto runIsOffensive = [&] {
    const bool flagged = run.size() >= 2 && wordTest(TextFold::utf8(run));
    run.clear();
    return flagged;
  };
  for (const auto& word : words) {
    if (wordTest(TextFold::utf8(word))) return true;
    if (word.size() == 1)
      run += word;
    else if (runIsOffensive())
      return true;
  }
  return runIsOffensive();
}

bool MapText::isAbusive(std::string_view text) {
  return hasLink(text) || isOffensive(text, unicode::graphemeCount(text) <= 48);
}

bool MapText::Fallback::isOffensive(std::string_view text) {
  if (WordTable::holdsFragment(WordTable::skeleton(text))) return true;
  const auto words = splitWords(TextFold::fold(text, false));
  const auto shortEntries = WordTable::shortAnywhereEntries();
  for (const auto& word : words) {
    const std::string written = TextFold::utf8(word);
    if (std::find(shortEntries.begin(), shortEntries.end(), written) != shortEntries.end()) return true;
    if (WordTable::isBlockedWord(WordTable::skeleton(written), false)) return true;
  }
  return false;
}

bool MapText::nameRulesSound() {
  static const bool sound = [] {
    const auto shortEntries = WordTable::shortAnywhereEntries();
    return !NameRules::isOffensive("York Road") && shortEntries.size() == 1 &&
           NameRules::isOffensive(shortEntries.front());
  }();
  return sound;
}

bool MapText::isIdentifier(std::string_view text) {
  if (text.size() < 2 || text.size() > 40 || text.front() == '-') return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool MapText::isNodeID(std::string_view text) {
  if (text.empty() || text.size() > 40) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

bool MapText::isDate(std::string_view text) {
  static const std::regex pattern(
      R"(^\d{4}-\d{2}-\d{2}(T\d{2}:\d{2}(:\d{2}(\.\d{1,9})?)?(Z|[+-]\d{2}:\d{2}))?$)",
      std::regex::ECMAScript | std::regex::optimize);
  return std::regex_match(text.begin(), text.end(), pattern);
}

}  // namespace tavik
