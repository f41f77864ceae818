#include <gtest/gtest.h>

#include "TavikTrainers/Control/SilenceWatch.h"
#include "TavikTrainers/Control/TrainerSource.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

TEST(SilenceWatch, CountsFromTheLaterOfReadinessAndTheLastSample) {
  SilenceWatch watch;
  watch.lastHeardAt = 20;
  EXPECT_EQ(watch.check(100, true, true), SilenceWatch::Result{});
  EXPECT_EQ(watch.check(105, true, true), SilenceWatch::Result{});
  EXPECT_EQ(watch.check(109.9, true, true), SilenceWatch::Result{});
  EXPECT_EQ(watch.check(110, true, true), (SilenceWatch::Result{10, false}));
  EXPECT_EQ(watch.check(111, false, true), SilenceWatch::Result{});
  EXPECT_EQ(watch.check(200, true, true), SilenceWatch::Result{});  // counts afresh
}

TEST(SilenceWatch, RestartsAMovingRiderAtMostOnceAMinute) {
  SilenceWatch watch;
  watch.lastHeardAt = 0;
  watch.moving = true;
  watch.check(0, true, true);
  EXPECT_EQ(watch.check(60, true, true), (SilenceWatch::Result{60, true}));
  EXPECT_EQ(watch.check(61, true, true), SilenceWatch::Result{});  // counts from 61
  EXPECT_EQ(watch.check(120, true, true), (SilenceWatch::Result{59, false}));
  EXPECT_EQ(watch.check(121, true, true), (SilenceWatch::Result{60, true}));

  SilenceWatch still;
  still.lastHeardAt = 0;
  still.check(0, true, true);
  EXPECT_EQ(still.check(100, true, true), (SilenceWatch::Result{100, false}));  // not moving
  SilenceWatch resting;
  resting.lastHeardAt = 0;
  resting.moving = true;
  resting.check(0, true, false);
  EXPECT_EQ(resting.check(100, true, false), (SilenceWatch::Result{100, false}));  // not riding
}

class OneTrainer : public TrainerSource {
 public:
  OneTrainer() : control_(link) {}
  TrainerControl& trainerControl() override { return control_; }
  DeviceLink trainerLink() const override { return DeviceLink::ready; }
  std::optional<std::string> trainerName() const override { return "KICKR"; }
  void restart() override {}
  testing::FakeLink link;

 private:
  TrainerControl control_;
};

TEST(TrainerSource, DerivesStateAndCommandsFromItsControl) {
  OneTrainer source;
  EXPECT_TRUE(source.trainerReady());
  EXPECT_FALSE(source.ergReady());
  auto& control = source.trainerControl();
  control.servicesFound({StandardGATT::ftms});
  control.found(StandardGATT::controlPoint);
  control.serviceFound(StandardGATT::ftms);
  control.notifying(StandardGATT::controlPoint);
  EXPECT_EQ(source.control(), TrainerControl::Control::requesting());
  control.received(testing::hex("80 00 01"), StandardGATT::controlPoint);
  EXPECT_TRUE(source.ergReady());
  control.received(testing::hex("80 07 01"), StandardGATT::controlPoint);
  source.setTargetPower(210);
  control.received(testing::hex("80 05 01"), StandardGATT::controlPoint);
  EXPECT_EQ(source.lastSentTarget(), 210);
  EXPECT_FALSE(source.hasOwnGears());
  EXPECT_FALSE(source.simulationUnsupported());
  EXPECT_EQ(source.makerName(), std::nullopt);
  EXPECT_TRUE(source.setSimulation(1.5));
}

}  // namespace
}  // namespace tavik
