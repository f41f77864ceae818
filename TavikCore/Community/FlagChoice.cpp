#include "TavikCore/Community/FlagChoice.h"

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <algorithm>
#include <cctype>
#include <map>

#include "TavikCore/Settings/Localizer.h"
#include "TavikCore/Settings/StringsEncoding.h"

namespace tavik {
namespace {

std::string utf8(std::initializer_list<char32_t> scalars) {
  return utf::encodeUTF8(std::u32string_view(scalars.begin(), scalars.size()));
}

// A region's display name in a locale, or none when the locale names it by its code.
std::optional<std::string> regionName(const char* code, const icu::Locale& in) {
  icu::UnicodeString name;
  icu::Locale("", code).getDisplayCountry(in, name);
  std::string out;
  name.toUTF8String(out);
  if (out.empty() || out == code) return std::nullopt;
  return out;
}

std::vector<FlagChoice> regions() {
  std::vector<FlagChoice> out;
  const icu::Locale british("en_GB");
  for (const char* const* code = uloc_getISOCountries(); *code; ++code) {
    const std::string_view text(*code);
    if (text.size() != 2 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isalpha(c); }))
      continue;
    out.push_back(
        {std::string(text), FlagChoice::emojiFor(text), regionName(*code, british).value_or(*code)});
  }
  // Code-point order of UTF-8 text is byte order.
  std::stable_sort(out.begin(), out.end(),
                   [](const FlagChoice& a, const FlagChoice& b) { return a.name < b.name; });
  return out;
}

const std::map<std::string, FlagChoice, std::less<>>& byCode() {
  static const auto table = [] {
    std::map<std::string, FlagChoice, std::less<>> out;
    for (const FlagChoice& choice : FlagChoice::all()) out.emplace(choice.code, choice);  // first one kept
    return out;
  }();
  return table;
}

const std::string bicycle = utf8({0x1F6B2});

}  // namespace

const std::vector<FlagChoice>& FlagChoice::neutral() {
  static const std::vector<FlagChoice> list{
      {"", bicycle, "No flag"},
      {"CHEQUERED", utf8({0x1F3C1}), "Chequered"},
      {"RAINBOW", utf8({0x1F3F3, 0xFE0F, 0x200D, 0x1F308}), "Rainbow"},
      {"WHITE", utf8({0x1F3F3, 0xFE0F}), "White"},
  };
  return list;
}

const std::vector<FlagChoice>& FlagChoice::home() {
  static const std::vector<FlagChoice> list{
      {"GB-ENG", utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067, 0xE007F}), "England"},
      {"GB-SCT", utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0073, 0xE0063, 0xE0074, 0xE007F}), "Scotland"},
      {"GB-WLS", utf8({0x1F3F4, 0xE0067, 0xE0062, 0xE0077, 0xE006C, 0xE0073, 0xE007F}), "Wales"},
  };
  return list;
}

const std::vector<FlagChoice>& FlagChoice::all() {
  static const std::vector<FlagChoice> list = [] {
    std::vector<FlagChoice> out = neutral();
    out.insert(out.end(), home().begin(), home().end());
    const auto sorted = regions();
    out.insert(out.end(), sorted.begin(), sorted.end());
    return out;
  }();
  return list;
}

FlagChoice FlagChoice::find(std::string_view code) {
  if (auto found = byCode().find(code); found != byCode().end()) return found->second;
  return neutral().front();
}

std::string FlagChoice::emojiOf(std::string_view code) {
  if (auto found = byCode().find(code); found != byCode().end()) return found->second.emoji;
  if (code.size() == 2) return emojiFor(code);
  return bicycle;
}

std::string FlagChoice::emojiFor(std::string_view regionCode) {
  std::string out;
  for (char c : regionCode) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'Z') utf::appendUTF8(out, 0x1F1E6 + (upper - 'A'));
  }
  return out;
}

std::string FlagChoice::title() const {
  static const std::map<std::string, std::pair<const char*, const char*>, std::less<>> fixed{
      {"", {"No flag", "The flag list: riding under no flag."}},
      {"CHEQUERED", {"Chequered", "The flag list: the chequered racing flag."}},
      {"RAINBOW", {"Rainbow", "The flag list: the rainbow flag."}},
      {"WHITE", {"White", "The flag list: a plain white flag."}},
      {"GB-ENG", {"England", "The flag list: England's flag."}},
      {"GB-SCT", {"Scotland", "The flag list: Scotland's flag."}},
      {"GB-WLS", {"Wales", "The flag list: Wales's flag."}},
  };
  if (auto found = fixed.find(code); found != fixed.end())
    return tr(found->second.first, found->second.second);
  const icu::Locale current(Localizer::shared().locale().c_str());
  return regionName(code.c_str(), current).value_or(name);
}

}  // namespace tavik
