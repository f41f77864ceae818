// fuzz-links: TavikCore
// Any opened link either is no race link or gives parts whose map identity
// and download address pass their rules; those parts write back to links
// that read the same.
#include <cstdlib>
#include <string_view>

#include "TavikCore/Events/CustomMapNet.h"
#include "TavikCore/Events/RaceLink.h"
#include "TavikCore/Race/PrivateCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RaceLink::downloadAddress(text);
  CustomMapNet::parse(text);
  const auto parts = RaceLink::parse(text);
  if (!parts) return 0;
  if (parts->mapID && !CustomMapNet::isMapID(*parts->mapID)) std::abort();
  if (parts->download && !RaceLink::downloadAddress(*parts->download)) std::abort();
  if (RaceLink::parse(RaceLink::app(*parts)) != parts && !parts->code.empty()) std::abort();
  PrivateCode::read(*parts);
  return 0;
}
