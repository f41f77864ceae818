#pragma once
// A Direct Connect trainer on loopback TCP: it lists the fitness machine
// service, answers reads, subscriptions and writes, and answers control-point
// commands with indications, as a smart trainer does.
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <memory>
#include <vector>

#include "TavikTrainers/Codecs/DirectConnect.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"

namespace tavik::testing {

class SimulatedTrainer {
 public:
  explicit SimulatedTrainer(asio::io_context& io) : acceptor_(io, {asio::ip::make_address("127.0.0.1"), 0}) {
    accept();
  }

  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }
  int connectionsAccepted() const { return accepted_; }
  const std::vector<DirectConnect::Frame>& requests() const { return requests_; }

  // Closes the current connection, as a trainer that goes away.
  void hangUp() {
    std::error_code ignored;
    if (socket_) socket_->close(ignored);
    socket_.reset();
  }
  // Sends a notification of a characteristic.
  void notify(const BluetoothUUID& characteristic, const Bytes& value) {
    Bytes body = DirectConnect::bytes(characteristic);
    body.insert(body.end(), value.begin(), value.end());
    send(0x06, 0, 0, body);
  }

 private:
  void accept() {
    acceptor_.async_accept([this](const std::error_code& error, asio::ip::tcp::socket socket) {
      if (error) return;
      ++accepted_;
      socket_ = std::make_shared<asio::ip::tcp::socket>(std::move(socket));
      socket_->set_option(asio::ip::tcp::no_delay(true));
      framer_ = {};
      read(socket_);
      accept();
    });
  }

  void read(std::shared_ptr<asio::ip::tcp::socket> socket) {
    socket->async_read_some(asio::buffer(buffer_),
                            [this, socket](const std::error_code& error, std::size_t count) {
                              if (error || socket != socket_) return;
                              for (const auto& frame : framer_.append(ByteView(buffer_.data(), count)))
                                answer(frame);
                              read(socket);
                            });
  }

  void send(std::uint8_t message, std::uint8_t sequence, std::uint8_t response, const Bytes& body) {
    if (!socket_) return;
    auto bytes = std::make_shared<Bytes>(Bytes{0x01, message, sequence, response,
                                               static_cast<std::uint8_t>(body.size() >> 8),
                                               static_cast<std::uint8_t>(body.size() & 0xFF)});
    bytes->insert(bytes->end(), body.begin(), body.end());
    asio::async_write(*socket_, asio::buffer(*bytes), [bytes](const std::error_code&, std::size_t) {});
  }

  void answer(const DirectConnect::Frame& request) {
    namespace GATT = StandardGATT;
    requests_.push_back(request);
    switch (request.message) {
      case 0x01:
        send(0x01, request.sequence, 0, DirectConnect::bytes(GATT::ftms));
        break;
      case 0x02: {
        Bytes body = request.body;
        for (auto [uuid, properties] :
             {std::pair{GATT::indoorBikeData, 0x04}, std::pair{GATT::controlPoint, 0x04},
              std::pair{GATT::powerRange, 0x01}}) {
          Bytes bytes = DirectConnect::bytes(uuid);
          body.insert(body.end(), bytes.begin(), bytes.end());
          body.push_back(static_cast<std::uint8_t>(properties));
        }
        send(0x02, request.sequence, 0, body);
        break;
      }
      case 0x03: {
        Bytes body = request.body;
        for (std::uint8_t b : {0x00, 0x00, 0xD0, 0x07}) body.push_back(b);  // 0 to 2000 W
        send(0x03, request.sequence, 0, body);
        break;
      }
      case 0x04: {
        send(0x04, request.sequence, 0, {});
        auto value = DirectConnect::value(request.body);
        if (value && value->characteristic == GATT::controlPoint && !value->data.empty())
          notify(GATT::controlPoint, Bytes{0x80, value->data[0], 0x01});
        break;
      }
      default:
        send(request.message, request.sequence, 0, {});
        break;
    }
  }

  asio::ip::tcp::acceptor acceptor_;
  std::shared_ptr<asio::ip::tcp::socket> socket_;
  DirectConnect::Framer framer_;
  std::array<std::uint8_t, 4096> buffer_{};
  std::vector<DirectConnect::Frame> requests_;
  int accepted_ = 0;
};

}  // namespace tavik::testing
