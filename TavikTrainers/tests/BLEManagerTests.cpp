#include <gtest/gtest.h>

#include "TavikTrainers/Bluetooth/BLEManager.h"
#include "TavikTrainers/Makers/WattbikeAtom.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"
#include "TavikTrainers/tests/Support/FakeLink.h"
#include "TavikTrainers/tests/Support/SimulatedCentral.h"

namespace tavik {
namespace {

using testing::hex;
using Link = BLEManager::Link;
namespace GATT = StandardGATT;

const BleDeviceID kickr = "00000000-0000-0000-0000-0000000000A1";
const BleDeviceID other = "00000000-0000-0000-0000-0000000000A2";
const BleDeviceID strapID = "00000000-0000-0000-0000-0000000000B1";
const BleDeviceID meterID = "00000000-0000-0000-0000-0000000000C1";
const BleDeviceID stray = "00000000-0000-0000-0000-0000000000D1";

class BLEManagerTest : public ::testing::Test {
 protected:
  BLEManagerTest() { make({}); }

  void make(TrainerLaunchFlags flags) {
    manager.reset();
    BLEManager::Environment environment;
    environment.makeCentral = [this](BleCentralDelegate& delegate) {
      auto made = std::make_unique<testing::SimulatedCentral>(delegate);
      central = made.get();
      return made;
    };
    environment.scheduler = &clock;
    environment.defaults = &defaults;
    environment.flags = flags;
    environment.timeOfDay = [] { return std::string("12:00:00"); };
    environment.console = [this](const std::string& line) { consoleLines.push_back(line); };
    manager = std::make_unique<BLEManager>(environment);
    manager->onHeartRate = [this](double bpm) { heartRates.push_back(bpm); };
    manager->onBikeData = [this](const BikeData& sample) { samples.push_back(sample); };
    manager->onMeterData = [this](const BikeData& sample) { meterSamples.push_back(sample); };
  }
  void powerOn() {
    manager->activate();
    central->power(BleCentralState::poweredOn);
  }
  void advertise(const BleDeviceID& id, std::optional<std::string> name, std::vector<BluetoothUUID> services,
                 int rssi = -60) {
    manager->discovered(id, {std::move(name), std::move(services), std::nullopt}, rssi);
  }
  std::vector<std::string> notes() {
    std::vector<std::string> result;
    for (const auto& line : manager->log()) result.push_back(line.substr(9));
    return result;
  }
  std::vector<std::string> deviceNames() {
    std::vector<std::string> result;
    for (const auto& d : manager->devices()) result.push_back(d.name);
    return result;
  }
  // A connected, set-up trainer with FTMS.
  void readyTrainer() {
    powerOn();
    advertise(kickr, "KICKR", {GATT::ftms});
    manager->connectTrainer(kickr);
    manager->connected(kickr);
    manager->servicesDiscovered(kickr, {GATT::ftms});
    manager->characteristicsDiscovered(
        kickr, GATT::ftms,
        {{GATT::indoorBikeData, 0x10}, {GATT::controlPoint, 0x28}, {GATT::powerRange, 0x02}});
    central->takeCalls();
  }

  testing::ManualScheduler clock;
  MemoryKeyValueStore defaults;
  testing::SimulatedCentral* central = nullptr;
  std::unique_ptr<BLEManager> manager;
  std::vector<std::string> consoleLines;
  std::vector<double> heartRates;
  std::vector<BikeData> samples;
  std::vector<BikeData> meterSamples;
};

TEST_F(BLEManagerTest, BluetoothStateFollowsTheRadio) {
  EXPECT_EQ(manager->bluetooth(), BLEManager::Bluetooth::starting);
  manager->activate();
  struct Case {
    BleCentralState state;
    BLEManager::Bluetooth shown;
  };
  for (auto c : {Case{BleCentralState::resetting, BLEManager::Bluetooth::starting},
                 Case{BleCentralState::unsupported, BLEManager::Bluetooth::unsupported},
                 Case{BleCentralState::unauthorized, BLEManager::Bluetooth::notAllowed},
                 Case{BleCentralState::poweredOff, BLEManager::Bluetooth::off},
                 Case{BleCentralState::poweredOn, BLEManager::Bluetooth::on}}) {
    central->power(c.state);
    EXPECT_EQ(manager->bluetooth(), c.shown);
  }
  EXPECT_TRUE(manager->log().empty());
}

TEST_F(BLEManagerTest, AScanWaitsForTheRadioAndLooksForFifteenSeconds) {
  manager->startScan();
  EXPECT_TRUE(manager->wantsScan());
  EXPECT_FALSE(manager->isScanning());
  EXPECT_TRUE(central->takeCalls().empty());
  clock.advance(20);
  EXPECT_FALSE(manager->lookedAWhile());
  central->power(BleCentralState::poweredOn);
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"scan"});
  EXPECT_TRUE(manager->isScanning());
  clock.advance(14.9);
  EXPECT_FALSE(manager->lookedAWhile());
  clock.advance(0.1);
  EXPECT_TRUE(manager->lookedAWhile());
  manager->stopScan();
  EXPECT_FALSE(manager->lookedAWhile());
  EXPECT_FALSE(manager->wantsScan());
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"stopScan"});
}

TEST_F(BLEManagerTest, ARadioGoingOffInterruptsTheLookForGood) {
  powerOn();
  manager->startScan();
  clock.advance(5);
  central->power(BleCentralState::poweredOff);
  EXPECT_FALSE(manager->isScanning());
  EXPECT_TRUE(manager->wantsScan());
  clock.advance(20);  // the look ends while the radio is off
  central->power(BleCentralState::poweredOn);
  EXPECT_TRUE(manager->isScanning());
  clock.advance(30);
  EXPECT_FALSE(manager->lookedAWhile());
  manager->stopScan();
  manager->startScan();
  clock.advance(15);
  EXPECT_TRUE(manager->lookedAWhile());
}

TEST_F(BLEManagerTest, DevicesAlreadyConnectedAreListedFirstAndRecordedAgain) {
  powerOn();
  advertise(other, "KICKR BIKE", {GATT::ftms}, -40);
  central->systemConnected[GATT::cyclingPower] = {kickr};
  central->names[kickr] = "Assioma";
  manager->startScan();
  EXPECT_EQ(deviceNames(), (std::vector<std::string>{"Assioma", "KICKR BIKE"}));
  EXPECT_EQ(manager->devices()[0].rssi, 0);
  central->names.erase(kickr);
  manager->startScan();
  EXPECT_EQ(deviceNames(), (std::vector<std::string>{"Connected device", "KICKR BIKE"}));
}

TEST_F(BLEManagerTest, DiscoveryListsFitnessDevicesAndKnownTrainerNames) {
  powerOn();
  advertise("00000000-0000-0000-0000-000000000001", std::nullopt, {GATT::heartRate}, -70);
  advertise("00000000-0000-0000-0000-000000000002", std::nullopt, {}, -30);
  advertise("00000000-0000-0000-0000-000000000003", "Speaker", {}, -30);
  advertise("00000000-0000-0000-0000-000000000004", "ATOM 1234", {}, -80);
  advertise("00000000-0000-0000-0000-000000000005", "AtomShifter", {GATT::ftms}, -20);
  advertise("00000000-0000-0000-0000-000000000006", "KICKR", {"A026EE0B-0A7D-4AB3-97FA-F1500F9FEB8B"}, -50);
  EXPECT_EQ(deviceNames(), (std::vector<std::string>{"KICKR", "ATOM 1234", "Unknown"}));
  EXPECT_TRUE(manager->devices()[0].hasPower);

  manager->setShowAllDevices(true);
  advertise("00000000-0000-0000-0000-000000000002", std::nullopt, {}, -30);
  advertise("00000000-0000-0000-0000-000000000003", "Speaker", {}, -30);
  EXPECT_EQ(deviceNames(), (std::vector<std::string>{"KICKR", "ATOM 1234", "Speaker", "Unknown"}));
}

TEST_F(BLEManagerTest, ARecordKeepsItsServicesAndTakesTheLatestNameAndSignal) {
  powerOn();
  advertise(kickr, "Old", {GATT::cyclingPower}, -80);
  advertise(other, "Tie A", {GATT::ftms}, -50);
  advertise(stray, "Tie B", {GATT::ftms}, -50);
  advertise(kickr, "New", {GATT::ftms}, -50);
  ASSERT_EQ(manager->devices().size(), 3u);
  EXPECT_EQ(deviceNames(), (std::vector<std::string>{"Tie A", "Tie B", "New"}));
  const auto& device = manager->devices()[2];
  EXPECT_TRUE(device.hasPower);
  EXPECT_TRUE(device.hasFTMS);
  EXPECT_EQ(device.rssi, -50);
}

TEST_F(BLEManagerTest, TheLogKeepsTheLastFortyLines) {
  for (int i = 1; i <= 41; ++i) manager->note("line " + std::to_string(i));
  ASSERT_EQ(manager->log().size(), 40u);
  EXPECT_EQ(manager->log().front(), "12:00:00 line 2");
  EXPECT_EQ(manager->log().back(), "12:00:00 line 41");
}

TEST_F(BLEManagerTest, ConsoleDiscoveryLogAndShifterLogging) {
  make(TrainerLaunchFlags::fromArguments({"-tavik-blelog", "-tavik-blelog-shifter"}));
  powerOn();
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"scan"});  // logging scans unasked
  manager->discovered(stray, {"Ride Clicker", {GATT::heartRate, "FE59"}, Bytes{0x01, 0xAB}}, -77);
  manager->discovered(stray, {"Ride Clicker", {}, std::nullopt}, -77);
  manager->discovered(other, {std::nullopt, {}, Bytes{}}, -90);
  EXPECT_EQ(consoleLines,
            (std::vector<std::string>{
                "[ble] seen \"Ride Clicker\" 00000000 rssi -77 services [\"180D\", \"FE59\"] maker 01 ab",
                "[ble] connecting to \"Ride Clicker\" to log it",
                "[ble] seen \"?\" 00000000 rssi -90 services [] maker -"}));
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"connect " + stray});
  EXPECT_EQ(deviceNames(), std::vector<std::string>{"Ride Clicker"});
  manager->connected(stray);
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"services " + stray + " all"});
}

TEST_F(BLEManagerTest, ShifterLoggingNeedsTheLogFlagToo) {
  make(TrainerLaunchFlags::fromArguments({"-tavik-blelog-shifter"}));
  powerOn();
  advertise(stray, "Ride Clicker", {GATT::heartRate});
  EXPECT_TRUE(consoleLines.empty());
  EXPECT_TRUE(central->takeCalls().empty());
}

TEST_F(BLEManagerTest, ConnectingNeedsAKnownDevice) {
  manager->connectTrainer(kickr);  // no central
  powerOn();
  manager->connectTrainer(kickr);
  EXPECT_FALSE(manager->trainerID());
  EXPECT_FALSE(manager->hasSavedTrainer());
  EXPECT_TRUE(manager->log().empty());
  EXPECT_TRUE(central->takeCalls().empty());
}

TEST_F(BLEManagerTest, ReplacingTheTrainerLetsTheOldOneGo) {
  powerOn();
  advertise(kickr, "KICKR", {GATT::ftms});
  advertise(other, "NEO", {GATT::ftms});
  manager->connectTrainer(kickr);
  EXPECT_EQ(notes(), std::vector<std::string>{"Connecting to KICKR\u2026"});
  manager->connectTrainer(other);
  EXPECT_EQ(manager->trainerID(), other);
  EXPECT_EQ(manager->trainerLink(), Link::connecting);
  EXPECT_EQ(defaults.string(BLEManager::trainerKey), other);
  EXPECT_TRUE(manager->userDisconnected().count(kickr));
  EXPECT_EQ(central->takeCalls(),
            (std::vector<std::string>{"connect " + kickr, "cancel " + kickr, "connect " + other}));
  EXPECT_EQ(notes().back(), "Connecting to NEO\u2026");
  manager->disconnected(kickr);  // the old trainer's drop is final
  EXPECT_TRUE(central->takeCalls().empty());
  EXPECT_EQ(manager->trainerLink(), Link::connecting);
}

TEST_F(BLEManagerTest, NamesFallBackToTheListAndThenToNothing) {
  powerOn();
  central->known.insert(kickr);
  defaults.set(BLEManager::trainerKey, kickr);
  central->power(BleCentralState::poweredOn);  // remembered, never listed
  manager->forgetTrainer();
  advertise(other, std::nullopt, {GATT::ftms});
  advertise(meterID, std::nullopt, {GATT::cyclingPower});
  manager->connectTrainer(other);
  manager->connectMeter(meterID);
  manager->connectTrainer(kickr);
  EXPECT_EQ(notes(), (std::vector<std::string>{"Connecting to Unknown\u2026",
                                               "Connecting to the power meter Unknown\u2026",
                                               "Connecting to bike\u2026"}));
}

TEST_F(BLEManagerTest, OneDeviceIsNeverTrainerAndMeter) {
  powerOn();
  advertise(kickr, "KICKR", {GATT::ftms, GATT::cyclingPower});
  manager->connectMeter(kickr);
  manager->connectTrainer(kickr);
  EXPECT_FALSE(manager->meterID());
  EXPECT_EQ(manager->meterLink(), Link::idle);
  EXPECT_FALSE(manager->hasSavedMeter());
  EXPECT_TRUE(manager->userDisconnected().count(kickr));  // left there by forgetting the meter
  EXPECT_EQ(central->takeCalls(),
            (std::vector<std::string>{"connect " + kickr, "cancel " + kickr, "connect " + kickr}));
  manager->connectMeter(kickr);
  EXPECT_FALSE(manager->meterID());
  EXPECT_TRUE(central->takeCalls().empty());
}

TEST_F(BLEManagerTest, ForgettingWorksWithoutADevice) {
  defaults.set(BLEManager::trainerKey, kickr);
  manager->forgetTrainer();
  manager->forgetMeter();
  manager->forgetHR();
  EXPECT_FALSE(manager->hasSavedTrainer());
  EXPECT_EQ(manager->trainerLink(), Link::idle);
  EXPECT_TRUE(manager->log().empty());
}

TEST_F(BLEManagerTest, RestartDropsALinkedTrainer) {
  powerOn();
  manager->restart();
  advertise(kickr, "KICKR", {GATT::ftms});
  manager->connectTrainer(kickr);
  central->takeCalls();
  manager->restart();
  EXPECT_EQ(notes().back(), "No data from the bike for a minute: reconnecting");
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"cancel " + kickr});
  manager->disconnected(kickr);  // not let go by the user: reconnect
  EXPECT_EQ(notes().back(), "Bike disconnected, reconnecting");
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"connect " + kickr});
  EXPECT_EQ(manager->trainerLink(), Link::connecting);
}

TEST_F(BLEManagerTest, RememberedDevicesAreConnectedWhenTheRadioComesOn) {
  defaults.set(BLEManager::trainerKey, kickr);
  defaults.set(BLEManager::hrKey, "not a uuid");
  defaults.set(BLEManager::meterKey, meterID);
  manager->activate();
  central->known = {kickr, meterID};
  central->names[kickr] = "KICKR";
  central->power(BleCentralState::poweredOn);
  EXPECT_EQ(central->takeCalls(), (std::vector<std::string>{"connect " + kickr, "connect " + meterID}));
  EXPECT_EQ(manager->trainerName(), "KICKR");
  EXPECT_EQ(manager->meterLink(), Link::connecting);
  EXPECT_EQ(defaults.string(BLEManager::hrKey), "not a uuid");
  EXPECT_TRUE(manager->log().empty());
  central->power(BleCentralState::poweredOn);  // already linked: left alone
  EXPECT_TRUE(central->takeCalls().empty());

  defaults.set(BLEManager::hrKey, strapID);
  central->known.insert(strapID);
  central->power(BleCentralState::poweredOff);
  EXPECT_EQ(manager->trainerLink(), Link::idle);
  EXPECT_EQ(manager->meterLink(), Link::idle);
  central->power(BleCentralState::poweredOn);
  EXPECT_EQ(central->takeCalls(),
            (std::vector<std::string>{"connect " + kickr, "connect " + strapID, "connect " + meterID}));
  EXPECT_EQ(manager->strap().link(), Link::connecting);
}

TEST_F(BLEManagerTest, ConnectionEventsByRole) {
  powerOn();
  advertise(kickr, std::nullopt, {GATT::ftms});
  manager->connectTrainer(kickr);
  manager->connected(stray);  // no role
  EXPECT_EQ(notes().size(), 1u);
  manager->connected(kickr);
  EXPECT_EQ(manager->trainerLink(), Link::connected);
  EXPECT_EQ(notes().back(), "Connected to Unknown");
  EXPECT_EQ(central->takeCalls().back(),
            "services " + kickr +
                " 1826 1818 180D B4CC1223-BC02-4CAE-ADB9-1217AD2860D1 "
                "6E40FEC1-B5A3-F393-E0A9-E50E24DCCA9E F03EEE01-4910-473C-BE46-960948C2F59C");
  manager->failedToConnect(kickr, std::nullopt);
  EXPECT_EQ(notes().back(), "Couldn't connect: unknown");
  EXPECT_EQ(manager->trainerLink(), Link::idle);
  manager->failedToConnect(stray, "Timed out");
  EXPECT_EQ(notes().back(), "Couldn't connect: Timed out");
}

TEST_F(BLEManagerTest, ATrainerLostWhileTheRadioIsOffEndsIdle) {
  readyTrainer();
  central->currentState = BleCentralState::poweredOff;
  manager->disconnected(kickr);
  EXPECT_EQ(notes().back(), "Bike disconnected, reconnecting");
  EXPECT_EQ(manager->trainerLink(), Link::idle);
  EXPECT_TRUE(central->takeCalls().empty());
  EXPECT_TRUE(manager->radio().characteristics.empty());
}

TEST_F(BLEManagerTest, ADropTheUserAskedForIsFinal) {
  // The meter taken as the trainer: the meter's cancelled connection drops
  // the device that is now the trainer, and that drop was asked for.
  powerOn();
  advertise(kickr, "KICKR", {GATT::ftms, GATT::cyclingPower});
  manager->connectMeter(kickr);
  manager->connectTrainer(kickr);
  central->takeCalls();
  manager->disconnected(kickr);
  EXPECT_EQ(notes().back(), "Bike disconnected");
  EXPECT_EQ(manager->trainerLink(), Link::idle);
  EXPECT_TRUE(central->takeCalls().empty());
  // A drop of a device that holds no role changes nothing.
  manager->disconnected(stray);
  EXPECT_EQ(notes().back(), "Bike disconnected");
}

TEST_F(BLEManagerTest, TheRadioGoingOffKeepsTheTrainerButDropsItsLink) {
  readyTrainer();
  EXPECT_EQ(manager->trainerLink(), Link::ready);
  EXPECT_FALSE(manager->radio().characteristics.empty());
  central->power(BleCentralState::poweredOff);
  EXPECT_EQ(manager->trainerLink(), Link::idle);
  EXPECT_TRUE(manager->radio().characteristics.empty());
  EXPECT_EQ(manager->trainerID(), kickr);
  EXPECT_EQ(manager->trainerName(), "KICKR");
  EXPECT_FALSE(manager->trainerControl().hasFTMS());
}

TEST_F(BLEManagerTest, TrainerSetUpSubscribesRecordsAndTakesControl) {
  powerOn();
  advertise(kickr, "KICKR", {GATT::ftms});
  manager->connectTrainer(kickr);
  manager->connected(kickr);
  central->takeCalls();
  manager->servicesDiscovered(kickr, {GATT::ftms, WattbikeAtom::service});
  EXPECT_EQ(central->takeCalls(),
            (std::vector<std::string>{"characteristics " + kickr + " 1826",
                                      "characteristics " + kickr + " " + WattbikeAtom::service.uuidString}));
  manager->characteristicsDiscovered(kickr, GATT::ftms,
                                     {{GATT::indoorBikeData, 0x10},
                                      {GATT::controlPoint, 0x28},
                                      {GATT::powerRange, 0x02},
                                      {GATT::machineFeature, 0x02}});
  EXPECT_EQ(manager->trainerLink(), Link::ready);
  manager->characteristicsDiscovered(kickr, WattbikeAtom::service,
                                     {{WattbikeAtom::fromBike, 0x10}, {WattbikeAtom::toBike, 0x08}});
  EXPECT_EQ(central->takeCalls(),
            (std::vector<std::string>{"notify " + kickr + " 2AD2", "notify " + kickr + " 2AD9",
                                      "read " + kickr + " 2AD8", "read " + kickr + " 2ACC",
                                      "notify " + kickr + " " + WattbikeAtom::fromBike.uuidString}));
  EXPECT_EQ(manager->radio().characteristics.size(), 6u);
  EXPECT_TRUE(manager->trainerControl().hasOwnGears());
  // The Atom's set-up messages went out through the peripheral link.
  ASSERT_EQ(central->writes.size(), 2u);
  EXPECT_EQ(central->writes[0].characteristic,
            (BleCharacteristicRef{WattbikeAtom::service, WattbikeAtom::toBike}));
  EXPECT_TRUE(central->writes[0].withResponse);

  central->writes.clear();
  manager->trainerControl().setTargetPower(200);
  ASSERT_EQ(central->writes.size(), 1u);
  EXPECT_EQ(central->writes[0].bytes, hex("00"));
  manager->wroteValue(kickr, {GATT::ftms, GATT::controlPoint}, std::string("Write not permitted"));
  EXPECT_EQ(notes().back(), "Write failed: Write not permitted");
}

TEST_F(BLEManagerTest, ControlPointIndicationsOnlyForTheTrainer) {
  powerOn();
  advertise(meterID, "Meter", {GATT::cyclingPower});
  manager->connectMeter(meterID);
  manager->connected(meterID);
  EXPECT_EQ(central->takeCalls().back(), "services " + meterID + " 1818");
  manager->characteristicsDiscovered(meterID, GATT::ftms,
                                     {{GATT::controlPoint, 0x28}, {GATT::powerMeasurement, 0x10}});
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"notify " + meterID + " 2A63"});
  EXPECT_EQ(manager->meterLink(), Link::ready);
  EXPECT_TRUE(manager->radio().characteristics.empty());
}

TEST_F(BLEManagerTest, ValuesAreRoutedByTheirSender) {
  readyTrainer();
  advertise(strapID, "Strap", {GATT::heartRate});
  advertise(meterID, "Meter", {GATT::cyclingPower});
  manager->connectHR(strapID);
  manager->connectMeter(meterID);
  manager->connected(strapID);
  manager->characteristicsDiscovered(strapID, GATT::heartRate, {{GATT::hrMeasurement, 0x10}});
  EXPECT_TRUE(manager->hrReady());

  manager->valueUpdated(strapID, {GATT::heartRate, GATT::hrMeasurement}, hex("00 48"));
  manager->valueUpdated(kickr, {GATT::heartRate, GATT::hrMeasurement}, hex("00 4A"));
  manager->valueUpdated(strapID, {GATT::heartRate, GATT::hrMeasurement}, hex("00 00"));
  manager->valueUpdated(stray, {GATT::heartRate, GATT::hrMeasurement}, hex("00 50"));
  EXPECT_EQ(heartRates, (std::vector<double>{72, 74}));
  EXPECT_TRUE(manager->strap().watch().heardSinceConnected);

  manager->valueUpdated(kickr, {GATT::ftms, GATT::indoorBikeData}, hex("40 00 64 00 96 00"));
  manager->valueUpdated(kickr, {GATT::ftms, GATT::indoorBikeData}, std::nullopt);
  // Values of other senders never reach the trainer's control.
  manager->valueUpdated(stray, {GATT::ftms, GATT::indoorBikeData}, hex("40 00 64 00 C8 00"));
  manager->valueUpdated(strapID, {GATT::ftms, GATT::powerRange}, hex("00 00 E8 03"));
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].power, 150);
  EXPECT_EQ(manager->trainerControl().powerRange(), std::nullopt);

  manager->valueUpdated(meterID, {GATT::cyclingPower, GATT::powerMeasurement}, hex("00 00 C8 00"));
  manager->valueUpdated(meterID, {GATT::cyclingPower, GATT::hrMeasurement}, hex("00 48"));
  manager->valueUpdated(meterID, {GATT::cyclingPower, GATT::powerMeasurement}, hex("00 00"));
  EXPECT_EQ(meterSamples, std::vector<BikeData>{(BikeData{200})});
  EXPECT_EQ(heartRates.size(), 2u);
}

TEST_F(BLEManagerTest, SubscriptionStates) {
  readyTrainer();
  manager->notificationStateChanged(kickr, {GATT::ftms, GATT::indoorBikeData}, false,
                                    std::string("Not allowed"));
  EXPECT_EQ(notes().back(), "Subscribe failed for 2AD2: Not allowed");
  manager->notificationStateChanged(kickr, {GATT::ftms, GATT::controlPoint}, false, std::nullopt);
  EXPECT_TRUE(central->writes.empty());
  manager->notificationStateChanged(kickr, {GATT::ftms, GATT::controlPoint}, true, std::nullopt);
  ASSERT_EQ(central->writes.size(), 1u);  // control requested
  EXPECT_EQ(central->writes[0].bytes, hex("00"));
}

TEST_F(BLEManagerTest, TheMeterDropsItsCrankStateWhenItReconnects) {
  powerOn();
  advertise(meterID, "Meter", {GATT::cyclingPower});
  manager->connectMeter(meterID);
  manager->connected(meterID);
  manager->valueUpdated(meterID, {GATT::cyclingPower, GATT::powerMeasurement},
                        hex("20 00 C8 00 0A 00 00 04"));
  manager->disconnected(meterID);
  EXPECT_EQ(manager->meterLink(), Link::connecting);
  EXPECT_EQ(central->takeCalls().back(), "connect " + meterID);
  clock.advance(1);
  manager->valueUpdated(meterID, {GATT::cyclingPower, GATT::powerMeasurement},
                        hex("20 00 C8 00 0B 00 00 08"));
  ASSERT_EQ(meterSamples.size(), 2u);
  EXPECT_EQ(meterSamples[1].cadence, 0.0);  // no pair across the drop
}

TEST_F(BLEManagerTest, TheStrapReconnectsAndBacksOff) {
  powerOn();
  advertise(strapID, "Strap", {GATT::heartRate});
  manager->connectHR(strapID);
  EXPECT_EQ(defaults.string(BLEManager::hrKey), strapID);
  manager->connected(strapID);
  manager->valueUpdated(strapID, {GATT::heartRate, GATT::hrMeasurement}, hex("00 48"));
  central->takeCalls();
  manager->disconnected(strapID);  // heard since it connected: at once
  EXPECT_EQ(notes().back(), "The heart-rate strap dropped: reconnecting");
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"connect " + strapID});
  manager->failedToConnect(strapID, std::string("Gone"));
  EXPECT_EQ(notes().back(), "The heart-rate strap didn't connect: trying again in 2 s");
  manager->failedToConnect(strapID, std::string("Gone"));
  EXPECT_EQ(notes().back(), "The heart-rate strap didn't connect: trying again in 4 s");
  EXPECT_TRUE(central->takeCalls().empty());
  clock.advance(3.9);
  manager->strap().check(false);
  EXPECT_TRUE(central->takeCalls().empty());
  clock.advance(0.1);
  manager->strap().check(false);
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"connect " + strapID});
  central->currentState = BleCentralState::poweredOff;
  manager->disconnected(strapID);
  EXPECT_EQ(manager->strap().link(), Link::idle);
  manager->strap().check(false);
  EXPECT_TRUE(central->takeCalls().empty());
}

TEST_F(BLEManagerTest, TheStrapRadioDoesNothingOnceTheManagerIsGone) {
  powerOn();
  advertise(strapID, "Strap", {GATT::heartRate});
  manager->connectHR(strapID);
  SensorConnection& strap = manager->strap();
  SensorRadio* radio = strap.radio;
  ASSERT_NE(radio, nullptr);
  central->currentState = BleCentralState::poweredOff;
  central->takeCalls();
  radio->connect(strapID);  // the radio is off
  radio->disconnect(strapID);
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"cancel " + strapID});
}

}  // namespace
}  // namespace tavik
