#pragma once
// The real transport: one dual-stack UDP socket on a threaded serial queue,
// with the network path watched for reach changes. Datagrams and reach
// reports are delivered on that queue.
#include <atomic>
#include <memory>

#include "TavikNet/Transport/PacketTransport.h"
#include "TavikNet/Transport/SerialQueue.h"

namespace tavik {

class UDPSocket : public PacketTransport, public std::enable_shared_from_this<UDPSocket> {
 public:
  struct Settings {
    // Refuse every address outside loopback: bind to 127.0.0.1, send only to
    // loopback destinations and drop datagrams from anywhere else. Tests and
    // test builds run this way so they never reach past the machine.
    bool loopbackOnly = false;
  };
  // The process-wide default of `loopbackOnly`: on in builds configured with
  // TAVIK_NET_LOOPBACK_ONLY (the test presets), off otherwise.
  static bool defaultLoopbackOnly();
  static void setDefaultLoopbackOnly(bool on);

  // Binds `port` (0: the system chooses) on the queue's context; throws
  // NetError. The queue must be threaded.
  static std::shared_ptr<UDPSocket> open(std::uint16_t port, std::shared_ptr<SerialQueue> queue,
                                         Settings settings);
  // With the process-wide default settings.
  static std::shared_ptr<UDPSocket> open(std::uint16_t port, std::shared_ptr<SerialQueue> queue);
  ~UDPSocket() override;

  // The address rules of the socket, apart from the socket itself: a source
  // inside the NAT64 prefix is the IPv4 host it stands for; an IPv4 public
  // destination on an IPv6-only path goes to its address inside the prefix.
  static Endpoint inboundSource(const Endpoint& from, const NetworkReach& reach);
  static Endpoint outboundTarget(const Endpoint& to, const NetworkReach& reach);
  // The reach after a path report: the prefix is kept only on an IPv6-only path.
  static NetworkReach reachAfter(const NetworkReach& current, bool online, bool ipv4, bool ipv6, bool expensive);

  std::uint16_t port() const override { return port_; }
  NetworkReach reach() const override { return reach_; }
  std::vector<Endpoint> localEndpoints() override;
  void setHandler(Handler handler) override { handler_ = std::move(handler); }
  void setReachHandler(ReachHandler handler) override { reachHandler_ = std::move(handler); }
  void start() override;
  bool send(ByteView data, const Endpoint& to) override;
  void close() override;

 private:
  struct Impl;
  UDPSocket(std::shared_ptr<SerialQueue> queue, Settings settings);
  void waitReadable();
  void drain();
  void pathChanged(bool online, bool ipv4, bool ipv6, bool expensive);
  void apply(const NetworkReach& reach);

  std::shared_ptr<SerialQueue> queue_;
  Settings settings_;
  std::unique_ptr<Impl> impl_;
  std::uint16_t port_ = 0;
  NetworkReach reach_;
  Handler handler_;
  ReachHandler reachHandler_;
  bool closed_ = false;
};

}  // namespace tavik
