#include "TavikCore/Check/MapText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "TavikCore/Text/Unicode.h"

namespace tavik {

namespace {

struct KindRules {
  std::size_t fewest;
  std::size_t most;
  std::string_view marks;  // the allowed punctuation, also quoted in the message
};

constexpr std::array<KindRules, 4> rules = {{
    {2, 40, "-'\u2019.&,()!"},
    {1, 48, "-'\u2019.&,()/"},
    {0, 600, ".,;:!?'\u2019\"\u201C\u201D()-\u2013\u2014/&%+\u00B0"},
    {0, 200, ".,;:!?'\u2019\"\u201C\u201D()-\u2013\u2014/&%+\u00B0\u00A9"},
}};

// The scalars of valid UTF-8 text, each with its own bytes.
std::vector<std::pair<UChar32, std::string_view>> scalars(std::string_view text) {
  std::vector<std::pair<UChar32, std::string_view>> out;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto n = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < n;) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    out.emplace_back(c, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
  }
  return out;
}

bool isLatinLetter(UChar32 c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool allowed(UChar32 c, std::string_view bytes, std::string_view marks) {
  if (isLatinLetter(c) || (c >= '0' && c <= '9') || c == ' ') return true;
  for (const auto& [mark, markBytes] : scalars(marks))
    if (mark == c && markBytes == bytes) return true;
  return false;
}

bool isSpace(UChar32 c) {
  return u_isUWhiteSpace(c);
}

// Whitespace runs made one space, none at either end.
bool tidy(std::string_view text) {
  bool lastSpace = true;
  for (const auto& [c, bytes] : scalars(text)) {
    if (isSpace(c) && (lastSpace || c != ' ')) return false;
    lastSpace = isSpace(c);
  }
  return !lastSpace || text.empty();
}

bool isLetter(UChar32 c) {
  return u_isalpha(c);
}
bool isLetterOrNumber(UChar32 c) {
  return u_isalpha(c) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

bool isTrimmed(UChar32 c) {
  static constexpr std::u32string_view marks = U".,;:!?)(\"'\u2019\u201D\u201C";
  return marks.find(static_cast<char32_t>(c)) != std::u32string_view::npos;
}

bool isLinkPiece(std::string_view piece) {
  auto chars = scalars(piece);
  while (!chars.empty() && isTrimmed(chars.front().first)) chars.erase(chars.begin());
  while (!chars.empty() && isTrimmed(chars.back().first)) chars.pop_back();
  std::string p;
  for (const auto& [c, bytes] : chars) p += bytes;
  if (p.find("://") != std::string::npos || p.starts_with("www.") || p.find('@') != std::string::npos)
    return true;
  const auto dot = std::find_if(chars.rbegin(), chars.rend(), [](const auto& s) { return s.first == '.'; });
  if (dot == chars.rend()) return false;
  const auto at = static_cast<std::size_t>(chars.rend() - dot - 1);
  const std::size_t after = chars.size() - at - 1;
  if (at == 0 || after < 2 || after > 6) return false;
  return isLetterOrNumber(chars[at - 1].first) &&
         std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(at) + 1, chars.end(),
                     [](const auto& s) { return isLetter(s.first); });
}

}  // namespace

bool MapText::isIdentifier(std::string_view text) {
  if (text.size() < 2 || text.size() > 40 || text.front() == '-') return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; });
}

bool MapText::hasLink(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  std::string_view rest = lower;
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    const std::string_view piece = rest.substr(0, space);
    if (!piece.empty() && isLinkPiece(piece)) return true;
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  return false;
}

std::optional<std::string> MapText::problem(std::string_view text, Kind kind) {
  const KindRules& r = rules[static_cast<std::size_t>(kind)];
  const std::size_t count = unicode::graphemeCount(text);
  if (count < r.fewest)
    return kind == Kind::label ? std::string("can't be empty")
                               : "at least " + std::to_string(r.fewest) + " characters";
  if (count > r.most)
    return std::to_string(r.most) + " characters at most (this is " + std::to_string(count) + ")";
  for (const auto& [c, bytes] : scalars(text))
    if (!allowed(c, bytes, r.marks))
      return "\u201C" + std::string(bytes) + "\u201D isn't allowed: Latin letters, digits, spaces and " +
             std::string(r.marks) + " only";
  if (!tidy(text)) return std::string("has extra spaces (at the ends, or two in a row)");
  if (hasLink(text)) return std::string("no links, addresses or handles");
  return std::nullopt;
}

}  // namespace tavik
