#include "TavikCore/Settings/LocalizerEnvironment.h"

#include <cstdlib>

#include "TavikCore/Settings/LocalizerICU.h"

namespace tavik {

namespace {

// "de_AT.UTF-8@euro" → "de-AT"; none for C, POSIX and empty settings.
std::optional<std::string> languageTag(std::string_view setting) {
  setting = setting.substr(0, setting.find_first_of(".@"));
  if (setting.empty() || setting == "C" || setting == "POSIX") return std::nullopt;
  std::string tag(setting);
  for (char& c : tag) {
    if (c == '_') c = '-';
  }
  return tag;
}

}  // namespace

LocalizerEnvironment LocalizerEnvironment::process() {
  return LocalizerEnvironment([](std::string_view name) -> std::optional<std::string> {
    const char* value = std::getenv(std::string(name).c_str());
    return value ? std::optional<std::string>(value) : std::nullopt;
  });
}

std::optional<std::string> LocalizerEnvironment::variable(std::string_view name) const {
  std::optional<std::string> value = lookup_ ? lookup_(name) : std::nullopt;
  return value && !value->empty() ? value : std::nullopt;
}

std::vector<std::string> LocalizerEnvironment::preferredLanguages() const {
  std::vector<std::string> tags;
  if (std::optional<std::string> list = variable("LANGUAGE")) {
    std::string_view rest = *list;
    while (!rest.empty()) {
      std::size_t colon = rest.find(':');
      if (std::optional<std::string> tag = languageTag(rest.substr(0, colon))) tags.push_back(*tag);
      rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
  }
  if (std::optional<std::string> tag = localeSetting()) tags.push_back(*tag);
  return tags;
}

// The first set of the variables, in the order the C library gives them precedence.
std::optional<std::string> LocalizerEnvironment::localeSetting() const {
  for (std::string_view name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (std::optional<std::string> value = variable(name)) return languageTag(*value);
  }
  return std::nullopt;
}

std::string LocalizerEnvironment::currentLocale() const {
  std::optional<std::string> tag = localeSetting();
  return tag ? std::string(icu_bridge::locale(*tag).getName()) : std::string();
}

std::optional<std::string> LocalizerEnvironment::region() const {
  std::string current = currentLocale();
  if (current.empty()) return std::nullopt;
  std::string country = icu_bridge::locale(current).getCountry();
  return country.empty() ? std::nullopt : std::optional<std::string>(country);
}

}  // namespace tavik
