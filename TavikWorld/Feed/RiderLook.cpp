#include "TavikWorld/Feed/RiderLook.h"

#include <functional>

namespace tavik {
namespace {

// Field-by-field hash combining, in declaration order.
struct Hasher {
  std::size_t value = 0;
  template <class T>
  Hasher& add(const T& v) {
    value ^= std::hash<T>{}(v) + 0x9E3779B97F4A7C15ull + (value << 6) + (value >> 2);
    return *this;
  }
  template <class T>
  Hasher& add(const std::optional<T>& v) {
    add(static_cast<int>(v.has_value()));
    if (v) add(*v);
    return *this;
  }
  Hasher& add(const JerseyPattern& p) { return add(p.rawValue()); }
  Hasher& add(const RiderLook::Source& s) { return add(s.map).add(s.dataFile); }
};

}  // namespace

RiderLook::RiderLook(std::uint32_t j, std::uint32_t s, std::optional<std::uint32_t> h, bool r,
                     JerseyPattern p, std::uint32_t a)
    : jersey(j), skin(s), helmet(h), robot(r), pattern(std::move(p)), accent(a) {}

RiderLook::RiderLook(const Kit& kit)
    : jersey(kit.colorHex),
      skin(kit.skinHex),
      helmet(kit.helmetHex),
      pattern(kit.pattern),
      accent(kit.accentHex),
      shorts(kit.shortsHex),
      socks(kit.socksHex),
      shoes(kit.shoesHex),
      bike(kit.bikeHex) {}

std::size_t RiderLook::hash() const {
  Hasher h;
  h.add(jersey)
      .add(skin)
      .add(helmet)
      .add(robot)
      .add(pattern)
      .add(accent)
      .add(shorts)
      .add(socks)
      .add(shoes)
      .add(bike);
  h.add(visor).add(source).add(jerseyTexture).add(jerseyTint).add(pixelArt);
  // A map keeps its keys ordered, so equal armour hashes alike whatever the insertion order.
  h.add(armour.size());
  for (const auto& [part, model] : armour) h.add(static_cast<int>(part)).add(model);
  h.add(hidesRider).add(overJersey).add(cuffs);
  return h.value;
}

std::size_t RiderTag::hash() const {
  return Hasher{}.add(emoji).add(name).add(color).value;
}

}  // namespace tavik
