#include <gtest/gtest.h>

#include "TavikTrainers/Makers/WattbikeAtom.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

using testing::hex;

class WattbikeTest : public ::testing::Test {
 protected:
  testing::FakeLink link;
  WattbikeAtom bike{link};
};

TEST_F(WattbikeTest, SetsUpWhenItsCommandCharacteristicIsFound) {
  bike.found(WattbikeAtom::fromBike);
  EXPECT_FALSE(bike.hasOwnGears());
  bike.found(WattbikeAtom::toBike);
  EXPECT_TRUE(bike.hasOwnGears());
  ASSERT_EQ(link.writes.size(), 2u);
  EXPECT_EQ(link.writes[0], (testing::Written{hex("41 03 C1 0F 00"), WattbikeAtom::toBike, true}));
  EXPECT_EQ(link.writes[1].bytes, hex("42 03 39 03 01 00"));
  EXPECT_EQ(link.logs[0], "write Wattbike 41 03 c1 0f 00");
}

TEST(WattbikeAtom, SkipsTheSetUpWhenAskedTo) {
  testing::FakeLink link;
  auto bike = WattbikeAtom::kind().make(link, TrainerLaunchFlags::fromArguments({"-tavik-wb-nosetup"}));
  bike->found(WattbikeAtom::toBike);
  EXPECT_TRUE(link.writes.empty());
  EXPECT_TRUE(bike->hasOwnGears());
}

TEST_F(WattbikeTest, GearsAreClampedAndNumbered) {
  bike.setGear(3);
  EXPECT_TRUE(link.writes.empty());
  EXPECT_EQ(bike.wantedGear(), 3);
  bike.found(WattbikeAtom::toBike);
  link.takeWrites();
  bike.setGear(7);
  bike.setGear(300);
  bike.setGear(-2);
  EXPECT_EQ(link.takeWrites(),
            (std::vector<Bytes>{hex("43 03 B5 07"), hex("44 03 B5 FF"), hex("45 03 B5 00")}));
  EXPECT_EQ(WattbikeAtom::setGear(9, 0xFF), hex("FF 03 B5 09"));
}

TEST_F(WattbikeTest, SequenceWrapsAndContinuesAfterReconnection) {
  bike.found(WattbikeAtom::toBike);
  for (int i = 0; i < 188; ++i) bike.setGear(1);  // 0x42 + 188 = 0xFE
  link.takeWrites();
  bike.setGear(1);
  bike.disconnected();
  bike.setGear(2);
  EXPECT_FALSE(bike.hasOwnGears());
  bike.found(WattbikeAtom::toBike);
  EXPECT_EQ(link.takeWrites(),
            (std::vector<Bytes>{hex("FF 03 B5 01"), hex("00 03 C1 0F 00"), hex("01 03 39 03 01 00")}));
}

TEST_F(WattbikeTest, ReportsGearsAndLogsResistance) {
  bike.received(hex("00 03 B6 05 00"), WattbikeAtom::fromBike);
  bike.received(hex("00 03 B6 05 01"), WattbikeAtom::fromBike);
  bike.received(hex("00 03 B6 05"), WattbikeAtom::fromBike);
  bike.received(hex("00 03 B6 05 00"), WattbikeAtom::toBike);
  bike.received(hex("00 03 BA 02 0C"), WattbikeAtom::fromBike);
  EXPECT_EQ(link.reports,
            (std::vector<TrainerEvent>{TrainerEvent::gear(5, true), TrainerEvent::gear(5, false)}));
  EXPECT_EQ(link.logs,
            (std::vector<std::string>{"Wattbike gear 5 from its shifter", "Wattbike gear 5 confirmed",
                                      "Wattbike resistance level 12"}));
  EXPECT_EQ(WattbikeAtom::resistanceLevel(hex("00 03 BA 03 0C")), std::nullopt);
  EXPECT_EQ(WattbikeAtom::gearReport(hex("00 04 B6 05 00")), std::nullopt);
  EXPECT_EQ(WattbikeAtom::gearReport(hex("00 03 B6 05 00 FF FF")), (WattbikeAtom::GearReport{5, true}));
  EXPECT_EQ(WattbikeAtom::resistanceLevel(hex("00 03 BA 02")), std::nullopt);
}

TEST_F(WattbikeTest, EnteringOwnGearsAfterAResetWaitsAndSendsTheLatestGear) {
  bike.found(WattbikeAtom::toBike);
  link.takeWrites();
  bike.rideOwnGears(4, true);
  link.clock.advance(0.3);
  bike.setGear(6);
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("43 03 B5 06")});
  link.clock.advance(0.35);
  EXPECT_TRUE(link.writes.empty());
  link.clock.advance(0.1);
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("44 03 B5 06")});
}

TEST_F(WattbikeTest, LeavingOwnGearsCancelsTheWait) {
  bike.found(WattbikeAtom::toBike);
  link.takeWrites();
  bike.rideOwnGears(4, true);
  bike.leaveOwnGears();
  link.clock.advance(1);
  EXPECT_TRUE(link.writes.empty());
  bike.rideOwnGears(4, false);
  EXPECT_TRUE(link.writes.empty());  // on the next turn
  link.clock.runDue();
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("43 03 B5 04")});
}

}  // namespace
}  // namespace tavik
