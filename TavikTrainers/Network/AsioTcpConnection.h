#pragma once
// A TCP stream with no-delay on an Asio event loop.
#include <asio/io_context.hpp>
#include <memory>

#include "TavikTrainers/Platform/NetworkServices.h"

namespace tavik {

class AsioTcpConnection : public TcpConnection {
 public:
  AsioTcpConnection(asio::io_context& io, NetworkEndpoint endpoint, StateHandler onState);
  ~AsioTcpConnection() override;

  static TcpConnector connector(asio::io_context& io);

  void start() override;
  void cancel() override;
  void send(Bytes bytes) override;
  void receive(std::size_t minimum, std::size_t maximum, ReceiveHandler then) override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace tavik
