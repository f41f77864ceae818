#include "Tavik_Zaza/Maker/LabelText.h"

#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik::labeltext {

std::string trimmed(std::string_view text) {
  std::u32string s = TextFold::scalars(text);
  std::size_t a = 0, b = s.size();
  while (a < b && TextFold::isWhiteSpace(s[a])) ++a;
  while (b > a && TextFold::isWhiteSpace(s[b - 1])) --b;
  return TextFold::utf8(std::u32string_view(s).substr(a, b - a));
}

std::string singleSpaced(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    if (end > i) {
      if (!out.empty()) out += ' ';
      out.append(text.substr(i, end - i));
    }
    i = end;
  }
  return out;
}

bool hasNonLatin(std::string_view text) {
  for (char32_t c : TextFold::scalars(text))
    if (c > 0x24F) return true;
  return false;
}

std::size_t length(std::string_view text) {
  return unicode::graphemeCount(text);
}

bool isLabelScalar(char32_t c) {
  if (TextFold::isLatinLetter(c) || (c >= U'0' && c <= U'9')) return true;
  for (char32_t mark : std::u32string_view(U"-'\u2019.&,()/"))
    if (c == mark) return true;
  return false;
}

}  // namespace tavik::labeltext
