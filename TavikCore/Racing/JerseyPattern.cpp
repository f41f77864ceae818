#include "TavikCore/Racing/JerseyPattern.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

namespace {

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The first `count` user-perceived characters of UTF-8 text.
std::string prefixCharacters(const std::string& text, int32_t count) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  int32_t end = u.length();
  if (U_SUCCESS(status)) {
    it->setText(u);
    int32_t boundary = it->first();
    for (int32_t i = 0; i < count && boundary != icu::BreakIterator::DONE; ++i) boundary = it->next();
    if (boundary != icu::BreakIterator::DONE) end = boundary;
  } else if (end > count) {
    end = count;
  }
  std::string out;
  u.tempSubString(0, end).toUTF8String(out);
  return out;
}

}  // namespace

const JerseyPattern& JerseyPattern::solid() {
  static const JerseyPattern p{"solid"};
  return p;
}
const JerseyPattern& JerseyPattern::stripes() {
  static const JerseyPattern p{"stripes"};
  return p;
}
const JerseyPattern& JerseyPattern::chevrons() {
  static const JerseyPattern p{"chevrons"};
  return p;
}
const JerseyPattern& JerseyPattern::checker() {
  static const JerseyPattern p{"checker"};
  return p;
}
const JerseyPattern& JerseyPattern::flames() {
  static const JerseyPattern p{"flames"};
  return p;
}
const JerseyPattern& JerseyPattern::lightning() {
  static const JerseyPattern p{"lightning"};
  return p;
}
const JerseyPattern& JerseyPattern::neon() {
  static const JerseyPattern p{"neon"};
  return p;
}
const JerseyPattern& JerseyPattern::polka() {
  static const JerseyPattern p{"polka"};
  return p;
}
const JerseyPattern& JerseyPattern::green() {
  static const JerseyPattern p{"green"};
  return p;
}
const JerseyPattern& JerseyPattern::rainbow() {
  static const JerseyPattern p{"rainbow"};
  return p;
}

bool JerseyPattern::isID(std::string_view text) {
  if (text.empty() || text.size() > 40) return false;
  if (text.front() == '-' || text.back() == '-') return false;
  char previous = 0;
  for (char c : text) {
    if (c == '-' && previous == '-') return false;
    if (c != '-' && !isWordChar(c)) return false;
    previous = c;
  }
  return true;
}

std::optional<JerseyPattern> JerseyPattern::make(std::string_view text) {
  if (!isID(text)) return std::nullopt;
  return JerseyPattern(std::string(text));
}

const std::vector<JerseyPattern>& JerseyPattern::classic() {
  static const std::vector<JerseyPattern> list{solid(),   stripes(), chevrons(),
                                               checker(), flames(),  lightning()};
  return list;
}

const std::vector<JerseyPattern>& JerseyPattern::known090() {
  static const std::vector<JerseyPattern> list{solid(),     stripes(), chevrons(), checker(), flames(),
                                               lightning(), rainbow(), polka(),    green()};
  return list;
}

JerseyPattern JerseyPattern::fromJSON(const JSONValue& json, const std::string& path) {
  std::string text = JSONValue::string(json, path);
  if (auto pattern = make(text)) return *pattern;
  throw MapDecodeError(path, "\u201C" + prefixCharacters(text, 48) + "\u201D isn't a jersey's id");
}

}  // namespace tavik
