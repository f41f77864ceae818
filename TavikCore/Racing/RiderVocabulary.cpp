// Display titles of the age bands and genders.
#include <string>

#include "TavikCore/Racing/AgeBand.h"
#include "TavikCore/Racing/RiderGender.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

std::string title(AgeBand band) {
  if (band == AgeBand::under30) return tr("U30", "Age band of riders under 30. Very short.");
  std::string text;
  for (char c : rawValue(band)) text += c == '-' ? std::string("\u2013") : std::string(1, c);
  return text;
}

std::string title(RiderGender gender) {
  return gender == RiderGender::woman ? tr("Woman", "A profile's gender choice. Short.")
                                      : tr("Man", "A profile's gender choice. Short.");
}

}  // namespace tavik
