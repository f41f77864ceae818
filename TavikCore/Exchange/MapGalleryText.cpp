#include "TavikCore/Exchange/MapGalleryText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <mutex>

#include <unicode/coll.h>
#include <unicode/locid.h>

#include "TavikFoundation/Text/TextFold.h"
#include "TavikFoundation/Text/Unicode.h"

namespace tavik::galleryText {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool isHex64(std::string_view text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c));
         });
}

std::string firstCharacters(const std::string& text, std::size_t most) {
  if (text.size() <= most) return text;  // a character is at least one byte
  std::string out;
  std::size_t taken = 0;
  for (const auto& character : unicode::graphemes(text)) {
    if (taken++ == most) break;
    out += character;
  }
  return out;
}

std::string normalised(std::string_view text) {
  std::u32string words;
  bool inWord = false;
  for (char32_t c : TextFold::fold(text, false)) {
    if (TextFold::isLetterOrNumber(c)) {
      if (!inWord && !words.empty()) words.push_back(U' ');
      words.push_back(TextFold::lower(c));
      inWord = true;
    } else {
      inWord = false;
    }
  }
  return TextFold::utf8(words);
}

bool nameLess(std::string_view a, std::string_view b) {
  static std::mutex mutex;
  static std::unique_ptr<icu::Collator> collator;
  std::lock_guard lock(mutex);
  if (!collator) {
    UErrorCode status = U_ZERO_ERROR;
    // The POSIX locale's order sets capitals apart from small letters; names
    // then follow the root order, which ignores case as the rider expects.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getName()).find("POSIX") != std::string_view::npos)
      locale = icu::Locale::getRoot();
    collator.reset(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
      collator.reset();
      return a < b;
    }
    collator->setStrength(icu::Collator::SECONDARY);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  }
  UErrorCode status = U_ZERO_ERROR;
  return collator->compareUTF8(icu::StringPiece(a.data(), a.size()), icu::StringPiece(b.data(), b.size()),
                               status) == UCOL_LESS;
}

double whole(double x) {
  return std::round(x);
}

}  // namespace tavik::galleryText
