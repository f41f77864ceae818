// fuzz-links: TavikCore
// Any bytes give riders with warnings only, or no riders and exactly one
// error, last; riders have unique identifiers, one emoji each, numbers in
// range, only known skins and lines that pass the line rule.
#include <algorithm>
#include <cstdlib>
#include <set>

#include "TavikCore/Community/MapText.h"
#include "TavikCore/Roster/MapCastRider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  static const MapCastRider::SkinIDs skins{"red", "blue"};
  const auto result = MapCastRider::read(ByteView(data, size), skins, MapWadLimits::standard);
  const auto errors =
      std::count_if(result.issues.begin(), result.issues.end(), [](auto& i) { return i.isError(); });
  if (errors > 1 || (errors == 1 && (!result.issues.back().isError() || !result.riders.empty())))
    std::abort();
  for (const auto& issue : result.issues)
    if (!issue.path.starts_with("cast.json")) std::abort();
  std::set<std::string> ids;
  for (const auto& r : result.riders) {
    if (!ids.insert(r.id).second || !MapText::isIdentifier(r.id) || !MapCastRider::isEmoji(r.emoji))
      std::abort();
    if (r.skin && !skins.contains(*r.skin)) std::abort();
    if (r.strength < 0.8 || r.strength > 1.2 || r.aggression < 0 || r.aggression > 1) std::abort();
    for (const auto& [event, lines] : r.lines)
      for (const auto& line : lines)
        if (MapCastRider::lineProblem(line)) std::abort();
  }
  if (result.riders.size() > static_cast<std::size_t>(MapWadLimits::standard.castRiders)) std::abort();
  return 0;
}
