#include "TavikCore/Bots/RaceRead.h"

#include <algorithm>
#include <string_view>

namespace tavik {

double RaceRead::Group::front() const {
  return riders.empty() ? 0 : riders.front().progress;
}

double RaceRead::Group::back() const {
  return riders.empty() ? 0 : riders.back().progress;
}

double RaceRead::Group::speed() const {
  if (riders.empty()) return 0;
  std::vector<double> speeds;
  speeds.reserve(riders.size());
  for (const Rider& rider : riders) speeds.push_back(rider.speed);
  const auto middle = speeds.begin() + static_cast<std::ptrdiff_t>(speeds.size() / 2);
  std::nth_element(speeds.begin(), middle, speeds.end());
  return *middle;
}

bool RaceRead::Group::contains(ByteView key) const {
  return std::any_of(riders.begin(), riders.end(),
                     [&](const Rider& rider) { return std::ranges::equal(rider.key, key); });
}

std::vector<RaceRead::Group> RaceRead::groups(std::vector<Rider> riders, double gap) {
  std::stable_sort(riders.begin(), riders.end(),
                   [](const Rider& a, const Rider& b) { return a.progress > b.progress; });
  std::vector<Group> out;
  for (Rider& rider : riders) {
    const double v = rider.speed > 5 ? rider.speed : 5;
    const bool split =
        out.empty() || out.back().riders.back().progress - rider.progress > std::max(12.0, gap * v);
    if (split) out.emplace_back();
    out.back().riders.push_back(std::move(rider));
  }
  return out;
}

double RaceRead::seconds(double metres, double speed) {
  return metres / std::max(5.0, speed);
}

}  // namespace tavik

std::size_t std::hash<tavik::RaceRead::Rider>::operator()(
    const tavik::RaceRead::Rider& rider) const noexcept {
  const std::string_view bytes(reinterpret_cast<const char*>(rider.key.data()), rider.key.size());
  std::size_t h = std::hash<std::string_view>{}(bytes);
  const auto mix = [&h](std::size_t v) { h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<double>{}(rider.progress));
  mix(std::hash<double>{}(rider.speed));
  mix(static_cast<std::size_t>(rider.isPerson) << 1 | static_cast<std::size_t>(rider.sprinting));
  return h;
}
