// The Direct Connect manager over real TCP on loopback, against a simulated
// trainer; its timers run on the fake clock, the sockets on an Asio loop.
#include <gtest/gtest.h>

#include <chrono>

#include "TavikTrainers/Network/AsioScheduler.h"
#include "TavikTrainers/Network/AsioTcpConnection.h"
#include "TavikTrainers/Network/DirectConnectManager.h"
#include "TavikTrainers/tests/Support/FakeLink.h"
#include "TavikTrainers/tests/Support/SimulatedTrainer.h"

namespace tavik {
namespace {

using testing::hex;

class DirectConnectLoopback : public ::testing::Test {
 protected:
  DirectConnectLoopback() {
    DirectConnectManager::Environment environment;
    environment.makeBrowser = [](const std::string&,
                                 ServiceBrowser::Handlers) -> std::unique_ptr<ServiceBrowser> {
      return nullptr;
    };
    environment.connect = AsioTcpConnection::connector(io);
    environment.scheduler = &clock;
    environment.defaults = &defaults;
    manager = std::make_unique<DirectConnectManager>(environment);
    manager->onNote = [this](const std::string& text) { notes.push_back(text); };
    manager->onBikeData = [this](const BikeData& sample) { samples.push_back(sample); };
  }

  // Runs the loop until the condition holds; a broken exchange fails the
  // test instead of hanging it.
  bool runUntil(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      io.run_one_for(std::chrono::milliseconds(50));
    }
    return true;
  }

  asio::io_context io;
  testing::SimulatedTrainer trainer{io};
  testing::ManualScheduler clock;
  MemoryKeyValueStore defaults;
  std::unique_ptr<DirectConnectManager> manager;
  std::vector<std::string> notes;
  std::vector<BikeData> samples;
};

TEST_F(DirectConnectLoopback, SetsUpTheTrainerAndTakesControl) {
  manager->connect("127.0.0.1", trainer.port(), std::string("Loopback trainer"));
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::ready; }));
  ASSERT_TRUE(runUntil([&] { return manager->trainerControl().ergReady(); }));
  EXPECT_EQ(manager->trainerControl().powerRange(), (PowerRange{0, 2000}));
  manager->trainerControl().setTargetPower(2500);
  ASSERT_TRUE(runUntil([&] { return manager->trainerControl().lastSentTarget() == 2000; }));

  trainer.notify(StandardGATT::indoorBikeData, hex("40 00 64 00 96 00"));
  ASSERT_TRUE(runUntil([&] { return !samples.empty(); }));
  EXPECT_EQ(samples[0].power, 150);
  EXPECT_EQ(trainer.requests().front(), (DirectConnect::Frame{0x01, 1, 0, {}}));
  EXPECT_EQ(notes.front(), "Connecting to Loopback trainer over the network\u2026");
}

TEST_F(DirectConnectLoopback, ADroppedTrainerIsReconnected) {
  manager->connect("127.0.0.1", trainer.port(), std::string("Loopback trainer"));
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::ready; }));
  trainer.hangUp();
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::connecting; }));
  EXPECT_EQ(notes.back(), "The trainer closed the network connection");
  clock.advance(3);
  ASSERT_TRUE(runUntil([&] { return manager->trainerLink() == DeviceLink::ready; }));
  EXPECT_EQ(trainer.connectionsAccepted(), 2);
}

TEST_F(DirectConnectLoopback, AnUnreachableTrainerFails) {
  std::uint16_t port = trainer.port();
  {
    // A port nobody listens on: take one and let it go.
    asio::ip::tcp::acceptor spare(io, {asio::ip::make_address("127.0.0.1"), 0});
    port = spare.local_endpoint().port();
  }
  manager->connect("127.0.0.1", port, std::string("Nobody"));
  ASSERT_TRUE(runUntil([&] { return notes.size() >= 2; }));
  EXPECT_EQ(notes[1].rfind("Network connection: ", 0), 0u);
  EXPECT_EQ(manager->trainerLink(), DeviceLink::connecting);
  manager->forgetTrainer();
}

TEST(AsioScheduler, RunsDueTasksAndSkipsCancelledOnes) {
  asio::io_context io;
  AsioScheduler scheduler(io);
  std::vector<int> ran;
  auto kept = scheduler.sleep(0, [&] { ran.push_back(1); });
  auto dropped = scheduler.sleep(0, [&] { ran.push_back(2); });
  dropped.cancel();
  double before = scheduler.now();
  io.run();
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_GE(scheduler.now(), before);
}

}  // namespace
}  // namespace tavik
