#pragma once
// What a mesh node sends and receives through: whole datagrams addressed by
// endpoint, and reports of how the host is connected. The node never touches
// sockets, so the same node runs over UDP and over the simulated switch.
#include <cstdint>
#include <functional>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Transport/NetworkReach.h"

namespace tavik {

class PacketTransport {
 public:
  using Handler = std::function<void(ByteView data, const Endpoint& from)>;
  using ReachHandler = std::function<void(const NetworkReach& reach)>;

  virtual ~PacketTransport() = default;

  virtual std::uint16_t port() const = 0;
  virtual NetworkReach reach() const = 0;
  virtual std::vector<Endpoint> localEndpoints() = 0;
  // Handlers run where the transport delivers (the node's queue).
  virtual void setHandler(Handler handler) = 0;
  virtual void setReachHandler(ReachHandler handler) = 0;
  virtual void start() = 0;
  // True when the datagram was handed over whole; nothing is queued or retried.
  virtual bool send(ByteView data, const Endpoint& to) = 0;
  virtual void close() = 0;
};

}  // namespace tavik
