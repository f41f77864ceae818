#include "TavikCore/Workouts/TextTrim.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

#include "TavikFoundation/Text/Unicode.h"

namespace tavik::textTrim {

bool isSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

char32_t next(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char b = byte(at);
  int more = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (more < 0 || at + more >= text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t c = more == 0 ? b : b & (0x3F >> more);
  for (int k = 1; k <= more; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) {
      ++at;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(at + k) & 0x3F);
  }
  at += more + 1;
  return c;
}

namespace {

template <class Trimmed>
std::string_view trim(std::string_view text, Trimmed trimmed) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t at = begin;
    if (!trimmed(next(text, at))) break;
    begin = at;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t at = start;
    char32_t c = next(text, at);
    if (at != end || !trimmed(c)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

}  // namespace

std::string_view spaces(std::string_view text) {
  return trim(text, isSpace);
}

std::string_view white(std::string_view text) {
  return trim(text, [](char32_t c) { return isSpace(c) || isLineBreak(c); });
}

std::string prefix(std::string_view text, std::size_t count) {
  if (unicode::graphemeCount(text) <= count) return std::string(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  icu::UnicodeString source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  if (U_FAILURE(status)) return std::string(text.substr(0, count));
  it->setText(source);
  std::int32_t end = 0;
  for (std::size_t n = 0; n < count; ++n) {
    std::int32_t p = it->next();
    if (p == icu::BreakIterator::DONE) break;
    end = p;
  }
  std::string out;
  source.tempSubString(0, end).toUTF8String(out);
  return out;
}

std::string lowerCased(std::string_view text) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

}  // namespace tavik::textTrim
