#include <gtest/gtest.h>

#include "TavikTrainers/Hub/TrainerHub.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"
#include "TavikTrainers/tests/Support/FakeLink.h"
#include "TavikTrainers/tests/Support/FakeNetwork.h"
#include "TavikTrainers/tests/Support/SimulatedCentral.h"

namespace tavik {
namespace {

using testing::hex;
namespace GATT = StandardGATT;

const BleDeviceID kickr = "00000000-0000-0000-0000-0000000000A1";
const BleDeviceID strapID = "00000000-0000-0000-0000-0000000000B1";
const BleDeviceID meterID = "00000000-0000-0000-0000-0000000000C1";

class TrainerHubTest : public ::testing::Test {
 protected:
  TrainerHubTest() {
    TrainerHub::Environment environment;
    environment.ble.makeCentral = [this](BleCentralDelegate& delegate) {
      auto made = std::make_unique<testing::SimulatedCentral>(delegate);
      central = made.get();
      return made;
    };
    environment.ble.scheduler = &clock;
    environment.ble.defaults = &defaults;
    environment.ble.timeOfDay = [] { return std::string("12:00:00"); };
    environment.dc.makeBrowser = network.browsers();
    environment.dc.connect = network.connector();
    environment.dc.scheduler = &clock;
    environment.dc.defaults = &defaults;
    environment.shifters.makeCentral = [](BleCentralDelegate& delegate) {
      return std::make_unique<testing::SimulatedCentral>(delegate);
    };
    environment.shifters.makeBrowser = network.browsers();
    environment.shifters.connect = network.connector();
    environment.shifters.scheduler = &clock;
    environment.shifters.defaults = &defaults;
    environment.scheduler = &clock;
    environment.defaults = &defaults;
    hub = std::make_unique<TrainerHub>(environment);
    hub->onSample = [this] { ++sampleCalls; };
  }

  BLEManager& ble() { return hub->ble(); }
  void sample(const BikeData& data) { ble().onBikeData(data); }
  // A Bluetooth trainer that has granted ERG control.
  void grantedTrainer() {
    ble().activate();
    central->power(BleCentralState::poweredOn);
    ble().discovered(kickr, {std::string("KICKR"), {GATT::ftms}, std::nullopt}, -50);
    ble().connectTrainer(kickr);
    ble().connected(kickr);
    ble().servicesDiscovered(kickr, {GATT::ftms});
    ble().characteristicsDiscovered(kickr, GATT::ftms,
                                    {{GATT::indoorBikeData, 0x10}, {GATT::controlPoint, 0x28}});
    ble().notificationStateChanged(kickr, {GATT::ftms, GATT::controlPoint}, true, std::nullopt);
    answer();
    answer();
    commands();  // and whatever the grant sends
  }
  // The trainer answers the control-point command in flight with success.
  void answer() {
    ASSERT_FALSE(central->writes.empty());
    ble().valueUpdated(kickr, {GATT::ftms, GATT::controlPoint},
                       Bytes{0x80, central->writes.back().bytes[0], 0x01});
  }
  // Control-point commands written since the last call, each answered.
  std::vector<Bytes> commands() {
    std::vector<Bytes> result;
    while (!central->writes.empty()) {
      auto written = central->writes;
      central->writes.clear();
      for (const auto& w : written) {
        result.push_back(w.bytes);
        ble().valueUpdated(kickr, {GATT::ftms, GATT::controlPoint}, Bytes{0x80, w.bytes[0], 0x01});
      }
    }
    return result;
  }

  testing::ManualScheduler clock;
  MemoryKeyValueStore defaults;
  testing::FakeNetwork network;
  testing::SimulatedCentral* central = nullptr;
  std::unique_ptr<TrainerHub> hub;
  int sampleCalls = 0;
};

TEST_F(TrainerHubTest, MergesSamples) {
  sample(BikeData{-5, 90});
  EXPECT_EQ(hub->power(), 0);
  EXPECT_EQ(hub->cadence(), 90);
  EXPECT_TRUE(hub->isFresh());
  sample(BikeData{});
  EXPECT_EQ(sampleCalls, 2);
  clock.advance(3);
  EXPECT_FALSE(hub->isFresh());
}

TEST_F(TrainerHubTest, AStrapsHeartRateShadowsTheTrainers) {
  ble().onHeartRate(120);
  clock.advance(4);
  sample(BikeData{std::nullopt, std::nullopt, std::nullopt, 130});
  EXPECT_EQ(hub->heartRate(), 120);
  clock.advance(1);
  EXPECT_EQ(hub->heartRate(), std::nullopt);  // 5 s after the strap's value
  clock.advance(1);
  sample(BikeData{std::nullopt, std::nullopt, std::nullopt, 130});
  EXPECT_EQ(hub->heartRate(), 130);
}

TEST_F(TrainerHubTest, ThePowerMeterStandsInAfterThreeSeconds) {
  sample(BikeData{200});
  ble().onMeterData(BikeData{180});
  EXPECT_EQ(hub->power(), 200);
  EXPECT_FALSE(hub->powerFromMeter());
  clock.advance(3.1);
  ble().onMeterData(BikeData{180, 85});
  EXPECT_EQ(hub->power(), 180);
  EXPECT_EQ(hub->cadence(), 85);
  EXPECT_TRUE(hub->powerFromMeter());
  sample(BikeData{210});
  EXPECT_FALSE(hub->powerFromMeter());
  EXPECT_EQ(hub->power(), 210);
}

TEST_F(TrainerHubTest, ErgWritesAreRationed) {
  grantedTrainer();
  hub->setTarget(200);
  EXPECT_EQ(commands(), std::vector<Bytes>{hex("05 C8 00")});
  clock.advance(0.5);
  hub->setTarget(214);
  EXPECT_TRUE(commands().empty());
  hub->setTarget(215);
  EXPECT_EQ(commands(), std::vector<Bytes>{hex("05 D7 00")});
  hub->setTarget(200);  // 15 W away: at once
  EXPECT_EQ(commands(), std::vector<Bytes>{hex("05 C8 00")});
  clock.advance(14);
  hub->setTarget(200);
  EXPECT_TRUE(commands().empty());
  clock.advance(1);
  hub->setTarget(200);
  EXPECT_EQ(commands(), std::vector<Bytes>{hex("05 C8 00")});
  clock.advance(1);
  hub->setTarget(205);  // a small change, a second later
  EXPECT_EQ(commands(), std::vector<Bytes>{hex("05 CD 00")});
}

TEST_F(TrainerHubTest, GradesAreRationedAndTheFirstAfterErgAlwaysGoes) {
  grantedTrainer();
  hub->setTarget(200);
  commands();
  hub->setGrade(-0.25);
  EXPECT_EQ(commands(), std::vector<Bytes>{FTMS::setSimulation(-0.3)});
  EXPECT_TRUE(hub->isFree());
  EXPECT_EQ(hub->targetWatts(), std::nullopt);
  hub->setGrade(-0.2);
  EXPECT_TRUE(commands().empty());
  hub->setGrade(0);
  EXPECT_EQ(commands(), std::vector<Bytes>{FTMS::setSimulation(0)});
  hub->setTarget(180);  // leaving simulation forgets the last write
  EXPECT_EQ(commands(), std::vector<Bytes>{hex("05 B4 00")});
}

TEST_F(TrainerHubTest, FreeRidingWithoutControlFallsBackToErg) {
  hub->setFree(150);
  EXPECT_EQ(hub->targetWatts(), 150);
  EXPECT_FALSE(hub->isFree());
  grantedTrainer();
  hub->setFree(150);
  EXPECT_TRUE(hub->isFree());
  EXPECT_EQ(commands(), std::vector<Bytes>{FTMS::setSimulation(1.5)});
  clock.advance(5);
  hub->setFree(160);
  EXPECT_TRUE(commands().empty());
}

TEST_F(TrainerHubTest, OwnGearsReachTheTrainerOnce) {
  grantedTrainer();
  hub->rideOwnGears(4);
  hub->rideOwnGears(5);
  EXPECT_TRUE(hub->onOwnGears());
  EXPECT_EQ(ble().trainerControl().ownGear(), 4);
  hub->setBikeGear(6);  // no own gears on this trainer: nothing
  EXPECT_EQ(ble().trainerControl().ownGear(), 4);
}

TEST_F(TrainerHubTest, EndingErgReleasesTheTrainer) {
  grantedTrainer();
  hub->setTarget(200);
  commands();
  hub->endERG();
  EXPECT_EQ(hub->targetWatts(), std::nullopt);
  EXPECT_EQ(commands(), std::vector<Bytes>{hex("01")});
  EXPECT_FALSE(ble().trainerControl().ergReady());
}

TEST_F(TrainerHubTest, RiderWeightSetsBothMasses) {
  hub->setRiderWeightKg(70);
  EXPECT_EQ(ble().trainerControl().mass(), 78);
  EXPECT_EQ(hub->dc().trainerControl().mass(), 78);
}

TEST_F(TrainerHubTest, ASilentTrainerIsShownAndRestarted) {
  grantedTrainer();
  hub->start();
  hub->setTarget(200);
  commands();
  sample(BikeData{200, 90});
  clock.advance(12);
  EXPECT_EQ(hub->trainerQuietFor(), 10);
  EXPECT_EQ(hub->pairingHints(), std::vector<PairingHint>{PairingHint::quietFor(10)});
  clock.advance(47);
  EXPECT_EQ(hub->trainerQuietFor(), 55);
  central->takeCalls();
  clock.advance(2);  // a minute after the link was first seen ready
  EXPECT_EQ(ble().log().back().substr(9), "No data from the bike for a minute: reconnecting");
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"cancel " + kickr});
  sample(BikeData{std::nullopt, 80});
  EXPECT_EQ(hub->trainerQuietFor(), std::nullopt);
}

TEST_F(TrainerHubTest, TheDemoDrivesATenMinuteRide) {
  hub->configureDemo(150, true);
  hub->setDemoFTP(250);
  hub->setUseDemo(true);
  hub->start();
  EXPECT_TRUE(hub->isConnected());
  EXPECT_TRUE(hub->ergReady());
  EXPECT_FALSE(hub->hasOwnGears());
  EXPECT_EQ(hub->sourceName(), "Demo bike");
  std::vector<double> powers;
  for (int second = 0; second < 600; ++second) {
    hub->setTarget(second < 300 ? 200 : 280);
    clock.advance(1);
    if (second == 299 || second == 599) powers.push_back(hub->power());
  }
  EXPECT_NEAR(powers[0], 200, 12);
  EXPECT_NEAR(powers[1], 280, 17);
  EXPECT_EQ(hub->demo().target, 280);
  EXPECT_GT(*hub->heartRate(), 140);
  EXPECT_GT(hub->cadence(), 70);
  EXPECT_EQ(hub->trainerQuietFor(), std::nullopt);
  EXPECT_GE(sampleCalls, 2400);
  hub->setUseDemo(false);
  EXPECT_EQ(hub->power(), 0);
  EXPECT_EQ(hub->heartRate(), std::nullopt);
}

TEST_F(TrainerHubTest, ChoosingANetworkTrainerForgetsTheBluetoothOne) {
  grantedTrainer();
  hub->connectNetworkTrainer({"NEO", {}, {"10.0.0.3", 36866}});
  EXPECT_EQ(&hub->trainer(), static_cast<TrainerSource*>(&hub->dc()));
  EXPECT_FALSE(ble().hasSavedTrainer());
  EXPECT_EQ(hub->sourceName(), "NEO");
  hub->connectBluetoothTrainer(kickr);
  EXPECT_EQ(&hub->trainer(), static_cast<TrainerSource*>(&ble()));
  EXPECT_FALSE(hub->dc().hasSavedTrainer());
}

TEST_F(TrainerHubTest, RememberedDevicesAreReachedAtStart) {
  defaults.set(BLEManager::hrKey, strapID);
  defaults.set(DirectConnectManager::savedTrainerKey, "NEO");
  hub->start();
  EXPECT_NE(central, nullptr);
  EXPECT_TRUE(hub->dc().isBrowsing());
}

}  // namespace
}  // namespace tavik
