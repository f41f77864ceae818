#include "TavikCore/Community/NameRules.h"

#include <algorithm>
#include <array>

#include "TavikCore/Settings/Localizer.h"
#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"
#include "TavikFoundation/Text/WordTable.h"

namespace tavik {

namespace {

constexpr std::array<std::string_view, 10> linkMarkers = {"http", "www", ".com", ".net", ".org",
                                                          ".io",  ".gg", ".tv",  ".co",  "@"};
constexpr std::array<std::string_view, 9> reservedWords = {
    "tavik", "admin", "administrator", "moderator", "mod", "support", "official", "system", "staff"};
constexpr std::string_view officialMarker = "official";

bool allowedScalar(char32_t c) {
  return TextFold::isLatinLetter(c) || (c >= U'0' && c <= U'9') || c == U' ' || c == U'-' || c == U'\'' ||
         c == U'.' || c == U'\u2019';
}

std::string lowered(std::string_view text) {
  std::u32string out = TextFold::scalars(text);
  for (char32_t& c : out) c = TextFold::lower(c);
  return TextFold::utf8(out);
}

bool isReserved(std::string_view name) {
  const std::string n = NameRules::normalise(name);
  const std::string official = NameRules::normalise(officialMarker);
  const bool endsOfficial = n.size() >= official.size() && n.ends_with(official);
  return endsOfficial || std::any_of(reservedWords.begin(), reservedWords.end(), [&](std::string_view word) {
           const std::string w = NameRules::normalise(word);
           return n == w || n.starts_with(w + official);
         });
}

}  // namespace

std::string NameRules::tidy(std::string_view name) {
  std::u32string out;
  std::u32string word;
  const auto flush = [&] {
    if (word.empty()) return;
    if (!out.empty()) out.push_back(U' ');
    out += word;
    word.clear();
  };
  for (char32_t c : TextFold::scalars(name)) {
    if (TextFold::isWhiteSpace(c))
      flush();
    else
      word.push_back(c);
  }
  flush();
  return TextFold::utf8(out);
}

std::optional<NameRules::Problem> NameRules::check(std::string_view name) {
  const std::string t = tidy(name);
  const std::size_t count = unicode::graphemeCount(t);
  if (count < static_cast<std::size_t>(minLength)) return Problem::tooShort;
  if (count > static_cast<std::size_t>(maxLength)) return Problem::tooLong;
  const std::u32string scalars = TextFold::scalars(t);
  if (!std::all_of(scalars.begin(), scalars.end(), allowedScalar)) return Problem::characters;
  const std::string lower = lowered(t);
  if (std::any_of(linkMarkers.begin(), linkMarkers.end(),
                  [&](std::string_view marker) { return lower.find(marker) != std::string::npos; }))
    return Problem::looksLikeLink;
  if (std::count_if(scalars.begin(), scalars.end(), TextFold::isNumeric) > 4) return Problem::tooManyDigits;
  if (isReserved(t)) return Problem::reserved;
  if (isOffensive(t)) return Problem::offensive;
  return std::nullopt;
}

std::string NameRules::normalise(std::string_view text) {
  return WordTable::collapsed(WordTable::skeleton(text));
}

std::vector<std::string> NameRules::tokens(std::string_view text) {
  std::vector<std::string> out;
  std::u32string piece;
  const auto flush = [&] {
    if (!piece.empty()) out.push_back(WordTable::skeleton(TextFold::utf8(piece)));
    piece.clear();
  };
  for (char32_t c : TextFold::fold(text, false)) {
    if (TextFold::isLetterOrNumber(c))
      piece.push_back(c);
    else
      flush();
  }
  flush();
  return out;
}

bool NameRules::isOffensive(std::string_view text) {
  if (WordTable::holdsFragment(WordTable::skeleton(text))) return true;
  const auto words = tokens(text);
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& word) { return WordTable::isBlockedWord(word, true); });
}

std::string NameRules::message(Problem problem) {
  switch (problem) {
    case Problem::tooShort:
      return tr("At least %lld characters.",
                "Your rider name is too short: %lld is the fewest characters allowed.",
                static_cast<long long>(minLength));
    case Problem::tooLong:
      return tr("%lld characters at most.",
                "Your rider name is too long: %lld is the most characters allowed.",
                static_cast<long long>(maxLength));
    case Problem::characters:
      return tr("Letters, numbers, spaces, hyphens, apostrophes and full stops only.",
                "Your rider name has characters that aren't allowed.");
    case Problem::looksLikeLink:
      return tr("No links or handles.", "Your rider name looks like a web link or a social media handle.");
    case Problem::tooManyDigits:
      return tr("No more than four digits.", "Your rider name has too many digits.");
    case Problem::reserved:
      return tr("That name is reserved.", "Your rider name is kept for Tavik's own riders.");
    case Problem::offensive:
      return tr("Please choose a different name.", "Your rider name isn't allowed (it's rude). Polite.");
  }
  return {};
}

}  // namespace tavik
