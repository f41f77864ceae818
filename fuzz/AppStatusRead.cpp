// fuzz-links: TavikApp
// The remote status file reader over any bytes: it either refuses the file
// with its read error or gives a record, and the decisions on that record
// answer without fault.
#include <cstdint>
#include <cstdlib>

#include "TavikApp/Status/AppStatus.h"
#include "TavikApp/Status/UpdateOffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  static const AppStatus::Hosts hosts{"maker.test", {"store.test"}, "beta.test"};
  try {
    const AppStatus status = AppStatus::decode(ByteView(data, size), hosts);
    const auto current = AppVersion::make("1.2", "7");
    for (bool fresh : {true, false}) (void)status.update(StatusDevice::mac, current, fresh, "1.3");
    (void)status.networkGate(StatusDevice::mac, current);
    (void)status.welcomeToShow({});
    (void)status.helper("strava");
    if (!(status == status)) std::abort();
  } catch (const AppStatus::ReadError& e) {
    if (e.description().empty()) std::abort();
  }
  return 0;
}
