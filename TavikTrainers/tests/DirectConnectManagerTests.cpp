#include <gtest/gtest.h>

#include "TavikTrainers/Network/DirectConnectManager.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"
#include "TavikTrainers/tests/Support/FakeLink.h"
#include "TavikTrainers/tests/Support/FakeNetwork.h"

namespace tavik {
namespace {

using testing::hex;
using Frame = DirectConnect::Frame;
namespace DC = DirectConnect;
namespace GATT = StandardGATT;

Bytes frame(std::uint8_t message, std::uint8_t sequence, std::uint8_t response, const Bytes& body) {
  Bytes bytes{0x01,
              message,
              sequence,
              response,
              static_cast<std::uint8_t>(body.size() >> 8),
              static_cast<std::uint8_t>(body.size() & 0xFF)};
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Bytes characteristicList(const BluetoothUUID& service,
                         std::vector<std::pair<BluetoothUUID, std::uint8_t>> list) {
  Bytes body = DC::bytes(service);
  for (const auto& [uuid, properties] : list) {
    Bytes bytes = DC::bytes(uuid);
    body.insert(body.end(), bytes.begin(), bytes.end());
    body.push_back(properties);
  }
  return body;
}

BrowseResult result(const std::string& name, const std::string& host,
                    std::optional<std::string> services = {}) {
  BrowseResult r{name, {host, 36866}, std::nullopt};
  if (services) r.txt = std::map<std::string, std::string>{{"ble-service-uuids", *services}};
  return r;
}

class DirectConnectManagerTest : public ::testing::Test {
 protected:
  DirectConnectManagerTest() {
    DirectConnectManager::Environment environment;
    environment.makeBrowser = network.browsers();
    environment.connect = network.connector();
    environment.scheduler = &clock;
    environment.defaults = &defaults;
    manager = std::make_unique<DirectConnectManager>(environment);
    manager->onNote = [this](const std::string& text) { notes.push_back(text); };
    manager->onHeartRate = [this](double bpm) { heartRates.push_back(bpm); };
    manager->onBikeData = [this](const BikeData& sample) { samples.push_back(sample); };
  }

  std::vector<Frame> sentFrames() {
    DC::Framer framer;
    std::vector<Frame> frames;
    for (const auto& bytes : network.last().takeSent())
      for (auto& f : framer.append(bytes)) frames.push_back(std::move(f));
    if (!frames.empty()) lastSent = frames.back();
    return frames;
  }
  // Connects by address and makes the connection ready.
  void connectReady() {
    manager->connect("192.168.1.20", 36866, std::string("KICKR"));
    network.last().onState(TcpConnection::State::ready, std::nullopt);
  }
  // Answers the request in flight.
  void reply(std::uint8_t response, const Bytes& body = {}) {
    sentFrames();
    ASSERT_TRUE(lastSent);
    network.last().deliver(frame(lastSent->message, lastSent->sequence, response, body));
    lastSent.reset();
  }
  // Ready with an FTMS trainer that lists the given characteristics.
  void setUpFTMS(std::vector<std::pair<BluetoothUUID, std::uint8_t>> characteristics) {
    connectReady();
    reply(0, DC::bytes(GATT::ftms));
    reply(0, characteristicList(GATT::ftms, std::move(characteristics)));
  }

  testing::ManualScheduler clock;
  MemoryKeyValueStore defaults;
  testing::FakeNetwork network;
  std::unique_ptr<DirectConnectManager> manager;
  std::vector<std::string> notes;
  std::vector<double> heartRates;
  std::vector<BikeData> samples;
  std::optional<Frame> lastSent;
};

TEST_F(DirectConnectManagerTest, BrowsesOnceAndListsServicesByName) {
  manager->startBrowsing();
  manager->startBrowsing();
  EXPECT_EQ(network.browserTypes, std::vector<std::string>{"_wahoo-fitness-tnp._tcp"});
  EXPECT_TRUE(network.lastBrowser->started);
  EXPECT_TRUE(manager->isBrowsing());
  BrowseResult bare{std::nullopt, {"10.0.0.9", 1}, std::nullopt};
  network.lastBrowser->handlers.onResults(
      {result("alpha", "10.0.0.1", "0x1826,2ad2"), result("Zeta", "10.0.0.2"), bare});
  ASSERT_EQ(manager->devices().size(), 2u);
  EXPECT_EQ(manager->devices()[0].name, "Zeta");
  EXPECT_FALSE(manager->devices()[0].hasFTMS());
  EXPECT_EQ(manager->devices()[1].services, (std::vector<BluetoothUUID>{"1826", "2AD2"}));
  EXPECT_TRUE(manager->devices()[1].hasFTMS());
  manager->stopBrowsing();
  EXPECT_EQ(network.browsersCancelled, 1);
  EXPECT_FALSE(manager->isBrowsing());
  EXPECT_EQ(manager->devices().size(), 2u);
}

TEST_F(DirectConnectManagerTest, LocalNetworkRefusal) {
  manager->startBrowsing();
  auto& onState = network.lastBrowser->handlers.onState;
  onState(ServiceBrowser::State::waiting, -65570);
  EXPECT_TRUE(manager->localNetworkDenied());
  onState(ServiceBrowser::State::ready, std::nullopt);
  EXPECT_FALSE(manager->localNetworkDenied());
  onState(ServiceBrowser::State::failed, -65555);
  EXPECT_TRUE(manager->localNetworkDenied());
  onState(ServiceBrowser::State::ready, std::nullopt);
  onState(ServiceBrowser::State::failed, -65537);
  EXPECT_FALSE(manager->localNetworkDenied());
  EXPECT_TRUE(manager->isBrowsing());
  EXPECT_TRUE(notes.empty());
}

TEST_F(DirectConnectManagerTest, TheRememberedTrainerIsConnectedWhenItIsSeen) {
  defaults.set("tavik.dcTrainer", "KICKR 1234");
  manager->startBrowsing();
  network.lastBrowser->handlers.onResults({result("kickr 1234", "10.0.0.1")});
  EXPECT_TRUE(network.connections.empty());
  network.lastBrowser->handlers.onResults(
      {result("KICKR 1234", "10.0.0.1"), result("kickr 1234", "10.0.0.2")});
  ASSERT_EQ(network.connections.size(), 1u);
  EXPECT_EQ(network.last().endpoint, (NetworkEndpoint{"10.0.0.1", 36866}));
  EXPECT_EQ(manager->trainerLink(), DeviceLink::connecting);
  EXPECT_EQ(notes, std::vector<std::string>{"Connecting to KICKR 1234 over the network\u2026"});

  // Re-advertised at a new address while connecting: the next attempt uses it.
  network.lastBrowser->handlers.onResults({result("KICKR 1234", "10.0.0.7")});
  EXPECT_EQ(network.connections.size(), 1u);
  network.last().onState(TcpConnection::State::failed, std::string("Connection refused"));
  EXPECT_EQ(notes.back(), "Network connection: Connection refused");
  EXPECT_EQ(manager->trainerLink(), DeviceLink::connecting);
  clock.advance(3);
  ASSERT_EQ(network.connections.size(), 2u);
  EXPECT_EQ(network.last().endpoint, (NetworkEndpoint{"10.0.0.7", 36866}));

  network.last().onState(TcpConnection::State::ready, std::nullopt);
  network.lastBrowser->handlers.onResults({result("KICKR 1234", "10.0.0.8")});
  EXPECT_EQ(network.connections.size(), 2u);
  EXPECT_EQ(manager->devices()[0].endpoint.host, "10.0.0.8");
}

TEST_F(DirectConnectManagerTest, ConnectingRemembersAndForgettingForgets) {
  manager->connect(DirectConnectManager::Device{"NEO", {}, {"10.0.0.3", 36866}});
  EXPECT_TRUE(manager->hasSavedTrainer());
  EXPECT_EQ(manager->trainerName(), "NEO");
  manager->restart();  // connecting, wanted: drops and retries
  EXPECT_EQ(notes.back(), "Reconnecting over the network");
  manager->forgetTrainer();
  EXPECT_FALSE(manager->hasSavedTrainer());
  EXPECT_EQ(manager->trainerName(), std::nullopt);
  EXPECT_EQ(manager->trainerLink(), DeviceLink::idle);
  std::size_t made = network.connections.size();
  clock.advance(10);
  EXPECT_EQ(network.connections.size(), made);
  notes.clear();
  manager->restart();
  EXPECT_TRUE(notes.empty());
  manager->connect("10.0.0.4", 0, std::nullopt);
  EXPECT_EQ(manager->trainerName(), "10.0.0.4");
  EXPECT_EQ(network.last().endpoint.port, 36866);
  EXPECT_FALSE(manager->hasSavedTrainer());
}

TEST_F(DirectConnectManagerTest, SetUpFindsServicesWithFitnessMachineLast) {
  connectReady();
  EXPECT_EQ(manager->trainerLink(), DeviceLink::connected);
  EXPECT_EQ(notes.back(), "Connected to KICKR over the network");
  auto sent = sentFrames();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Frame{0x01, 1, 0, {}}));
  network.last().deliver(frame(
      0x01, 1, 0, concat({DC::bytes("1826"), DC::bytes("1818"), DC::bytes("FEE0"), DC::bytes("180D")})));
  sent = sentFrames();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Frame{0x02, 2, 0, DC::bytes("1818")}));
  reply(0, characteristicList("1818", {{GATT::powerMeasurement, 0x10}}));
  EXPECT_EQ(sentFrames()[0], (Frame{0x02, 3, 0, DC::bytes("180D")}));
  reply(4);  // refused: that service is not set up
  EXPECT_EQ(sentFrames()[0], (Frame{0x02, 4, 0, DC::bytes("1826")}));
  EXPECT_EQ(manager->trainerLink(), DeviceLink::connected);
  reply(0, characteristicList("1826", {{GATT::indoorBikeData, 0x00},
                                       {GATT::powerRange, 0x00},
                                       {GATT::machineFeature, 0x01},
                                       {GATT::controlPoint, 0x28}}));
  EXPECT_EQ(manager->trainerLink(), DeviceLink::ready);
  EXPECT_TRUE(manager->trainerControl().hasFTMS());
  // Subscriptions and reads queued by the replies go out one at a time.
  std::vector<Frame> requests;
  for (int i = 0; i < 5; ++i) {
    auto now = sentFrames();
    ASSERT_EQ(now.size(), 1u);
    requests.push_back(now[0]);
    network.last().deliver(frame(now[0].message, now[0].sequence, 0, {}));
  }
  EXPECT_EQ(requests[0], (Frame{0x05, 5, 0, concat({DC::bytes("2A63"), Bytes{0x01}})}));
  EXPECT_EQ(requests[1], (Frame{0x05, 6, 0, concat({DC::bytes("2AD2"), Bytes{0x01}})}));
  EXPECT_EQ(requests[2], (Frame{0x03, 7, 0, DC::bytes("2ACC")}));
  EXPECT_EQ(requests[3], (Frame{0x05, 8, 0, concat({DC::bytes("2AD9"), Bytes{0x01}})}));
  // The control point notifies: control is requested with a write.
  EXPECT_EQ(requests[4], (Frame{0x04, 9, 0, concat({DC::bytes("2AD9"), Bytes{0x00}})}));
}

TEST_F(DirectConnectManagerTest, AServiceListThatIsRefusedLeavesTheLinkConnected) {
  connectReady();
  reply(1);
  EXPECT_EQ(notes.back(), "The trainer didn't list its services");
  EXPECT_EQ(manager->trainerLink(), DeviceLink::connected);
}

TEST_F(DirectConnectManagerTest, ATrainerWithNoWantedServiceStillBecomesReady) {
  connectReady();
  reply(0, DC::bytes("FEE0"));
  EXPECT_EQ(manager->trainerLink(), DeviceLink::ready);
  EXPECT_TRUE(sentFrames().empty());
}

TEST_F(DirectConnectManagerTest, RepliesAreMatchedBySequenceAndTimeOut) {
  connectReady();
  network.last().deliver(frame(0x01, 9, 0, DC::bytes("1826")));  // another sequence: ignored
  EXPECT_EQ(manager->trainerControl().hasFTMS(), false);
  clock.advance(4.9);
  EXPECT_TRUE(notes.back() != "No reply over the network");
  clock.advance(0.1);
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "Connecting to KICKR over the network\u2026", "Connected to KICKR over the network",
                       "No reply over the network", "The trainer didn't list its services"}));
  network.last().deliver(frame(0x01, 1, 0, DC::bytes("1826")));  // too late
  EXPECT_EQ(manager->trainerLink(), DeviceLink::connected);
}

TEST_F(DirectConnectManagerTest, SequenceNumbersWrapAndContinueAcrossConnections) {
  connectReady();
  reply(0, {});  // ready, nothing else to ask
  std::vector<std::uint8_t> sequences;
  for (int i = 0; i < 256; ++i) {
    manager->restart();
    clock.advance(3);
    network.last().onState(TcpConnection::State::ready, std::nullopt);
    sequences.push_back(sentFrames()[0].sequence);
  }
  EXPECT_EQ(sequences[0], 2);
  EXPECT_EQ(sequences[253], 255);
  EXPECT_EQ(sequences[254], 0);
  EXPECT_EQ(sequences[255], 1);
}

TEST_F(DirectConnectManagerTest, NotificationsReachHeartRateAndTheControl) {
  setUpFTMS({{GATT::indoorBikeData, 0x10}});
  sentFrames();
  auto notify = [&](const BluetoothUUID& c, const Bytes& value) {
    return frame(0x06, 0, 0, concat({DC::bytes(c), value}));
  };
  // Two frames in one read, then one split over two reads.
  network.last().deliver(concat({notify("2A37", hex("00 48")), notify("2A37", hex("00 00"))}));
  Bytes split = notify("2AD2", hex("40 00 64 00 96 00"));
  network.last().deliver(Bytes(split.begin(), split.begin() + 10));
  EXPECT_TRUE(samples.empty());
  network.last().deliver(Bytes(split.begin() + 10, split.end()));
  network.last().deliver(frame(0x06, 0, 0, Bytes(15, 0x00)));
  network.last().deliver(notify("2A37", {}));
  EXPECT_EQ(heartRates, std::vector<double>{72});
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].power, 150);
}

TEST_F(DirectConnectManagerTest, ControlPointWritesThatFailReachTheControl) {
  setUpFTMS({{GATT::controlPoint, 0x28}});
  auto subscribe = sentFrames();
  network.last().deliver(frame(0x05, subscribe[0].sequence, 0, {}));
  auto request = sentFrames();
  ASSERT_EQ(request.size(), 1u);
  network.last().deliver(frame(0x04, request[0].sequence, 3, {}));
  EXPECT_EQ(notes.back(), "Write failed: Refused (code 3)");
  EXPECT_EQ(manager->trainerControl().control(), TrainerControl::Control::denied("Refused (code 3)"));
}

TEST_F(DirectConnectManagerTest, ClosingDropsPendingRequestsSilently) {
  connectReady();
  manager->forgetTrainer();
  clock.advance(10);
  EXPECT_EQ(notes.back(), "Connected to KICKR over the network");
  EXPECT_EQ(manager->trainerLink(), DeviceLink::idle);
}

TEST_F(DirectConnectManagerTest, AWaitingConnectionIsRetriedEveryThreeSeconds) {
  manager->connect("10.0.0.5", 36866, std::string("NEO"));
  for (int attempt = 1; attempt <= 3; ++attempt) {
    ASSERT_EQ(network.connections.size(), static_cast<std::size_t>(attempt));
    auto onState = network.last().onState;
    onState(TcpConnection::State::waiting, std::string("Network is unreachable"));
    EXPECT_EQ(manager->trainerLink(), DeviceLink::connecting);
    // A late event of the closed connection changes nothing.
    onState(TcpConnection::State::ready, std::nullopt);
    EXPECT_EQ(manager->trainerLink(), DeviceLink::connecting);
    clock.advance(2.9);
    EXPECT_EQ(network.connections.size(), static_cast<std::size_t>(attempt));
    clock.advance(0.1);
  }
  manager->forgetTrainer();
  clock.advance(10);
  EXPECT_EQ(network.connections.size(), 4u);
}

TEST_F(DirectConnectManagerTest, AClosedStreamIsADrop) {
  setUpFTMS({});
  network.last().closeStream();
  EXPECT_EQ(notes.back(), "The trainer closed the network connection");
  EXPECT_EQ(manager->trainerLink(), DeviceLink::connecting);
  EXPECT_FALSE(manager->trainerControl().hasFTMS());
  clock.advance(3);
  EXPECT_EQ(network.connections.size(), 2u);
}

}  // namespace
}  // namespace tavik
