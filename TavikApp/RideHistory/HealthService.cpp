#include "TavikApp/RideHistory/HealthService.h"

#include "TavikApp/RideHistory/HealthRide.h"

namespace tavik {

bool HealthService::isSaved(const UUID& ride) const {
  auto state = saves->find(ride.uuidString());
  if (state != saves->end() && std::holds_alternative<Done>(state->second)) return true;
  auto stored = defaults_.value(savedKey);
  const auto* list = stored ? stored->asArray() : nullptr;
  if (!list) return false;
  for (const auto& item : *list)
    if (const auto* s = item.asString(); s && UUID::parse(*s) == ride) return true;
  return false;
}

std::optional<double> HealthService::weightOffer(double profileKg, double now) const {
  if (!*weight) return std::nullopt;
  const auto& reading = **weight;
  if (defaults_.number(declinedKey).value_or(0) == reading.date) return std::nullopt;
  return HealthRide::weightOffer(profileKg, reading.kg, reading.date, now, 90, 0.3, 35, 160);
}

void HealthService::declineWeight() {
  if (!*weight) return;
  defaults_.set(declinedKey, JSONValue::number((*weight)->date));
  weight.publish(*weight);
}

}  // namespace tavik
