#pragma once
// The gender and age band that a rider card or a race result spells in its
// wire texts; none for a text that spells nothing.
#include <optional>

#include "TavikCore/Racing/AgeBand.h"
#include "TavikCore/Racing/RiderGender.h"
#include "TavikWire/Messages/PeerCard.h"
#include "TavikWire/Messages/ResultMsg.h"

namespace tavik {

template <class Message>
std::optional<RiderGender> riderGender(const Message& message) {
  if (!message.gender) return std::nullopt;
  return fromRawValue<RiderGender>(*message.gender);
}

template <class Message>
std::optional<AgeBand> riderAgeBand(const Message& message) {
  if (!message.ageBand) return std::nullopt;
  return fromRawValue<AgeBand>(*message.ageBand);
}

}  // namespace tavik
