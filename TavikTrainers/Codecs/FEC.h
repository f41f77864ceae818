#pragma once
// Fitness equipment control (FE-C) data pages: 8 bytes, byte 0 the page number.
#include <cstdint>
#include <optional>

#include "TavikTrainers/Vocabulary/BikeData.h"
#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik::FEC {

// Byte 1 of the target power, wind and track pages is the caller's marker.
Bytes targetPower(int watts, std::uint8_t marker);
Bytes trackResistance(double grade, double rollingResistance, std::uint8_t marker);
Bytes windResistance(double coefficient, double windKph, double drafting, std::uint8_t marker);
Bytes userConfiguration(double riderKg, double bikeKg, double wheelMetres);

// A sample from a General FE Data (16) or Specific Trainer Data (25) page;
// nothing for other pages, short pages and pages with nothing valid.
std::optional<BikeData> reading(ByteView page);

}  // namespace tavik::FEC
