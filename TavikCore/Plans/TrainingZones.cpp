#include "TavikCore/Plans/TrainingZones.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

template <class Zone, std::size_t N>
std::size_t indexOf(Zone zone) {
  return std::min<std::size_t>(static_cast<std::size_t>(zone) - 1, N - 1);
}

// The smallest whole number not below x − 0.000001, held to what 64 bits count.
std::int64_t bound(double x) {
  const double c = std::ceil(x - 0.000001);
  if (!(c > -9.2e18)) return std::numeric_limits<std::int64_t>::min();
  if (c > 9.2e18) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(c);
}

}  // namespace

std::optional<PowerZone> PowerZones::fromRaw(std::int64_t raw) {
  if (raw < 1 || raw > 7) return std::nullopt;
  return static_cast<PowerZone>(raw);
}

double PowerZones::floor(PowerZone zone) {
  return floors[indexOf<PowerZone, 7>(zone)];
}

std::optional<double> PowerZones::ceiling(PowerZone zone) {
  const std::size_t i = indexOf<PowerZone, 7>(zone);
  if (i + 1 >= floors.size()) return std::nullopt;
  return floors[i + 1];
}

std::string PowerZones::title(PowerZone zone) {
  switch (zone) {
    case PowerZone::z1:
      return tr("Recovery", "Power zone 1's name (Fitness page, ride results). Under 12 characters.");
    case PowerZone::z2:
      return tr("Endurance", "Power zone 2's name (Fitness page, ride results). Under 12 characters.");
    case PowerZone::z3:
      return tr("Tempo", "Power zone 3's name (Fitness page, ride results). Under 12 characters.");
    case PowerZone::z4:
      return tr("Threshold", "Power zone 4's name (Fitness page, ride results). Under 12 characters.");
    case PowerZone::z5:
      return tr("VO2 max", "Power zone 5's name (Fitness page, ride results). Under 12 characters.");
    case PowerZone::z6:
      return tr("Anaerobic", "Power zone 6's name (Fitness page, ride results). Under 12 characters.");
    case PowerZone::z7:
      break;
  }
  return tr("Sprint", "Power zone 7's name (Fitness page, ride results). Under 12 characters.");
}

PowerZone PowerZones::of(double fraction) {
  for (std::size_t i = floors.size(); i-- > 1;)
    if (fraction >= floors[i]) return allCases[i];
  return PowerZone::z1;
}

PowerZone PowerZones::of(double watts, double ftp) {
  return of(watts / std::max(1.0, ftp));
}

std::pair<std::int64_t, std::optional<std::int64_t>> PowerZones::watts(PowerZone zone, double ftp) {
  const std::int64_t lower = zone == PowerZone::z1 ? 0 : bound(floor(zone) * ftp);
  const auto top = ceiling(zone);
  if (!top) return {lower, std::nullopt};
  return {lower, bound(ftp * *top) - 1};
}

std::array<double, 7> PowerZones::seconds(const std::vector<double>& power, double ftp) {
  std::array<double, 7> out{};
  if (!(ftp > 0)) return out;
  for (double sample : power) out[static_cast<std::size_t>(of(sample / std::max(1.0, ftp))) - 1] += 1;
  return out;
}

std::optional<HeartZone> HeartZones::fromRaw(std::int64_t raw) {
  if (raw < 1 || raw > 5) return std::nullopt;
  return static_cast<HeartZone>(raw);
}

double HeartZones::floor(HeartZone zone) {
  return floors[indexOf<HeartZone, 5>(zone)];
}

std::optional<double> HeartZones::ceiling(HeartZone zone) {
  const std::size_t i = indexOf<HeartZone, 5>(zone);
  if (i + 1 >= floors.size()) return std::nullopt;
  return floors[i + 1];
}

double HeartZones::typicalPower(HeartZone zone) {
  static constexpr std::array<double, 5> shares{0.45, 0.65, 0.82, 0.96, 1.1};
  return shares[indexOf<HeartZone, 5>(zone)];
}

std::string HeartZones::title(HeartZone zone) {
  switch (zone) {
    case HeartZone::z1:
      return tr("Recovery", "Heart-rate zone 1's name (Fitness page, ride results). Under 12 characters.");
    case HeartZone::z2:
      return tr("Endurance", "Heart-rate zone 2's name (Fitness page, ride results). Under 12 characters.");
    case HeartZone::z3:
      return tr("Tempo", "Heart-rate zone 3's name (Fitness page, ride results). Under 12 characters.");
    case HeartZone::z4:
      return tr("Threshold", "Heart-rate zone 4's name (Fitness page, ride results). Under 12 characters.");
    case HeartZone::z5:
      break;
  }
  return tr("Maximum", "Heart-rate zone 5's name (Fitness page, ride results). Under 12 characters.");
}

HeartZone HeartZones::of(double bpm, double maxHR) {
  const double share = bpm / std::max(1.0, maxHR);
  for (std::size_t i = floors.size(); i-- > 1;)
    if (share >= floors[i]) return allCases[i];
  return HeartZone::z1;
}

std::pair<std::int64_t, std::int64_t> HeartZones::bpm(HeartZone zone, double maxHR) {
  const std::int64_t lower = zone == HeartZone::z1 ? 0 : bound(floor(zone) * maxHR);
  const auto top = ceiling(zone);
  const std::int64_t upper = top ? bound(maxHR * *top) - 1 : bound(std::round(maxHR) + 0.000001);
  return {lower, std::max(lower, upper)};
}

std::array<double, 5> HeartZones::seconds(const HeartTrace::Samples& heart, double maxHR) {
  return HeartTrace::zoneSeconds(heart, maxHR);
}

}  // namespace tavik
