#include "TavikApp/Status/StatusText.h"

#include <unicode/uchar.h>

#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik {

namespace {

bool isBlank(char32_t c) {
  return c == U'\t' || u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

bool isLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

template <class Drop>
std::string trimmed(std::string_view text, Drop drop) {
  std::u32string s = TextFold::scalars(text);
  std::size_t a = 0, b = s.size();
  while (a < b && drop(s[a])) ++a;
  while (b > a && drop(s[b - 1])) --b;
  if (a == 0 && b == s.size()) return std::string(text);
  return TextFold::utf8(std::u32string_view(s).substr(a, b - a));
}

}  // namespace

std::string StatusText::trimBlanks(std::string_view text) {
  return trimmed(text, isBlank);
}

std::string StatusText::trimAll(std::string_view text) {
  return trimmed(text, [](char32_t c) { return isBlank(c) || isLineBreak(c); });
}

std::size_t StatusText::characters(std::string_view text) {
  return unicode::graphemeCount(text);
}

}  // namespace tavik
