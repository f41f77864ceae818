#include <gtest/gtest.h>

#include <cmath>

#include "../Progress/ProgressTestSupport.h"
#include "TavikApp/RideHistory/HealthRide.h"
#include "TavikApp/RideHistory/HealthService.h"

namespace tavik {
namespace {

constexpr double now = 1'800'000'000;

std::optional<double> offer(double profile, double reading, double measured = now) {
  return HealthRide::weightOffer(profile, reading, measured, now, 90, 0.3, 35, 160);
}

TEST(HealthRide, TheWeightOfferRule) {
  EXPECT_EQ(offer(72.0, 72.4), 72.4);
  EXPECT_FALSE(offer(72.1, 72.3));
  EXPECT_EQ(offer(70.0, 72.43), 72.4);
  EXPECT_FALSE(offer(80, 34.9));
  EXPECT_FALSE(offer(80, 160.1));
  EXPECT_EQ(offer(80, 35.0), 35.0);
  EXPECT_EQ(offer(80, 160.0), 160.0);
  EXPECT_TRUE(offer(80, 70, now - 90 * 86400));
  EXPECT_FALSE(offer(80, 70, now - 90 * 86400 - 1));
  EXPECT_TRUE(offer(80, 70, now + 3600));
  EXPECT_FALSE(offer(80, 70, now + 3601));
  EXPECT_FALSE(offer(std::nan(""), 70));
}

TEST(HealthService, ADeclinedReadingIsNotOfferedAgainAcrossRestarts) {
  test::ScratchFolder folder;
  UserDefaults defaults(folder / "defaults.json");
  HealthService health(defaults);
  EXPECT_FALSE(health.weightOffer(80, now));
  health.declineWeight();
  EXPECT_FALSE(defaults.value(HealthService::declinedKey));

  int told = 0;
  auto watch = health.weight.observe([&](const auto&) { ++told; });
  health.weight.publish(HealthService::Weight{70, now - 10});
  EXPECT_EQ(health.weightOffer(80, now), 70);
  health.declineWeight();
  EXPECT_EQ(told, 2);  // declining tells the screens to ask again
  EXPECT_FALSE(health.weightOffer(80, now));
  HealthService restarted(defaults);
  restarted.weight.publish(HealthService::Weight{70, now - 10});
  EXPECT_FALSE(restarted.weightOffer(80, now));
  restarted.weight.publish(HealthService::Weight{70, now - 5});
  EXPECT_EQ(restarted.weightOffer(80, now), 70);
}

TEST(HealthService, TheStoredListDecidesUnlessThisRunSavedTheRide) {
  test::ScratchFolder folder;
  UserDefaults defaults(folder / "defaults.json");
  HealthService health(defaults);
  const auto listed = UUID::random();
  const auto other = UUID::random();
  defaults.set(HealthService::savedKey, JSONValue::strs({listed.uuidString()}));
  auto saves = *health.saves;
  saves[listed.uuidString()] = HealthService::Failed{"no access"};
  saves[other.uuidString()] = HealthService::Done{};
  health.saves.set(saves);
  EXPECT_TRUE(health.isSaved(listed));
  EXPECT_TRUE(health.isSaved(other));
  EXPECT_FALSE(health.isSaved(UUID::random()));
}

}  // namespace
}  // namespace tavik
