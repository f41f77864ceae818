#include <gtest/gtest.h>

#include "TavikTrainers/Hub/DemoTrainer.h"
#include "TavikTrainers/tests/Support/ManualScheduler.h"

namespace tavik {
namespace {

class DemoTrainerTest : public ::testing::Test {
 protected:
  void make(DemoTrainer::Launch launch = {1, false}, std::uint64_t seed = 7) {
    demo = std::make_unique<DemoTrainer>(clock, launch, seed);
    demo->onSample = [this](const BikeData& sample) { samples.push_back(sample); };
  }
  // Seconds of simulated time until the power first lies within 3 % of `watts`.
  double settleTime(int watts) {
    double start = demo->simulatedTime();
    for (int i = 0; i < 400; ++i) {
      clock.advance(0.25);
      if (std::abs(demo->power() - watts) < 0.03 * watts) return demo->simulatedTime() - start;
    }
    return 1e9;
  }

  testing::ManualScheduler clock;
  std::unique_ptr<DemoTrainer> demo;
  std::vector<BikeData> samples;
};

TEST_F(DemoTrainerTest, SamplesFourTimesASecondFromOneLoop) {
  make();
  demo->start();
  demo->start();
  clock.advance(10);
  EXPECT_EQ(samples.size(), 41u);  // one at the start, then every 0.25 s
  EXPECT_DOUBLE_EQ(demo->simulatedTime(), 41 * 0.25);
  demo->stop();
  clock.advance(10);
  EXPECT_EQ(samples.size(), 41u);
  double t = demo->simulatedTime();
  demo->start();  // the simulation carries on
  EXPECT_DOUBLE_EQ(demo->simulatedTime(), t + 0.25);
  EXPECT_FALSE(samples.back().speedKph);
  EXPECT_FALSE(samples.back().distance);
}

TEST_F(DemoTrainerTest, FollowsTargetsOrHoldsItsPower) {
  make();
  demo->target = 300;
  demo->start();
  clock.advance(30);
  EXPECT_NEAR(demo->power(), 300, 300 * 0.06);
  demo->followsTargets = false;
  demo->hold = 180.7;
  clock.advance(30);
  EXPECT_NEAR(demo->power(), 180.7, 180.7 * 0.06);
  demo->followsTargets = true;
  demo->target.reset();
  clock.advance(30);
  EXPECT_NEAR(demo->power(), 180, 180 * 0.06);  // held power cut to whole watts
  EXPECT_GT(demo->heartRate(), 72);
}

TEST_F(DemoTrainerTest, TheSameSeedRidesTheSameRide) {
  make({1, false}, 42);
  demo->target = 250;
  demo->start();
  clock.advance(600);  // a 10-minute ride
  auto first = samples;
  samples.clear();
  testing::ManualScheduler other;
  DemoTrainer again(other, {1, false}, 42);
  again.onSample = [this](const BikeData& sample) { samples.push_back(sample); };
  again.target = 250;
  again.start();
  other.advance(600);
  EXPECT_EQ(samples, first);
  EXPECT_EQ(first.size(), 2401u);
}

TEST_F(DemoTrainerTest, FreeRidingRespondsFaster) {
  make();
  demo->start();
  demo->target = 150;
  clock.advance(30);
  demo->target = 350;
  double steady = settleTime(350);
  demo->target = 150;
  clock.advance(30);
  demo->free = true;
  demo->target = 350;
  double free = settleTime(350);
  EXPECT_LT(free, steady);
}

TEST_F(DemoTrainerTest, IdleAfterEightSecondsAndAFasterClock) {
  make({4, true});
  demo->target = 200;
  demo->start();
  EXPECT_DOUBLE_EQ(demo->simulatedTime(), 1);  // each step covers 0.25 × 4 s
  clock.advance(2);                            // 9 simulated seconds
  EXPECT_EQ(samples.back().power, 0);
  EXPECT_EQ(samples.back().cadence, 0);
  EXPECT_GT(*samples.back().heartRate, 72);
  EXPECT_GT(*samples[3].power, 0);
}

TEST_F(DemoTrainerTest, LowThresholdsCountAsOneHundredWatts) {
  make();
  demo->ftp = 80;
  demo->target = 100;
  demo->start();
  clock.advance(1800);
  // The heart aims at 64 + 112 × min(power / 100, 1.3): about 176 at 100 W.
  EXPECT_NEAR(demo->heartRate(), 176, 8);
}

}  // namespace
}  // namespace tavik
