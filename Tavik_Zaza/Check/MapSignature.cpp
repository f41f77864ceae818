#include "Tavik_Zaza/Check/MapSignature.h"

#include "TavikCore/Container/MapWad.h"
#include "TavikNet/Identity/Identity.h"

namespace tavik {

MapSignature MapSignature::of(const MapReport* report, const FileSet& files, bool builtIn,
                              const std::optional<Bytes>& yourKey) {
  const bool hasSignatures = files.contains(MapWad::signaturesEntry);
  if (builtIn) return make(Case::builtIn);
  if (!report || (!report->checkedByTavik && !report->signedBy))
    return make(hasSignatures ? Case::changed : Case::unsigned_);
  if (report->checkedByTavik) return make(Case::checked);
  if (yourKey && *yourKey == *report->signedBy) return make(Case::yours);
  return someoneElse(report->file ? report->file->author.name : "its author",
                     Identity::shortID(*report->signedBy));
}

std::string MapSignature::title() const {
  switch (signature) {
    case Case::builtIn:
      return "One of Tavik's own maps";
    case Case::checked:
      return "Checked by Tavik";
    case Case::yours:
      return "Signed by you";
    case Case::changed:
      return "Changed since it was signed";
    case Case::unsigned_:
      return "Unsigned";
    case Case::someoneElse:
      return "Signed by " + author;
  }
  return {};
}

std::string MapSignature::detail() const {
  switch (signature) {
    case Case::builtIn:
      return "It comes with Tavik, so every rider has it already.";
    case Case::checked:
      return "Tavik's maintainers have ridden it and signed it. Riders add it without a warning.";
    case Case::yours:
      return "Riders see it as yours, signed with your key. Sign it again after every change.";
    case Case::changed:
      return "Its signature was over an earlier version. Sign it again so riders see who made it.";
    case Case::unsigned_:
      return "Riders can still add it and race on it, after a warning. Sign it so they see it's yours.";
    case Case::someoneElse:
      return "Signed with key " + key + ", which isn't yours. Signing it with your key makes you its author.";
  }
  return {};
}

}  // namespace tavik
