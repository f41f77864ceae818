#include "TavikTrainers/Network/AsioTcpConnection.h"

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <deque>

namespace tavik {

// Every pending operation holds the state; after `cancel()` no handler calls
// back, even when the operation completes.
struct AsioTcpConnection::Impl : std::enable_shared_from_this<Impl> {
  Impl(asio::io_context& io, NetworkEndpoint endpoint, StateHandler onState)
      : resolver(io), socket(io), endpoint(std::move(endpoint)), onState(std::move(onState)) {}

  void report(State state, const std::optional<std::string>& error = std::nullopt) {
    if (!cancelled && onState) onState(state, error);
  }

  void writeNext() {
    if (cancelled || writing || outbox.empty()) return;
    writing = true;
    auto self = shared_from_this();
    asio::async_write(socket, asio::buffer(outbox.front()),
                      [self](const std::error_code& error, std::size_t) {
                        self->writing = false;
                        if (self->cancelled) return;
                        self->outbox.pop_front();
                        // A failed write shows as a failed receive; nothing more to send.
                        if (error) self->outbox.clear();
                        self->writeNext();
                      });
  }

  asio::ip::tcp::resolver resolver;
  asio::ip::tcp::socket socket;
  NetworkEndpoint endpoint;
  StateHandler onState;
  std::deque<Bytes> outbox;
  Bytes inbox;
  bool writing = false;
  bool cancelled = false;
};

AsioTcpConnection::AsioTcpConnection(asio::io_context& io, NetworkEndpoint endpoint, StateHandler onState)
    : impl_(std::make_shared<Impl>(io, std::move(endpoint), std::move(onState))) {}

AsioTcpConnection::~AsioTcpConnection() {
  cancel();
}

TcpConnector AsioTcpConnection::connector(asio::io_context& io) {
  return [&io](const NetworkEndpoint& endpoint, StateHandler onState) {
    return std::make_unique<AsioTcpConnection>(io, endpoint, std::move(onState));
  };
}

void AsioTcpConnection::start() {
  auto impl = impl_;
  impl->report(State::preparing);
  impl->resolver.async_resolve(
      impl->endpoint.host, std::to_string(impl->endpoint.port),
      [impl](const std::error_code& error, const asio::ip::tcp::resolver::results_type& results) {
        if (impl->cancelled) return;
        if (error) return impl->report(State::failed, error.message());
        asio::async_connect(impl->socket, results,
                            [impl](const std::error_code& error, const asio::ip::tcp::endpoint&) {
                              if (impl->cancelled) return;
                              if (error) return impl->report(State::failed, error.message());
                              std::error_code ignored;
                              impl->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                              impl->report(State::ready);
                            });
      });
}

void AsioTcpConnection::cancel() {
  if (impl_->cancelled) return;
  impl_->cancelled = true;
  impl_->resolver.cancel();
  std::error_code ignored;
  impl_->socket.close(ignored);
}

void AsioTcpConnection::send(Bytes bytes) {
  impl_->outbox.push_back(std::move(bytes));
  impl_->writeNext();
}

void AsioTcpConnection::receive(std::size_t minimum, std::size_t maximum, ReceiveHandler then) {
  auto impl = impl_;
  impl->inbox.resize(std::max<std::size_t>(maximum, 1));
  asio::async_read(impl->socket, asio::buffer(impl->inbox),
                   asio::transfer_at_least(std::max<std::size_t>(minimum, 1)),
                   [impl, then = std::move(then)](const std::error_code& error, std::size_t count) {
                     if (impl->cancelled) return;
                     std::optional<Bytes> bytes;
                     if (count > 0) bytes = Bytes(impl->inbox.begin(), impl->inbox.begin() + count);
                     if (error == asio::error::eof) return then(bytes, true, std::nullopt);
                     if (error) return then(bytes, false, error.message());
                     then(bytes, false, std::nullopt);
                   });
}

}  // namespace tavik
