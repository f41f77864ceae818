// The BlueZ adapter under the Bluetooth manager, against a fake org.bluez on
// a private D-Bus bus: scan, connect, GATT set-up, control-point writes and
// indications, notifications and the radio going off and on.
#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "TavikTrainers/BlueZ/BlueZCentral.h"
#include "TavikTrainers/Bluetooth/BLEManager.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"
#include "TavikTrainers/tests/Support/FakeLink.h"
#include "TavikTrainers/tests/Support/Subprocess.h"

namespace tavik {
namespace {

const BleDeviceID kickr = "00000000-0000-0000-0000-AABBCCDDEE01";
const std::string trainerPath = "/org/bluez/hci0/dev_AA_BB_CC_DD_EE_01";

TEST(BlueZCentral, NamesAndKeys) {
  EXPECT_EQ(BlueZCentral::key("00002ad2-0000-1000-8000-00805f9b34fb"), BluetoothUUID("2AD2"));
  EXPECT_EQ(BlueZCentral::key("a026e005-0a7d-4ab3-97fa-f1500f9feb8b"),
            BluetoothUUID("A026E005-0A7D-4AB3-97FA-F1500F9FEB8B"));
  EXPECT_EQ(BlueZCentral::key("12345678-0000-1000-8000-00805f9b34fb").uuidString,
            "12345678-0000-1000-8000-00805F9B34FB");
  EXPECT_EQ(BlueZCentral::deviceID("aa:bb:cc:dd:ee:01"), kickr);
  EXPECT_EQ(deviceID(kickr), kickr);
}

class BlueZTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/bin/dbus-daemon")) GTEST_SKIP() << "dbus-daemon is not installed";
    bus = std::make_unique<testing::Subprocess>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address=1"});
    address = bus->readLine();
    ASSERT_FALSE(address.empty());
    fake = std::make_unique<testing::Subprocess>(std::vector<std::string>{
        "/usr/bin/python3", std::string(TAVIK_TEST_DATA) + "/fake_bluez.py", address});
    ASSERT_TRUE(fake->waitForLine("ready"));
    control = sdbus::createSessionBusConnectionWithAddress(address);

    BLEManager::Environment environment;
    environment.makeCentral = [this](BleCentralDelegate& delegate) {
      auto made =
          std::make_unique<BlueZCentral>(sdbus::createSessionBusConnectionWithAddress(address), delegate);
      central = made.get();
      return made;
    };
    environment.scheduler = &clock;
    environment.defaults = &defaults;
    environment.timeOfDay = [] { return std::string("12:00:00"); };
    manager = std::make_unique<BLEManager>(environment);
    manager->onBikeData = [this](const BikeData& sample) { samples.push_back(sample); };
  }
  void TearDown() override {
    manager.reset();
    control.reset();
    fake.reset();
    bus.reset();
  }

  // Runs the central's events until the condition holds (or 10 s pass).
  bool runUntil(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (true) {
      central->processEvents();
      if (condition()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd fd{central->eventFd(), POLLIN, 0};
      poll(&fd, 1, 50);
    }
  }
  // Sets properties of a fake BlueZ object, which signals the change.
  void update(const std::string& path, const std::string& interface,
              std::map<std::string, sdbus::Variant> values) {
    auto proxy = sdbus::createProxy(*control, "org.bluez", path);
    proxy->callMethod("UpdateProperties")
        .onInterface("org.freedesktop.DBus.Mock")
        .withArguments(interface, values);
  }

  std::unique_ptr<testing::Subprocess> bus;
  std::unique_ptr<testing::Subprocess> fake;
  std::string address;
  std::unique_ptr<sdbus::IConnection> control;
  testing::ManualScheduler clock;
  MemoryKeyValueStore defaults;
  BlueZCentral* central = nullptr;
  std::unique_ptr<BLEManager> manager;
  std::vector<BikeData> samples;
};

TEST_F(BlueZTest, ScansConnectsSetsUpAndTakesControl) {
  manager->startScan();
  ASSERT_TRUE(runUntil([&] { return manager->bluetooth() == BLEManager::Bluetooth::on; }));
  ASSERT_TRUE(runUntil([&] { return !manager->devices().empty(); }));
  const auto& device = manager->devices()[0];
  EXPECT_EQ(device.id, kickr);
  EXPECT_EQ(device.name, "KICKR");
  EXPECT_EQ(device.rssi, -52);
  EXPECT_TRUE(device.hasFTMS);
  EXPECT_TRUE(device.hasPower);

  manager->connectTrainer(kickr);
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::ready; }));
  ASSERT_TRUE(runUntil([&] { return manager->trainerControl().ergReady(); }));
  ASSERT_TRUE(runUntil([&] { return manager->trainerControl().powerRange().has_value(); }));
  EXPECT_EQ(manager->trainerControl().powerRange(), (PowerRange{0, 2000}));
  manager->trainerControl().setTargetPower(200);
  ASSERT_TRUE(runUntil([&] { return manager->trainerControl().lastSentTarget() == 200; }));

  update(trainerPath + "/service0010/char0011", "org.bluez.GattCharacteristic1",
         {{"Value", sdbus::Variant(std::vector<std::uint8_t>{0x40, 0x00, 0x64, 0x00, 0x96, 0x00})}});
  ASSERT_TRUE(runUntil([&] { return !samples.empty(); }));
  EXPECT_EQ(samples[0].power, 150);
  EXPECT_EQ(defaults.string(BLEManager::trainerKey), kickr);
}

TEST_F(BlueZTest, TheRadioGoingOffAndOnReconnectsTheTrainer) {
  manager->startScan();
  ASSERT_TRUE(runUntil([&] { return !manager->devices().empty(); }));
  manager->connectTrainer(kickr);
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::ready; }));

  update("/org/bluez/hci0", "org.bluez.Adapter1", {{"Powered", sdbus::Variant(false)}});
  ASSERT_TRUE(runUntil([&] { return manager->bluetooth() == BLEManager::Bluetooth::off; }));
  EXPECT_EQ(manager->trainerLink(), DeviceLink::idle);
  EXPECT_FALSE(manager->trainerControl().hasFTMS());

  update("/org/bluez/hci0", "org.bluez.Adapter1", {{"Powered", sdbus::Variant(true)}});
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::ready; }));
  ASSERT_TRUE(runUntil([&] { return manager->trainerControl().ergReady(); }));
}

TEST_F(BlueZTest, ADropIsReconnectedAndForgettingDisconnects) {
  manager->startScan();
  ASSERT_TRUE(runUntil([&] { return !manager->devices().empty(); }));
  manager->connectTrainer(kickr);
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::ready; }));
  update(trainerPath, "org.bluez.Device1", {{"Connected", sdbus::Variant(false)}});
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::ready; }));
  std::vector<std::string> notes;
  for (const auto& line : manager->log()) notes.push_back(line.substr(9));
  auto drop = std::find(notes.begin(), notes.end(), "Bike disconnected, reconnecting");
  ASSERT_NE(drop, notes.end());
  EXPECT_NE(std::find(drop, notes.end(), "Connected to KICKR"), notes.end());

  manager->forgetTrainer();
  EXPECT_EQ(manager->trainerLink(), DeviceLink::idle);
  EXPECT_FALSE(manager->hasSavedTrainer());
  auto device = sdbus::createProxy(*control, "org.bluez", trainerPath);
  ASSERT_TRUE(runUntil(
      [&] { return !device->getProperty("Connected").onInterface("org.bluez.Device1").get<bool>(); }));
  ASSERT_TRUE(runUntil([&] { return true; }));
  EXPECT_EQ(manager->trainerLink(), DeviceLink::idle);
}

}  // namespace
}  // namespace tavik
