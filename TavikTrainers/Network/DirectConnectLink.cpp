// The TCP link of the Direct Connect manager: opening, set-up of the
// trainer's services, the request pump, notifications, drops and retries.
#include "TavikTrainers/Codecs/FTMS.h"
#include "TavikTrainers/Network/DirectConnectManager.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"

namespace tavik {

namespace GATT = StandardGATT;

namespace {

constexpr double replyTimeout = 5;
constexpr double retryAfter = 3;
constexpr std::size_t receiveMaximum = 65536;

}  // namespace

void DirectConnectManager::open() {
  if (!wanted_) return;
  std::int64_t generation = ++generation_;
  assign(trainerLink_, DeviceLink::connecting);
  std::weak_ptr<bool> alive = alive_;
  connection_ = environment_.connect(
      wanted_->endpoint,
      [this, alive, generation](TcpConnection::State state, const std::optional<std::string>& error) {
        if (!alive.expired() && generation_ == generation) connectionState(state, error);
      });
  note("Connecting to " + wanted_->name + " over the network\u2026");
  connection_->start();
}

void DirectConnectManager::connectionState(TcpConnection::State state,
                                           const std::optional<std::string>& error) {
  switch (state) {
    case TcpConnection::State::waiting:
    case TcpConnection::State::failed:
      note("Network connection: " + error.value_or("unknown"));
      dropped();
      break;
    case TcpConnection::State::ready:
      assign(trainerLink_, DeviceLink::connected);
      note("Connected to " + trainerName_.value_or("the trainer") + " over the network");
      if (connection_) receive();
      discover();
      break;
    default:
      break;
  }
}

void DirectConnectManager::receive() {
  std::weak_ptr<bool> alive = alive_;
  std::int64_t generation = generation_;
  connection_->receive(1, receiveMaximum,
                       [this, alive, generation](std::optional<Bytes> bytes, bool complete,
                                                 const std::optional<std::string>& error) {
                         if (alive.expired() || generation_ != generation) return;
                         if (bytes && !bytes->empty())
                           for (const auto& frame : framer_.append(*bytes)) {
                             handle(frame);
                             if (generation_ != generation) return;  // a handler closed the link
                           }
                         if (complete || error) {
                           note("The trainer closed the network connection");
                           dropped();
                         } else if (connection_) {
                           receive();
                         }
                       });
}

void DirectConnectManager::handle(const DirectConnect::Frame& frame) {
  if (frame.message != DirectConnect::notification) {
    if (inFlight_ && frame.sequence == inFlight_->sequence) answered(frame);
    return;
  }
  if (frame.body.size() < 16) return;
  auto characteristic = DirectConnect::uuid(ByteView(frame.body).first(16));
  if (!characteristic) return;
  ByteView value = ByteView(frame.body).subspan(16);
  if (*characteristic == GATT::hrMeasurement) {
    auto rate = FTMS::parseHeartRate(value);
    if (rate && *rate != 0 && onHeartRate) onHeartRate(*rate);
    return;
  }
  trainerControl_.received(value, *characteristic);
}

void DirectConnectManager::discover() {
  queue(
      [](std::uint8_t seq) {
        return DirectConnect::request(DirectConnect::Message::discoverServices, seq, {});
      },
      [this](const std::optional<DirectConnect::Frame>& reply) {
        if (!reply || reply->response != 0) {
          note("The trainer didn't list its services");
          return;
        }
        auto services = DirectConnect::services(reply->body);
        trainerControl_.servicesFound(services);
        std::vector<BluetoothUUID> kept;
        const auto& wanted = wantedServices();
        for (const auto& service : services)
          if (service != GATT::ftms && std::find(wanted.begin(), wanted.end(), service) != wanted.end())
            kept.push_back(service);
        // The fitness machine service goes last, so its control point is
        // found once the trainer's other services are known.
        if (std::find(services.begin(), services.end(), GATT::ftms) != services.end())
          kept.push_back(GATT::ftms);
        for (const auto& service : kept) discoverCharacteristics(service);
        barrier([this] {
          if (trainerLink_ == DeviceLink::connected) assign(trainerLink_, DeviceLink::ready);
        });
      });
}

void DirectConnectManager::discoverCharacteristics(const BluetoothUUID& service) {
  queue(
      [&](std::uint8_t seq) {
        return DirectConnect::request(DirectConnect::Message::discoverCharacteristics, seq,
                                      DirectConnect::bytes(service));
      },
      [this](const std::optional<DirectConnect::Frame>& reply) {
        if (!reply || reply->response != 0) return;
        auto list = DirectConnect::characteristics(reply->body);
        if (!list) return;
        for (const auto& [characteristic, properties] : list->characteristics) {
          const auto& c = characteristic;
          if (c == GATT::indoorBikeData || c == GATT::powerMeasurement || c == GATT::hrMeasurement ||
              c == GATT::machineStatus || c == GATT::controlPoint) {
            subscribe(c);
          } else if (c == GATT::powerRange || c == GATT::machineFeature) {
            if (properties.contains(DirectConnect::Properties::read)) read(c);
          } else if (trainerControl_.driverNotifies(c) &&
                     properties.contains(DirectConnect::Properties::notify)) {
            subscribe(c);
          }
          trainerControl_.found(c);
        }
        trainerControl_.serviceFound(list->service);
      });
}

void DirectConnectManager::subscribe(const BluetoothUUID& characteristic) {
  queue([&](std::uint8_t seq) { return DirectConnect::enableNotifications(characteristic, seq); },
        [this, characteristic](const std::optional<DirectConnect::Frame>& reply) {
          if (!reply || reply->response != 0)
            note("Couldn't subscribe to " + characteristic.uuidString);
          else
            trainerControl_.notifying(characteristic);
        });
}

void DirectConnectManager::read(const BluetoothUUID& characteristic) {
  queue(
      [&](std::uint8_t seq) {
        return DirectConnect::request(DirectConnect::Message::readCharacteristic, seq,
                                      DirectConnect::bytes(characteristic));
      },
      [this](const std::optional<DirectConnect::Frame>& reply) {
        if (!reply || reply->response != 0) return;
        if (auto value = DirectConnect::value(reply->body))
          trainerControl_.received(value->data, value->characteristic);
      });
}

void DirectConnectManager::write(ByteView bytes, const BluetoothUUID& characteristic) {
  if (!connection_) return;
  queue([&](std::uint8_t seq) { return DirectConnect::write(bytes, characteristic, seq); },
        [this, characteristic](const std::optional<DirectConnect::Frame>& reply) {
          if (characteristic != GATT::controlPoint) return;
          if (!reply)
            trainerControl_.controlPointWriteFailed("No reply over the network");
          else if (reply->response != 0)
            trainerControl_.controlPointWriteFailed("Refused (code " + std::to_string(reply->response) + ")");
        });
}

DirectConnectManager::Done DirectConnectManager::guarded(Done done) {
  std::weak_ptr<bool> alive = alive_;
  return [alive, done = std::move(done)](const std::optional<DirectConnect::Frame>& frame) {
    if (!alive.expired()) done(frame);
  };
}

void DirectConnectManager::queue(const std::function<Bytes(std::uint8_t)>& build, Done done) {
  ++sequence_;  // wraps from 255 to 0
  pending_.push_back({sequence_, build(sequence_), guarded(std::move(done))});
  pump();
}

void DirectConnectManager::barrier(std::function<void()> action) {
  pending_.push_back({0, {}, guarded([action = std::move(action)](const auto&) { action(); })});
  pump();
}

void DirectConnectManager::pump() {
  while (!inFlight_ && connection_ && !pending_.empty()) {
    Request request = std::move(pending_.front());
    pending_.pop_front();
    if (request.bytes.empty()) {
      request.done(std::nullopt);
      continue;
    }
    std::uint8_t sequence = request.sequence;
    inFlight_ = InFlight{sequence, std::move(request.done)};
    connection_->send(std::move(request.bytes));
    std::int64_t generation = generation_;
    replyTimer_ = environment_.scheduler->sleep(replyTimeout, [this, generation, sequence] {
      if (generation_ != generation || !inFlight_ || inFlight_->sequence != sequence) return;
      note("No reply over the network");
      answered(std::nullopt);
    });
  }
}

void DirectConnectManager::answered(const std::optional<DirectConnect::Frame>& frame) {
  if (!inFlight_) return;
  Done done = std::move(inFlight_->done);
  inFlight_.reset();
  replyTimer_.cancel();
  done(frame);
  pump();
}

void DirectConnectManager::close(bool forgetting) {
  ++generation_;
  if (connection_) connection_->cancel();
  connection_.reset();
  framer_ = DirectConnect::Framer{};
  replyTimer_.cancel();
  pending_.clear();
  inFlight_.reset();
  trainerControl_.reset(forgetting);
  if (forgetting) {
    retry_.cancel();
    wanted_.reset();
  }
  assign(trainerLink_, DeviceLink::idle);
}

void DirectConnectManager::dropped() {
  close(false);
  if (!wanted_) return;
  assign(trainerLink_, DeviceLink::connecting);
  retry_ = environment_.scheduler->sleep(retryAfter, [this] {
    if (wanted_ && !connection_) open();
  });
}

}  // namespace tavik
