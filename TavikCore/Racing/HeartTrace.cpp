#include "TavikCore/Racing/HeartTrace.h"

#include <algorithm>

namespace tavik {

int HeartTrace::zone(double rate, double maxHR) {
  const double share = rate / std::max(maxHR, 1.0);
  for (int z = 5; z > 1; --z)
    if (share >= zoneFloors[static_cast<std::size_t>(z - 1)]) return z;
  return 1;
}

std::array<double, 5> HeartTrace::zoneSeconds(const Samples& heart, double maxHR) {
  std::array<double, 5> seconds{};
  for (const auto& sample : heart)
    if (sample && *sample > 0)
      seconds[static_cast<std::size_t>(zone(static_cast<double>(*sample), maxHR) - 1)] += 1;
  return seconds;
}

std::optional<double> HeartTrace::drift(const std::vector<std::int64_t>& power, const Samples& heart) {
  const std::size_t n = std::min(power.size(), heart.size());
  std::vector<std::pair<double, double>> pairs;
  for (std::size_t i = n / 10; i < n; ++i)
    if (heart[i] && *heart[i] > 40 && power[i] > 0)
      pairs.emplace_back(static_cast<double>(power[i]), static_cast<double>(*heart[i]));
  if (pairs.size() < 1200) return std::nullopt;
  const auto ratio = [](auto begin, auto end) {
    double watts = 0, beats = 0;
    for (auto it = begin; it != end; ++it) {
      watts += it->first;
      beats += it->second;
    }
    return watts / std::max(beats, 1.0);
  };
  const auto middle = pairs.begin() + static_cast<std::ptrdiff_t>(pairs.size() / 2);
  const double first = ratio(pairs.begin(), middle);
  const double second = ratio(middle, pairs.end());
  if (!(first > 0)) return std::nullopt;
  return (first - second) / first * 100;
}

bool HeartTrace::isSteady(double avgPower, double normalizedPower) {
  return avgPower > 0 && normalizedPower / avgPower <= 1.08;
}

std::optional<double> HeartTrace::recovery(const std::vector<double>& times, const Samples& heart, double end,
                                           double after) {
  if (times.empty() || times.size() != heart.size()) return std::nullopt;
  const double target = end + after;
  double peak = 0;
  std::optional<double> later;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const double t = times[i];
    if (t > target + 5) break;
    if (t > end - 10 && t <= end + 1 && heart[i]) peak = std::max(peak, static_cast<double>(*heart[i]));
    if (!later && t >= target && t < target + 5 && heart[i]) later = static_cast<double>(*heart[i]);
  }
  if (peak > 0 && later && *later > 0) return peak - *later;
  return std::nullopt;
}

}  // namespace tavik
