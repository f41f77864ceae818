#include "TavikCore/Settings/AppLanguage.h"

#include <algorithm>

#include "TavikCore/Settings/LocalizerICU.h"
#include "TavikFoundation/Text/AsciiText.h"

namespace tavik {

namespace {

bool isOneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

AppLanguage offered(std::string_view code) {
  return AppLanguage::named(code).value_or(AppLanguage::english());
}

// The offered language a preferred identifier decides for, if any.
std::optional<AppLanguage> decision(const std::string& identifier) {
  icu::Locale locale = icu_bridge::locale(identifier);
  std::string_view language = locale.getLanguage();
  if (language == "zh") {
    std::string_view script = locale.getScript();
    std::string_view region = locale.getCountry();
    bool traditional = script.empty() ? isOneOf(region, {"TW", "HK", "MO"}) : script == "Hant";
    return offered(traditional ? "zh-Hant" : "zh-Hans");
  }
  if (language == "pt") return offered("pt-BR");
  if (language == "tl") return offered("fil");
  return AppLanguage::named(language);
}

}  // namespace

const std::vector<AppLanguage>& AppLanguage::all() {
  static const std::vector<AppLanguage> languages = {
      {"en", "English", "English"},
      {"zh-Hans", "中文（简体）", "Chinese, Simplified"},
      {"zh-Hant", "中文（繁體）", "Chinese, Traditional"},
      {"hi", "हिन्दी", "Hindi"},
      {"es", "Español", "Spanish"},
      {"fr", "Français", "French"},
      {"ar", "العربية", "Arabic"},
      {"bn", "বাংলা", "Bengali"},
      {"pt-BR", "Português (Brasil)", "Portuguese, Brazil"},
      {"ru", "Русский", "Russian"},
      {"ur", "اردو", "Urdu"},
      {"id", "Bahasa Indonesia", "Indonesian"},
      {"de", "Deutsch", "German"},
      {"ja", "日本語", "Japanese"},
      {"mr", "मराठी", "Marathi"},
      {"te", "తెలుగు", "Telugu"},
      {"tr", "Türkçe", "Turkish"},
      {"ta", "தமிழ்", "Tamil"},
      {"vi", "Tiếng Việt", "Vietnamese"},
      {"ko", "한국어", "Korean"},
      {"it", "Italiano", "Italian"},
      {"fa", "فارسی", "Persian"},
      {"th", "ไทย", "Thai"},
      {"gu", "ગુજરાતી", "Gujarati"},
      {"pl", "Polski", "Polish"},
      {"uk", "Українська", "Ukrainian"},
      {"nl", "Nederlands", "Dutch"},
      {"ms", "Bahasa Melayu", "Malay"},
      {"sw", "Kiswahili", "Swahili"},
      {"fil", "Filipino", "Filipino"},
  };
  return languages;
}

const AppLanguage& AppLanguage::english() {
  return all().front();
}

std::optional<AppLanguage> AppLanguage::named(std::string_view code) {
  std::string wanted = asciiLower(code);
  for (const AppLanguage& language : all()) {
    if (asciiLower(language.code) == wanted) return language;
  }
  return std::nullopt;
}

AppLanguage AppLanguage::best(std::span<const std::string> preferred) {
  for (const std::string& identifier : preferred) {
    if (std::optional<AppLanguage> language = decision(identifier)) return *language;
  }
  return english();
}

bool AppLanguage::isRightToLeft() const {
  return isOneOf(code, {"ar", "ur", "fa"});
}

bool AppLanguage::spacesLetters() const {
  return !isOneOf(
      code, {"ar", "ur", "fa", "hi", "mr", "bn", "gu", "ta", "te", "th", "zh-Hans", "zh-Hant", "ja", "ko"});
}

std::string AppLanguage::locale() const {
  return icu_bridge::locale(code).getName();
}

}  // namespace tavik
