// fuzz-links: TavikCore
// The props book reader over any bytes: it must refuse cleanly or give a book
// whose check never throws and whose copies stay within the limit (plus one
// scatter, which always finishes).
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Models/MapProps.h"
#include "TavikCore/Models/PropCopy.h"

namespace {

class Ring : public tavik::PropRoad {
 public:
  double length() const override { return 500; }
  tavik::WorldPoint position(double d) const override { return {static_cast<float>(d), 0}; }
  tavik::WorldPoint direction(double) const override { return {1, 0}; }
  float height(double) const override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  MapProps::Limits limits{.bytes = 1 << 16, .placements = 64, .scatter = 200, .copies = 1000};
  tavik::ByteView bytes(data, size);
  auto checked = MapProps::check(bytes, {"gate"}, {"hut"}, {"loop"}, {"ad.png"}, limits);
  if (!checked.props) {
    if (checked.issues.size() != 1) std::abort();
    return 0;
  }
  Ring ring;
  auto copies = checked.props->copies(
      [](Point2 p) {
        return WorldPoint{static_cast<float>(p.x), static_cast<float>(p.y)};
      },
      {{"loop", &ring}}, [](WorldPoint p) { return p.x > 100; },
      [](const std::string&) { return std::optional<float>(2.5f); }, 300);
  if (copies.size() > 300 + 200) std::abort();
  return 0;
}
