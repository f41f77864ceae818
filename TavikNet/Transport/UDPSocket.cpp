#include "TavikNet/Transport/UDPSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <asio.hpp>
#include <cstring>

#include "TavikNet/Address/HostLookup.h"
#include "TavikNet/Transport/NetError.h"
#include "TavikNet/Transport/PathMonitor.h"

#ifndef TAVIK_NET_LOOPBACK_ONLY
#define TAVIK_NET_LOOPBACK_ONLY 0
#endif

namespace tavik {

namespace {

std::atomic<bool> loopbackOnlyDefault{TAVIK_NET_LOOPBACK_ONLY != 0};
constexpr int bufferBytes = 1 << 20;
constexpr int drainLimit = 256;

asio::ip::udp::endpoint asioEndpoint(const Endpoint& e) {
  auto raw = e.bytes();
  asio::ip::address_v6::bytes_type bytes;
  std::copy(raw.begin(), raw.end(), bytes.begin());
  return {asio::ip::address_v6(bytes), e.port};
}

std::optional<Endpoint> endpointOf(const asio::ip::udp::endpoint& e) {
  if (e.address().is_v6()) {
    auto bytes = e.address().to_v6().to_bytes();
    return Endpoint::fromBytes(ByteView(bytes.data(), bytes.size()), e.port());
  }
  if (e.address().is_v4()) return Endpoint::v4(e.address().to_v4().to_uint(), e.port());
  return std::nullopt;
}

// The shared background queue of blocking lookups.
std::shared_ptr<SerialQueue> lookupQueue() {
  static std::shared_ptr<SerialQueue> queue = SerialQueue::threaded("taviknet.lookup");
  return queue;
}

}  // namespace

struct UDPSocket::Impl {
  asio::ip::udp::socket socket;
  std::shared_ptr<PathMonitor> monitor;
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(65536);
};

bool UDPSocket::defaultLoopbackOnly() {
  return loopbackOnlyDefault.load();
}

void UDPSocket::setDefaultLoopbackOnly(bool on) {
  loopbackOnlyDefault = on;
}

UDPSocket::UDPSocket(std::shared_ptr<SerialQueue> queue, Settings settings)
    : queue_(std::move(queue)), settings_(settings) {}

std::shared_ptr<UDPSocket> UDPSocket::open(std::uint16_t port, std::shared_ptr<SerialQueue> queue,
                                           Settings settings) {
  if (!queue || !queue->context()) throw std::invalid_argument("a UDP socket needs a threaded queue");
  std::shared_ptr<UDPSocket> self(new UDPSocket(queue, settings));
  self->impl_ = std::make_unique<Impl>(Impl{asio::ip::udp::socket(*queue->context()), nullptr});
  auto& socket = self->impl_->socket;
  asio::error_code error;
  socket.open(asio::ip::udp::v6(), error);
  if (error) throw NetError(NetError::Kind::socket, error.value());
  // Both families on one socket. Address reuse stays off: on Linux it would
  // let a second process bind the same port and share its datagrams.
  socket.set_option(asio::ip::v6_only(false), error);
  socket.set_option(asio::socket_base::receive_buffer_size(bufferBytes), error);
  socket.set_option(asio::socket_base::send_buffer_size(bufferBytes), error);
  Endpoint bindTo = settings.loopbackOnly ? Endpoint::local(port) : Endpoint{0, 0, port};
  socket.bind(asioEndpoint(bindTo), error);
  if (error) {
    int code = error.value();
    asio::error_code ignored;
    socket.close(ignored);
    throw NetError(NetError::Kind::bind, code);
  }
  auto local = socket.local_endpoint(error);
  if (!error) self->port_ = local.port();
  socket.non_blocking(true, error);
  if (settings.loopbackOnly) self->reach_ = NetworkReach{true, true, false, std::nullopt, false};
  return self;
}

UDPSocket::~UDPSocket() {
  close();
}

std::shared_ptr<UDPSocket> UDPSocket::open(std::uint16_t port, std::shared_ptr<SerialQueue> queue) {
  return open(port, std::move(queue), Settings{defaultLoopbackOnly()});
}

std::vector<Endpoint> UDPSocket::localEndpoints() {
  if (settings_.loopbackOnly) return {};
  return HostLookup::localEndpoints(port_);
}

void UDPSocket::start() {
  if (closed_) return;
  waitReadable();
  if (settings_.loopbackOnly) return;  // the path of a loopback socket never changes
  std::weak_ptr<UDPSocket> weak = weak_from_this();
  impl_->monitor = PathMonitor::make(*queue_->context(), [weak](const PathMonitor::Path& path) {
    if (auto self = weak.lock()) self->pathChanged(path.satisfied, path.ipv4, path.ipv6, path.expensive);
  });
  impl_->monitor->start();
}

void UDPSocket::waitReadable() {
  std::weak_ptr<UDPSocket> weak = weak_from_this();
  impl_->socket.async_wait(asio::ip::udp::socket::wait_read, [weak](const asio::error_code& error) {
    auto self = weak.lock();
    if (!self || error || self->closed_) return;
    self->drain();
    if (!self->closed_) self->waitReadable();
  });
}

void UDPSocket::drain() {
  auto& buffer = impl_->buffer;
  for (int i = 0; i < drainLimit && !closed_; ++i) {
    asio::ip::udp::endpoint sender;
    asio::error_code error;
    std::size_t n = impl_->socket.receive_from(asio::buffer(buffer), sender, 0, error);
    if (error || n < 1) return;
    auto from = endpointOf(sender);
    if (!from) continue;
    from = inboundSource(*from, reach_);
    if (settings_.loopbackOnly && !from->isLoopback()) continue;
    if (handler_) handler_(ByteView(buffer.data(), n), *from);
  }
}

bool UDPSocket::send(ByteView data, const Endpoint& to) {
  if (closed_) return false;
  if (!to.isUsable() && !to.isLoopback()) return false;
  if (settings_.loopbackOnly && !to.isLoopback()) return false;
  Endpoint target = outboundTarget(to, reach_);
  asio::error_code error;
  std::size_t n = impl_->socket.send_to(asio::buffer(data.data(), data.size()), asioEndpoint(target),
                                        MSG_NOSIGNAL, error);
  return !error && n == data.size();
}

Endpoint UDPSocket::inboundSource(const Endpoint& from, const NetworkReach& reach) {
  if (reach.nat64) {
    if (auto inside = reach.nat64->extract(from)) return *inside;
  }
  return from;
}

Endpoint UDPSocket::outboundTarget(const Endpoint& to, const NetworkReach& reach) {
  if (to.isV4() && !reach.ipv4 && !to.isPrivate() && reach.nat64) return *reach.nat64->synthesize(to);
  return to;
}

NetworkReach UDPSocket::reachAfter(const NetworkReach& current, bool online, bool ipv4, bool ipv6, bool expensive) {
  bool v6only = ipv6 && !ipv4;
  return NetworkReach{online, ipv4, ipv6, v6only ? current.nat64 : std::nullopt, expensive};
}

void UDPSocket::pathChanged(bool online, bool ipv4, bool ipv6, bool expensive) {
  apply(reachAfter(reach_, online, ipv4, ipv6, expensive));
  if (!(online && ipv6 && !ipv4)) return;
  std::weak_ptr<UDPSocket> weak = weak_from_this();
  auto queue = queue_;
  lookupQueue()->async([weak, queue] {
    auto prefix = NAT64Prefix::discover();
    queue->async([weak, prefix] {
      auto self = weak.lock();
      if (!self || self->reach_.ipv4 || !self->reach_.ipv6) return;
      self->apply(NetworkReach{self->reach_.online, false, true, prefix, self->reach_.expensive});
    });
  });
}

void UDPSocket::apply(const NetworkReach& reach) {
  if (reach == reach_) return;
  reach_ = reach;
  if (reachHandler_) reachHandler_(reach_);
}

void UDPSocket::close() {
  if (closed_) return;
  closed_ = true;
  asio::error_code ignored;
  if (impl_) {
    if (impl_->monitor) impl_->monitor->cancel();
    impl_->monitor.reset();
    impl_->socket.close(ignored);
  }
}

}  // namespace tavik
