#include "TavikCore/Racing/PowerUp.h"

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

std::string PowerUps::title(PowerUp p) {
  switch (p) {
    case PowerUp::feather:
      return tr("Featherweight", "Power-up that makes the rider lighter. Short.");
    case PowerUp::aero:
      return tr("Aero Tuck", "Power-up that cuts air drag. Short.");
    case PowerUp::slipstream:
      return tr("Slipstream", "Power-up that doubles drafting. Short.");
    case PowerUp::nitro:
      return tr("Nitro", "Power-up that adds power. Short.");
  }
  return {};
}

std::string PowerUps::blurb(PowerUp p) {
  switch (p) {
    case PowerUp::feather:
      return tr("15 kg lighter for 30 s: fly up the climb", "A power-up's effect. Keep it short.");
    case PowerUp::aero:
      return tr("25% less drag for 30 s", "A power-up's effect. Keep it short.");
    case PowerUp::slipstream:
      return tr("Double draft for 30 s",
                "A power-up's effect: twice the shelter behind other riders. Keep it short.");
    case PowerUp::nitro:
      return tr("12% more virtual power for 15 s", "A power-up's effect. Keep it short.");
  }
  return {};
}

std::string_view PowerUps::symbol(PowerUp p) {
  switch (p) {
    case PowerUp::feather:
      return "leaf.fill";
    case PowerUp::aero:
      return "wind";
    case PowerUp::slipstream:
      return "arrow.right.to.line";
    case PowerUp::nitro:
      return "flame.fill";
  }
  return {};
}

std::uint32_t PowerUps::colorHex(PowerUp p) {
  switch (p) {
    case PowerUp::feather:
      return 0x3DFF9A;
    case PowerUp::aero:
      return 0x22E4FF;
    case PowerUp::slipstream:
      return 0x8B5CFF;
    case PowerUp::nitro:
      return 0xFF8A3D;
  }
  return 0;
}

}  // namespace tavik
