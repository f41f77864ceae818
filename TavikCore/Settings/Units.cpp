#include "TavikCore/Settings/Units.h"

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

std::string title(Units units) {
  return units == Units::metric ? tr("Kilometres", "Settings › Units: distances in kilometres. Short.")
                                : tr("Miles", "Settings › Units: distances in miles. Short.");
}

}  // namespace tavik
