#include "Tavik_Zaza/Maker/OSMNames.h"

#include "TavikCore/Community/MapText.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Transliteration.h"
#include "TavikFoundation/Text/Unicode.h"
#include "Tavik_Zaza/Maker/LabelText.h"

namespace tavik {

namespace {

// One character as a label keeps it: kept, a hyphen, or dropped (empty).
std::string labelCharacter(const std::string& character) {
  std::u32string s = TextFold::scalars(character);
  if (s == U" ") return " ";
  if (s == U"\u2013" || s == U"\u2014" || s == U"_") return "-";
  for (char32_t c : s)
    if (!labeltext::isLabelScalar(c)) return {};
  return character;
}

}  // namespace

std::optional<std::string> OSMNames::label(std::optional<std::string_view> name, std::size_t max) {
  if (!name) return std::nullopt;
  std::string text = labeltext::trimmed(*name);
  if (text.empty()) return std::nullopt;
  if (labeltext::hasNonLatin(text)) {
    text = unicode::toLatin(text).value_or(text);
    text = unicode::withoutMarks(text).value_or(text);
  }
  std::string rebuilt;
  for (const auto& character : unicode::graphemes(text)) rebuilt += labelCharacter(character);
  text = labeltext::singleSpaced(rebuilt);
  auto characters = unicode::graphemes(text);
  if (characters.size() > max) {
    characters.resize(max);
    std::string cut;
    for (const auto& c : characters) cut += c;
    text = labeltext::trimmed(cut);
  }
  if (text.empty() || MapText::problem(text, MapText::Kind::label)) return std::nullopt;
  return text;
}

}  // namespace tavik
