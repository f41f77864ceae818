#include <gtest/gtest.h>

#include "TavikTrainers/Codecs/HexBytes.h"
#include "TavikTrainers/Makers/MakerControls.h"
#include "TavikTrainers/Makers/TacxFEC.h"
#include "TavikTrainers/Makers/WahooTrainer.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"
#include "TavikTrainers/Vocabulary/TrainerLaunchFlags.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

TEST(BluetoothUUID, ComparesTextInUpperCaseWithoutExpandingShortForms) {
  EXPECT_EQ(BluetoothUUID("6e40fec3-b5a3-f393-e0a9-e50e24dcca9e"), TacxFEC::toTrainer);
  EXPECT_EQ(BluetoothUUID("2ad2").uuidString, "2AD2");
  EXPECT_NE(BluetoothUUID("0x1826"), StandardGATT::ftms);
  EXPECT_NE(BluetoothUUID("00001826-0000-1000-8000-00805F9B34FB"), StandardGATT::ftms);
  EXPECT_EQ(std::hash<BluetoothUUID>()(BluetoothUUID("180d")),
            std::hash<BluetoothUUID>()(StandardGATT::heartRate));
}

TEST(BikeData, AbsentIsNotZero) {
  EXPECT_NE((BikeData{200, 90, 30, std::nullopt, 1}), (BikeData{200, 90, 30, 0, 1}));
  EXPECT_EQ((BikeData{200, 90, 30, 0, 1}), (BikeData{200, 90, 30, 0, 1}));
}

TEST(TrainerEvent, ComparesCaseAndPayload) {
  EXPECT_EQ(TrainerEvent::gear(5, true), TrainerEvent::gear(5, true));
  EXPECT_NE(TrainerEvent::gear(5, true), TrainerEvent::gear(5, false));
  EXPECT_NE(TrainerEvent::shift(1), TrainerEvent::gear(1, false));
  EXPECT_EQ(TrainerEvent::bikeData(BikeData{100}), TrainerEvent::bikeData(BikeData{100}));
}

TEST(MakerControlEvents, NewEventsDoNothing) {
  MakerControlEvents events;
  events.note("x");
  events.sentTarget(3);
  events.ready();
  events.data(BikeData{});
  events.refused("no");
}

TEST(TrainerDrivers, NamesOfTrainersAndCompanionDevices) {
  EXPECT_FALSE(TrainerDrivers::isTrainerName(std::nullopt));
  EXPECT_TRUE(TrainerDrivers::isTrainerName("ATOM 123456"));
  EXPECT_TRUE(TrainerDrivers::isTrainerName("Wattbike Atom"));
  EXPECT_FALSE(TrainerDrivers::isTrainerName("AtomShifter 12"));
  EXPECT_FALSE(TrainerDrivers::isTrainerName("KICKR CORE"));
  EXPECT_TRUE(TrainerDrivers::isNeverConnect("my ATOMSHIFTER"));
  EXPECT_TRUE(TrainerDrivers::isNeverConnect("atomshifter"));
  EXPECT_FALSE(TrainerDrivers::isNeverConnect(std::nullopt));
  EXPECT_FALSE(TrainerDrivers::isNeverConnect("Wattbike Atom"));
}

TEST(TrainerDrivers, DriverByService) {
  EXPECT_EQ(TrainerDrivers::driver({}), nullptr);
  EXPECT_EQ(TrainerDrivers::driver({StandardGATT::ftms, StandardGATT::cyclingPower}), nullptr);
  const TrainerDriverKind* kind =
      TrainerDrivers::driver({StandardGATT::ftms, BluetoothUUID("b4cc1223-bc02-4cae-adb9-1217ad2860d1")});
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->name, "Wattbike Atom");
  EXPECT_FALSE(kind->takesFTMSControlAtConnect);
}

TEST(MakerControls, TablesInOrder) {
  const auto& all = MakerControls::all();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name, "Wahoo's own control");
  EXPECT_EQ(all[1]->name, "Tacx FE-C");
  EXPECT_EQ(all[2]->name, "Bkool's own control");
  EXPECT_EQ(MakerControls::services(), (std::vector<BluetoothUUID>{"6E40FEC1-B5A3-F393-E0A9-E50E24DCCA9E",
                                                                   "F03EEE01-4910-473C-BE46-960948C2F59C"}));
}

TEST(MakerControls, ControlByTrigger) {
  EXPECT_EQ(MakerControls::control("6E40FEC2-B5A3-F393-E0A9-E50E24DCCA9E"), nullptr);
  EXPECT_EQ(MakerControls::control("A026E005-0A7D-4AB3-97FA-F1500F9FEB8B"), &WahooTrainer::kind());
  EXPECT_EQ(MakerControls::control("6e40fec3-b5a3-f393-e0a9-e50e24dcca9e"), &TacxFEC::kind());
}

TEST(MakerControls, TrainerByAdvertisedService) {
  EXPECT_TRUE(MakerControls::isTrainer({"A026EE0B-0A7D-4AB3-97FA-F1500F9FEB8B"}));
  EXPECT_TRUE(MakerControls::isTrainer({"180D", "6E40FEC1-B5A3-F393-E0A9-E50E24DCCA9E"}));
  EXPECT_FALSE(MakerControls::isTrainer({"F03EEE01-4910-473C-BE46-960948C2F59C"}));
  EXPECT_FALSE(MakerControls::isTrainer({}));
}

TEST(HexBytes, DiagnosticForm) {
  EXPECT_EQ(hexBytes(std::nullopt), "-");
  EXPECT_EQ(hexBytes(ByteView()), "-");
  Bytes bytes{0x00, 0xAB, 0x7F};
  EXPECT_EQ(hexBytes(ByteView(bytes)), "00 ab 7f");
  EXPECT_EQ(hexByte(0x0a), "0A");
}

TEST(TrainerLaunchFlags, ReadsTheArguments) {
  auto flags = TrainerLaunchFlags::fromArguments({"game", "-tavik-wb-nosetup", "-tavik-blelog"});
  EXPECT_TRUE(flags.wattbikeNoSetup);
  EXPECT_TRUE(flags.bleLog);
  EXPECT_FALSE(flags.bleLogShifter);
}

TEST(ManualScheduler, RunsDueTasksInOrderAndSkipsCancelledOnes) {
  testing::ManualScheduler clock;
  std::vector<int> ran;
  auto a = clock.sleep(2, [&] { ran.push_back(2); });
  auto b = clock.sleep(1, [&] { ran.push_back(1); });
  auto c = clock.sleep(1.5, [&] { ran.push_back(15); });
  c.cancel();
  {
    auto dropped = clock.sleep(0.5, [&] { ran.push_back(5); });
  }
  clock.advance(3);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_FALSE(a.pending());
}

}  // namespace
}  // namespace tavik
