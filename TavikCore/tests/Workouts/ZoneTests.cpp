#include "TavikCore/Workouts/Zone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavik {
namespace {

TEST(Zone, SharesFallIntoZonesWithBoundsInTheHigherZone) {
  const std::pair<double, Zone> cases[] = {
      {-1, Zone::z1},   {0, Zone::z1},      {0.559, Zone::z1},       {0.56, Zone::z2}, {0.76, Zone::z3},
      {0.91, Zone::z4}, {1.0599, Zone::z4}, {1.06, Zone::z5},        {1.21, Zone::z6}, {1.4999, Zone::z6},
      {1.5, Zone::z7},  {3.0, Zone::z7},    {std::nan(""), Zone::z7}};
  for (const auto& [pct, zone] : cases) EXPECT_EQ(zoneOf(pct), zone) << pct;
}

TEST(Zone, NumbersNamesAndColours) {
  EXPECT_FALSE(zoneNumbered(0));
  EXPECT_FALSE(zoneNumbered(8));
  EXPECT_EQ(zoneNumbered(4), Zone::z4);
  ASSERT_EQ(allZones().size(), 7u);
  for (std::size_t i = 0; i < allZones().size(); ++i) EXPECT_EQ(rawValue(allZones()[i]), std::int64_t(i + 1));
  EXPECT_EQ(name(Zone::z1), "Recovery");
  EXPECT_EQ(name(Zone::z5), "VO\u2082");
  EXPECT_EQ(name(Zone::z7), "Sprint");
  EXPECT_EQ(hex(Zone::z1), 0x7A8CFFu);
  EXPECT_EQ(hex(Zone::z4), 0xFFE45Eu);
  EXPECT_EQ(hex(Zone::z7), 0xC04BFFu);
}

}  // namespace
}  // namespace tavik
