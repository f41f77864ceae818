#include <gtest/gtest.h>

#include <limits>

#include "TavikTrainers/Bluetooth/SensorConnection.h"

namespace tavik {
namespace {

using Action = SensorConnection::ReconnectWatch::Action;

const BleDeviceID strap = "00000000-0000-0000-0000-0000000000B1";
const BleDeviceID other = "00000000-0000-0000-0000-0000000000B2";

struct RecordingRadio : SensorRadio {
  void connect(const BleDeviceID& device) override { calls.push_back("connect " + device.substr(34)); }
  void disconnect(const BleDeviceID& device) override { calls.push_back("disconnect " + device.substr(34)); }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
};

class SensorConnectionTest : public ::testing::Test {
 protected:
  SensorConnectionTest() {
    connection.radio = &radio;
    connection.clock = [this] { return now; };
    connection.onNote = [this](const std::string& text) { notes.push_back(text); };
  }

  RecordingRadio radio;
  SensorConnection connection{"heart-rate strap"};
  double now = 100;
  std::vector<std::string> notes;
};

TEST(ReconnectWatch, BackOffsSaturate) {
  SensorConnection::ReconnectWatch watch;
  std::vector<double> waits;
  for (int i = 0; i < 7; ++i) waits.push_back(watch.lost(0));
  EXPECT_EQ(waits, (std::vector<double>{2, 4, 8, 16, 32, 60, 60}));
  watch.tries = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ(watch.lost(100), 60);
  EXPECT_EQ(watch.tries, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(watch.retryAt, 160);
  watch.restarts = 63;
  EXPECT_EQ(watch.silenceLimit(), 300);
  watch.restarts = 2;
  EXPECT_EQ(watch.silenceLimit(), 80);
}

TEST_F(SensorConnectionTest, EventsForOtherDevicesOrWhileIdleChangeNothing) {
  connection.connected(strap, std::string("Strap"));
  connection.lost(strap);
  connection.heard(strap);
  connection.check(true);
  EXPECT_EQ(connection.link(), DeviceLink::idle);
  connection.connect(strap, std::string("Strap"));
  radio.take();
  connection.connected(other, std::nullopt);
  connection.ready(strap);  // still connecting: ignored
  connection.lost(other);
  EXPECT_EQ(connection.link(), DeviceLink::connecting);
  connection.forget();
  connection.lost(strap);
  EXPECT_TRUE(notes.empty());
  EXPECT_EQ(radio.take(), std::vector<std::string>{"disconnect B1"});
}

TEST_F(SensorConnectionTest, ConnectingKeepsOrDropsTheName) {
  connection.connect(strap, std::string("Polar H10"));
  connection.connect(strap, std::nullopt);
  EXPECT_EQ(connection.name(), "Polar H10");
  connection.connect(other, std::nullopt);
  EXPECT_EQ(connection.name(), std::nullopt);
  EXPECT_EQ(radio.take(),
            (std::vector<std::string>{"connect B1", "connect B1", "disconnect B1", "connect B2"}));
}

TEST_F(SensorConnectionTest, FailuresBackOffAndDataStartsTheSeriesAgain) {
  connection.connect(strap, std::nullopt);
  for (int i = 0; i < 7; ++i) connection.lost(strap);
  EXPECT_EQ(notes.front(), "The heart-rate strap didn't connect: trying again in 2 s");
  EXPECT_EQ(notes[5], "The heart-rate strap didn't connect: trying again in 60 s");
  EXPECT_EQ(notes[6], "The heart-rate strap didn't connect: trying again in 60 s");
  radio.take();
  now += 59;
  connection.check(false);
  EXPECT_TRUE(radio.take().empty());
  now += 1;
  connection.check(false);  // a pending retry runs even when not riding
  EXPECT_EQ(radio.take(), std::vector<std::string>{"connect B1"});

  connection.connected(strap, std::nullopt);
  connection.heard(strap);
  connection.lost(strap);
  EXPECT_EQ(notes.back(), "The heart-rate strap dropped: reconnecting");
  EXPECT_EQ(radio.take(), std::vector<std::string>{"connect B1"});
  connection.lost(strap);
  EXPECT_EQ(notes.back(), "The heart-rate strap didn't connect: trying again in 2 s");
}

TEST_F(SensorConnectionTest, ASilentDeviceIsDroppedWhileRiding) {
  connection.connect(strap, std::nullopt);
  connection.connected(strap, std::nullopt);  // at 100
  connection.ready(strap);
  EXPECT_EQ(connection.link(), DeviceLink::ready);
  radio.take();
  for (now = 101; now < 120; ++now) connection.check(true);
  EXPECT_TRUE(radio.take().empty());
  connection.check(true);  // 120
  EXPECT_EQ(notes.back(), "Nothing from the heart-rate strap for 20 s: reconnecting");
  EXPECT_EQ(radio.take(), std::vector<std::string>{"disconnect B1"});
  now = 125;
  connection.check(true);  // no second restart before the drop
  EXPECT_TRUE(radio.take().empty());
  connection.lost(strap);
  EXPECT_EQ(radio.take(), std::vector<std::string>{"connect B1"});
  connection.connected(strap, std::nullopt);  // at 125
  now = 164;
  connection.check(true);
  EXPECT_TRUE(radio.take().empty());
  now = 165;
  connection.check(true);
  EXPECT_EQ(notes.back(), "Nothing from the heart-rate strap for 40 s: reconnecting");
}

TEST_F(SensorConnectionTest, NeverRestartedWhenNotRiding) {
  connection.connect(strap, std::nullopt);
  connection.connected(strap, std::nullopt);
  now = 1000;
  connection.check(false);
  EXPECT_EQ(radio.take(), std::vector<std::string>{"connect B1"});
}

TEST_F(SensorConnectionTest, DataBeforeTheConnectionDoesNotCount) {
  connection.connect(strap, std::nullopt);
  connection.heard(strap);
  connection.connected(strap, std::nullopt);
  connection.lost(strap);
  EXPECT_EQ(notes.back(), "The heart-rate strap didn't connect: trying again in 2 s");
}

TEST_F(SensorConnectionTest, RadioOffKeepsTheDevice) {
  connection.connect(strap, std::string("Strap"));
  connection.radioOff();
  EXPECT_EQ(connection.link(), DeviceLink::idle);
  EXPECT_EQ(connection.id(), strap);
  EXPECT_EQ(connection.name(), "Strap");
}

}  // namespace
}  // namespace tavik
