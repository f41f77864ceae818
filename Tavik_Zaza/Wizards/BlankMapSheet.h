#pragma once
// The state of the new-blank-map sheet: the name as typed, the country and
// the look chosen, the last failure, and Create, which makes the map from
// the template, writes it into a new folder of the library and hands the
// folder back. The sheet's launch flags fill it in.
#include <filesystem>
#include <optional>
#include <string>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "Tavik_Zaza/Look/LookPreset.h"
#include "Tavik_Zaza/Wizards/BlankMap.h"

namespace tavik {

class Library;

struct BlankMapSheet {
  std::string name;
  BlankMap::Country country = BlankMap::Country::all().front();
  LookPreset look = LookPreset::all().front();
  std::optional<std::string> failure;

  // The name trimmed of spaces and line breaks at both ends.
  std::string trimmedName() const;
  // The title rules' message for the trimmed name; none for an empty name.
  std::optional<std::string> nameProblem() const;
  bool canCreate() const { return !trimmedName().empty() && !nameProblem(); }
  // The line under the name field: the problem, or where the map would be saved.
  std::string folderLine(const Library& library) const;
  // "A 5.0 km loop with a climb and a sprint. Change anything in Plan and Look."
  static std::string footerText();

  // Makes and writes the map; the new folder, or none when the name stops
  // it or the make or the write failed (then `failure` says why).
  std::optional<std::filesystem::path> create(const Library& library, const std::string& author);
  // "zaza-new-name", "zaza-new-country", "zaza-new-look"; true when
  // "zaza-new-create" asks for the map to be made now.
  bool applyLaunchFlags(const UserDefaults& defaults);
};

}  // namespace tavik
