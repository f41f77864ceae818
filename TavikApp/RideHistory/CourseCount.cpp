#include "TavikApp/RideHistory/CourseCount.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

CourseCount CourseCount::of(std::int64_t rides, std::optional<double> tallyRiders, std::int64_t tallyLaps) {
  CourseCount count{std::max<std::int64_t>(rides, 0), std::nullopt, std::nullopt};
  if (!tallyRiders || !std::isfinite(*tallyRiders) || *tallyRiders < 0.5) return count;
  count.riders = static_cast<std::int64_t>(std::min(std::round(*tallyRiders), 9e18));
  if (tallyLaps > 0) count.laps = tallyLaps;
  return count;
}

std::optional<std::string> CourseCount::sentence() const {
  std::vector<std::string> parts;
  if (rides >= 1)
    parts.push_back(
        tr("You've ridden it %lld times",
           "A course's card: how many times you've ridden it with a whole lap. %lld is the number.",
           static_cast<long long>(rides)));
  if (riders) {
    auto text =
        tr("Ridden by %lld riders",
           "A course's card: how many riders have ridden it, from the network's daily totals. %lld is the "
           "number.",
           static_cast<long long>(*riders));
    if (laps)
      text = tr("%@ · %lld laps", "Private race: the kind of race (%@) and its number of laps.", text,
                static_cast<long long>(*laps));
    parts.push_back(text);
  }
  if (parts.empty()) return std::nullopt;
  std::string out = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) out += " · " + parts[i];
  return out;
}

std::int64_t CourseCounting::wholeLaps(double from, double to, double lapLength) {
  if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(lapLength) || lapLength <= 0 ||
      !(from < to))
    return 0;
  const double first = std::max(0.0, std::ceil((std::max(from, 0.0) - 1) / lapLength));
  const double last = std::floor((to + 1) / lapLength);
  const double laps = std::clamp(last - first, 0.0, static_cast<double>(maxLaps));
  return static_cast<std::int64_t>(laps);
}

}  // namespace tavik
