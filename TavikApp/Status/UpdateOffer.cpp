#include "TavikApp/Status/UpdateOffer.h"

#include <algorithm>

#include "TavikApp/Web/AddressParts.h"
#include "TavikCore/Settings/Localizer.h"

namespace tavik {

bool UpdateOffer::belowMinimum() const {
  return minimum && current.isOlderThan(*minimum);
}

std::string UpdateOffer::downloadTitle(const std::string& testFlightHost,
                                       const std::vector<std::string>& appStoreHosts) const {
  if (device == StatusDevice::mac) return tr("Download for your computer", nullptr);
  auto parts = AddressParts::parse(download.text);
  const std::string host = parts ? parts->host : std::string();
  if (!host.empty() && host == testFlightHost)
    return tr("Open TestFlight", "Update available: the button that opens the test-build app (a name).");
  if (!host.empty() && std::find(appStoreHosts.begin(), appStoreHosts.end(), host) != appStoreHosts.end())
    return tr("Open the App Store", nullptr);
  return tr("Download", nullptr);
}

std::string UpdateOffer::versionLine() const {
  if (AppVersion::compare(latest.numbers, current.numbers) == std::strong_ordering::equal &&
      latest.buildText && current.buildText)
    return tr("Build %@ of Tavik %@ is out. You have build %@.",
              "Update available: %1$@ is the new build's number, %2$@ the version (0.9.2), %3$@ your build's "
              "number.",
              *latest.buildText, latest.text, *current.buildText);
  return tr("Tavik %@ is out. You have %@.", "Update available: %1$@ is the new version, %2$@ yours.",
            latest.text, current.text);
}

}  // namespace tavik
