#pragma once
// The four levels of detail of the 3-D ride scene, and the level advised for
// the graphics device this program runs on.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Settings/EnumTraits.h"

namespace tavik {

// Highest first. `balanced` is stored as "batterySaver", as settings written
// by earlier versions hold it.
enum class GraphicsQuality { ultra, spectacular, balanced, smooth };

template <>
struct EnumTraits<GraphicsQuality> {
  using G = GraphicsQuality;
  static constexpr std::string_view what = "graphics quality";
  static constexpr std::array<EnumCase<G>, 4> cases{{{G::ultra, "ultra"},
                                                     {G::spectacular, "spectacular"},
                                                     {G::balanced, "batterySaver"},
                                                     {G::smooth, "smooth"}}};
};

// What the advice needs to know of a graphics device. The device families are
// those of the advice's thresholds: 7 for chips of the A14 era, 8 for the A15
// and M1 era, 9 for the newest.
class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  virtual std::string name() const = 0;
  virtual bool supportsFamily(int family) const = 0;
  virtual bool isLowPower() const = 0;
};

// The advice for a device: which level suits it, which are offered, and why.
class GraphicsAdvice {
 public:
  // `device` is none when there is no capable graphics device.
  GraphicsAdvice(std::shared_ptr<const GraphicsDevice> device, std::uint64_t physicalMemory);
  // This machine's advice, worked out once. The core reaches no device the
  // advice can judge, so this is the advice for none.
  static const GraphicsAdvice& shared();

  bool ultraCapable() const { return ultraCapable_; }
  GraphicsQuality recommended() const { return recommended_; }
  std::vector<GraphicsQuality> offered() const;
  // "this Mac", followed by the device's name in brackets when there is one.
  std::string deviceDescription() const;
  // One sentence on why `recommended` suits the device.
  std::string recommendationReason() const;

 private:
  std::shared_ptr<const GraphicsDevice> device_;
  bool ultraCapable_;
  GraphicsQuality recommended_;
};

std::string title(GraphicsQuality quality);
// What a level draws, after its title and a colon; lower case.
std::string facts(GraphicsQuality quality);
// The next level down; `smooth` stays `smooth`.
GraphicsQuality lower(GraphicsQuality quality);

}  // namespace tavik
