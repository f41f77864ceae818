#include "Tavik_Zaza/Wizards/BlankMapSheet.h"

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Container/MapWad.h"
#include "Tavik_Zaza/Library/Library.h"
#include "Tavik_Zaza/Wizards/WizardFlag.h"

namespace tavik {

std::string BlankMapSheet::trimmedName() const {
  const char* blanks = " \t\n\r\v\f";
  auto first = name.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

std::optional<std::string> BlankMapSheet::nameProblem() const {
  auto trimmed = trimmedName();
  if (trimmed.empty()) return std::nullopt;
  return MapText::problem(trimmed, MapText::Kind::title);
}

std::string BlankMapSheet::folderLine(const Library& library) const {
  if (auto problem = nameProblem()) return *problem;
  auto trimmed = trimmedName();
  auto folder = trimmed.empty() ? library.root() : library.newFolder(trimmed);
  return "Saved in " + Library::displayPath(folder.string());
}

std::string BlankMapSheet::footerText() {
  return "A " + BlankMap::lapText() + " loop with a climb and a sprint. Change anything in Plan and Look.";
}

std::optional<std::filesystem::path> BlankMapSheet::create(const Library& library,
                                                           const std::string& author) {
  if (!canCreate()) return std::nullopt;
  const auto trimmed = trimmedName();
  const auto folder = library.newFolder(trimmed);
  try {
    MapWad wad{BlankMap::make(trimmed, folder.filename().string(), author, country, look)};
    wad.writeFolder(folder);
  } catch (const std::exception& e) {
    failure = e.what();
    return std::nullopt;
  }
  return folder;
}

bool BlankMapSheet::applyLaunchFlags(const UserDefaults& defaults) {
  if (auto text = defaults.string("zaza-new-name")) name = *text;
  if (auto text = defaults.string("zaza-new-country"))
    if (auto row = BlankMap::Country::named(*text)) country = *row;
  if (auto text = defaults.string("zaza-new-look"))
    if (auto preset = LookPreset::named(*text)) look = *preset;
  return WizardFlag::on(defaults, "zaza-new-create");
}

}  // namespace tavik
