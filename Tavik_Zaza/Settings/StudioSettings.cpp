#include "Tavik_Zaza/Settings/StudioSettings.h"

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Community/NameRules.h"
#include "TavikFoundation/Text/TextFold.h"

namespace tavik {

std::string StudioSettings::trimmed(std::string_view text) {
  std::u32string scalars = TextFold::scalars(text);
  std::size_t begin = 0, end = scalars.size();
  while (begin < end && TextFold::isWhiteSpace(scalars[begin])) ++begin;
  while (end > begin && TextFold::isWhiteSpace(scalars[end - 1])) --end;
  return TextFold::utf8(std::u32string_view(scalars).substr(begin, end - begin));
}

std::optional<std::string> StudioSettings::authorNameProblem(std::string_view name) {
  const std::string text = trimmed(name);
  if (text.empty()) return std::nullopt;
  auto problem = NameRules::check(text);
  if (!problem) return std::nullopt;
  if (*problem == NameRules::Problem::reserved) return reservedAuthorName;
  if (*problem == NameRules::Problem::offensive && !MapText::isOffensive(text, true)) return std::nullopt;
  return NameRules::message(*problem);
}

std::string StudioSettings::authorName(const UserDefaults& defaults) {
  auto name = defaults.string(authorNameKey);
  if (!name || name->empty() || authorNameProblem(*name)) return defaultAuthorName;
  return *name;
}

void StudioSettings::saveAuthorName(UserDefaults& defaults, std::string_view name) {
  std::string text = trimmed(name);
  if (text.empty())
    defaults.remove(authorNameKey);
  else
    defaults.set(authorNameKey, JSONValue::string(std::move(text)));
}

}  // namespace tavik
