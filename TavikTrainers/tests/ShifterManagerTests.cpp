#include <gtest/gtest.h>

#include "TavikTrainers/Shifters/ShifterManager.h"
#include "TavikTrainers/tests/Support/FakeLink.h"
#include "TavikTrainers/tests/Support/FakeNetwork.h"
#include "TavikTrainers/tests/Support/SimulatedCentral.h"

namespace tavik {
namespace {

using testing::hex;
using Link = ShifterManager::Link;

const BleDeviceID click = "00000000-0000-0000-0000-0000000000E1";
const BleDeviceID play = "00000000-0000-0000-0000-0000000000E2";
const BleDeviceID obc = "00000000-0000-0000-0000-0000000000E3";

class ShifterManagerTest : public ::testing::Test {
 protected:
  ShifterManagerTest() {
    ShifterManager::Environment environment;
    environment.makeCentral = [this](BleCentralDelegate& delegate) {
      auto made = std::make_unique<testing::SimulatedCentral>(delegate);
      central = made.get();
      return made;
    };
    environment.makeBrowser = network.browsers();
    environment.connect = network.connector();
    environment.scheduler = &clock;
    environment.defaults = &defaults;
    manager = std::make_unique<ShifterManager>(environment);
    manager->onShift = [this](int count) { shifts.push_back(count); };
    manager->onNote = [this](const std::string& text) { notes.push_back(text); };
  }
  void scanning() {
    manager->startScan();
    central->power(BleCentralState::poweredOn);
  }
  void advertise(const BleDeviceID& id, std::optional<std::string> name, std::optional<Bytes> maker,
                 std::vector<BluetoothUUID> services = {}) {
    manager->discovered(id, {std::move(name), std::move(services), std::move(maker)}, -60);
  }
  const ShifterManager::Device& device(const std::string& id) {
    for (const auto& d : manager->devices())
      if (d.id == id) return d;
    throw std::out_of_range(id);
  }
  // Connects a listed Zwift controller through its whole set-up.
  void setUpZwift(const BleDeviceID& id) {
    manager->connect(device(id));
    manager->connected(id);
    manager->servicesDiscovered(id, {ZwiftShifters::service});
    manager->characteristicsDiscovered(
        id, ZwiftShifters::service,
        {{ZwiftShifters::buttons, 0x10}, {ZwiftShifters::commands, 0x04}, {ZwiftShifters::answers, 0x20}});
    manager->notificationStateChanged(id, {ZwiftShifters::service, ZwiftShifters::answers}, true,
                                      std::nullopt);
  }
  Link link(const std::string& id) { return manager->connected().at(id); }

  testing::ManualScheduler clock;
  MemoryKeyValueStore defaults;
  testing::FakeNetwork network;
  testing::SimulatedCentral* central = nullptr;
  std::unique_ptr<ShifterManager> manager;
  std::vector<int> shifts;
  std::vector<std::string> notes;
};

TEST_F(ShifterManagerTest, ListsControllersFromTheirAdvertisements) {
  scanning();
  EXPECT_TRUE(manager->isScanning());
  advertise(click, "Zwift Click", hex("4A 09 09"));
  advertise(play, std::nullopt, hex("4A 09 02"));
  advertise(obc, "Lever", std::nullopt, {OpenBikeControl::service});
  advertise("00000000-0000-0000-0000-0000000000E4", "Speaker", hex("4C 00 02"));
  advertise(click, "Renamed", hex("4A 09 0A"));
  ASSERT_EQ(manager->devices().size(), 3u);
  EXPECT_EQ(device(click), (ShifterManager::Device{click, "Zwift Click", ShifterKind::zwiftClick, false}));
  EXPECT_EQ(device(play).name, "Controller");
  EXPECT_EQ(device(obc).kind, ShifterKind::openBikeControl);
}

TEST_F(ShifterManagerTest, ListsNetworkControllersByServiceName) {
  scanning();
  BrowseResult box{"Box", {"10.0.0.5", 7000}, std::map<std::string, std::string>{{"name", "Left lever"}}};
  BrowseResult bare{"Bare", {"10.0.0.6", 7000}, std::map<std::string, std::string>{{"name", ""}}};
  network.lastBrowser->handlers.onResults({box, bare});
  EXPECT_EQ(device("net:Box"),
            (ShifterManager::Device{"net:Box", "Left lever", ShifterKind::openBikeControl, true}));
  EXPECT_EQ(device("net:Bare").name, "Bare");
  EXPECT_EQ(network.browserTypes, std::vector<std::string>{"_openbikecontrol._tcp"});
}

TEST_F(ShifterManagerTest, AZwiftControllerIsGreetedAndShifts) {
  scanning();
  advertise(click, "Zwift Click", hex("4A 09 09"));
  setUpZwift(click);
  EXPECT_EQ(link(click), Link::ready);
  EXPECT_EQ(notes.back(), "Shifter Zwift Click connected");
  ASSERT_EQ(central->writes.size(), 1u);
  EXPECT_EQ(central->writes[0].bytes, ZwiftShifters::rideOn);
  EXPECT_FALSE(central->writes[0].withResponse);
  EXPECT_EQ(manager->remembered(), std::vector<std::string>{click});
  manager->valueUpdated(click, {ZwiftShifters::service, ZwiftShifters::buttons}, hex("37 08 00"));
  manager->valueUpdated(click, {ZwiftShifters::service, ZwiftShifters::buttons}, hex("37 08 00"));
  manager->valueUpdated(click, {ZwiftShifters::service, ZwiftShifters::answers}, hex("37 10 00"));
  EXPECT_EQ(shifts, std::vector<int>{1});
}

TEST_F(ShifterManagerTest, ASilentControllerIsMarkedQuietUntilItSpeaks) {
  scanning();
  advertise(click, "Zwift Click", hex("4A 09 0A"));
  setUpZwift(click);
  clock.advance(14.9);
  EXPECT_EQ(link(click), Link::ready);
  clock.advance(0.1);
  EXPECT_EQ(link(click), Link::quiet);
  EXPECT_EQ(notes.back(), "Zwift Click is connected but sends nothing: it may be locked to Zwift's app");
  manager->valueUpdated(click, {ZwiftShifters::service, ZwiftShifters::buttons}, hex("99"));
  EXPECT_EQ(link(click), Link::ready);
  EXPECT_TRUE(shifts.empty());
}

TEST_F(ShifterManagerTest, AtMostTwoInUseAndTheOldestGoes) {
  scanning();
  advertise(click, "A", hex("4A 09 09"));
  advertise(play, "B", hex("4A 09 02"));
  advertise(obc, "C", std::nullopt, {OpenBikeControl::service});
  manager->connect(device(click));
  manager->connect(device(play));
  manager->connect(device(play));  // already in use: nothing
  central->takeCalls();
  manager->connect(device(obc));
  EXPECT_EQ(manager->remembered(), (std::vector<std::string>{play, obc}));
  EXPECT_FALSE(manager->connected().count(click));
  EXPECT_EQ(central->takeCalls(), (std::vector<std::string>{"cancel " + click, "connect " + obc}));
  manager->disconnected(click);  // the forgotten one's drop: nothing more
  EXPECT_TRUE(central->takeCalls().empty());
}

TEST_F(ShifterManagerTest, DropsAndTheRadioGoingOffAndOn) {
  scanning();
  advertise(click, "A", hex("4A 09 09"));
  setUpZwift(click);
  central->takeCalls();
  manager->disconnected(click);
  EXPECT_EQ(link(click), Link::connecting);
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"connect " + click});
  manager->failedToConnect(click, std::string("gone"));
  EXPECT_EQ(central->takeCalls(), std::vector<std::string>{"connect " + click});

  central->power(BleCentralState::poweredOff);
  EXPECT_FALSE(manager->isScanning());
  EXPECT_EQ(link(click), Link::connecting);
  central->known.insert(click);
  central->power(BleCentralState::poweredOn);
  // Left connecting by the radio, the shifter is asked for again.
  EXPECT_EQ(central->takeCalls(), (std::vector<std::string>{"connect " + click, "scan"}));
}

TEST_F(ShifterManagerTest, RememberedShiftersAreOpenedAtLaunch) {
  defaults.set(ShifterManager::savedKey, std::vector<std::string>{click, "net:Box", play});
  manager->activate();
  EXPECT_NE(network.lastBrowser, nullptr);
  central->known = {click, play};
  central->power(BleCentralState::poweredOn);
  EXPECT_EQ(central->takeCalls(), (std::vector<std::string>{"connect " + click, "connect " + play}));
  network.lastBrowser->handlers.onResults({BrowseResult{"Box", {"10.0.0.5", 7000}, std::nullopt}});
  ASSERT_EQ(network.connections.size(), 1u);
  EXPECT_EQ(manager->names().at("net:Box"), "Box");
}

TEST_F(ShifterManagerTest, NetworkShiftersShiftAndReconnect) {
  defaults.set(ShifterManager::savedKey, std::vector<std::string>{"net:Box"});
  manager->activate();
  network.lastBrowser->handlers.onResults({BrowseResult{"Box", {"10.0.0.5", 7000}, std::nullopt}});
  network.last().onState(TcpConnection::State::ready, std::nullopt);
  EXPECT_EQ(link("net:Box"), Link::ready);
  EXPECT_EQ(notes.back(), "Shifter Box connected over the network");
  network.last().deliver(hex("01 01 01 02 05 06"));
  network.last().deliver(hex("01 02 01"));
  EXPECT_EQ(shifts, (std::vector<int>{1, -1}));
  network.last().closeStream();  // the peer finished
  EXPECT_EQ(link("net:Box"), Link::connecting);
  clock.advance(3);
  ASSERT_EQ(network.connections.size(), 2u);
  network.last().onState(TcpConnection::State::failed, std::string("refused"));
  manager->forget("net:Box");
  clock.advance(10);
  EXPECT_EQ(network.connections.size(), 2u);
  EXPECT_FALSE(manager->connected().count("net:Box"));
}

}  // namespace
}  // namespace tavik
