#include "Tavik_Zaza/Settings/StudioSettings.h"

#include "TavikCore/Community/MapText.h"

namespace tavik {

std::optional<std::string> StudioSettings::authorNameProblem(const std::string& name) {
  return MapText::problem(name, MapText::Kind::label);
}

std::string StudioSettings::authorName(const UserDefaults& defaults) {
  auto name = defaults.string(authorNameKey);
  if (!name || name->empty() || authorNameProblem(*name)) return defaultAuthorName;
  return *name;
}

}  // namespace tavik
