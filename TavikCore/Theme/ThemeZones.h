#pragma once
// The zones of one route laid along a lap of known length: how strongly each
// holds at a position and what follows from that (the blended atmosphere,
// the indoor share, music, sky pictures, road looks, gates and the space
// kept clear of placed models). Built once for a ridden world and read by
// several threads at once; the per-frame queries never allocate.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikCore/Theme/Atmosphere.h"
#include "TavikCore/Theme/MapTheme.h"

namespace tavik {

class ThemeZones {
 public:
  // A list of at most N values held in place, for answers asked every frame.
  template <class T, std::size_t N>
  struct Fixed {
    std::array<T, N> values{};
    std::size_t count = 0;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T* begin() const { return values.data(); }
    const T* end() const { return values.data() + count; }
    const T& operator[](std::size_t i) const { return values[i]; }
    T& operator[](std::size_t i) { return values[i]; }
    void push(T value) { values[count++] = value; }
  };
  // One weight per zone, in zone order.
  using Weights = Fixed<double, MapTheme::maxZones>;
  // One weight per entry of `placing`.
  using PlacedWeights = Fixed<float, MapTheme::maxPlacingZones>;

  struct IndoorShare {
    double weight = 0;  // 0 outdoors, 1 wholly indoors
    double ceiling = 6;
    double width = 14;
  };
  struct GateMark {
    double s = 0;          // lap position in metres
    std::size_t zone = 0;  // index into zones()
    bool into = true;      // the gate at the zone's start (false: at its end)
    friend bool operator==(const GateMark&, const GateMark&) = default;
  };

  // Absent without a theme, with a length not above 0, or when no zone has
  // this route. A route keeps at most `MapTheme::maxZones` zones, the first
  // ones in theme order, as the theme reader allows no more.
  static std::optional<ThemeZones> make(const std::optional<MapTheme>& theme, std::string_view route,
                                        double length);

  const std::vector<MapTheme::Zone>& zones() const { return zones_; }
  double length() const { return length_; }
  const std::optional<std::string>& skyPicture() const { return skyPicture_; }
  const std::vector<std::size_t>& placing() const { return placing_; }
  const std::vector<MapTheme::Surface>& roads() const { return roads_; }
  const std::vector<int>& roadSlots() const { return roadSlots_; }

  // The position brought into [0, length).
  double wrap(double at) const;
  Weights weights(double at) const;
  Atmosphere atmosphere(const Atmosphere& base, const Weights& weights) const;
  IndoorShare indoors(const Weights& weights) const;
  std::optional<MapTheme::Music> music(const Weights& weights) const;
  // Sky picture name to weight; the empty name stands for no picture.
  std::map<std::string, double> skyPictures(const Weights& weights) const;
  std::vector<std::string> allSkyPictures() const;
  PlacedWeights placedWeights(double at) const;
  // 0 for the theme's road, else 1 plus an index into roads().
  int roadSlot(double at) const;
  std::vector<double> roadEdges() const;
  std::vector<GateMark> gates() const;
  // Metres round the route kept free of placed models at the position.
  double clear(double at) const;

  // A zone's place on a lap: its start and length in metres.
  struct Span {
    bool whole = false;
    double start = 0;
    double length = 0;
    double lap = 0;

    Span(const MapTheme::Zone& zone, double lap);
    // Distance forward from the start to the position, in [0, lap).
    double ahead(double at) const;
    double weight(double at, double blend) const;
    bool contains(double at) const;
    // Within both edges (inclusive), or near enough to count with a blend.
    bool holds(double at, double blend) const;
  };

 private:
  ThemeZones() = default;

  std::vector<MapTheme::Zone> zones_;
  double length_ = 0;
  std::optional<std::string> skyPicture_;
  std::vector<std::size_t> placing_;
  std::vector<MapTheme::Surface> roads_;
  std::vector<int> roadSlots_;
  std::vector<Span> spans_;  // one per zone, fixed by the length
};

}  // namespace tavik
