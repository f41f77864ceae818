#pragma once
// Watches the machine's network path through a netlink route socket and
// reports what it allows: online, IPv4, IPv6, expensive. Reports arrive on
// the queue whose context the monitor was made on.
#include <functional>
#include <memory>

#include "TavikNet/Transport/NetworkReach.h"

namespace asio {
class io_context;
}

namespace tavik {

class PathMonitor : public std::enable_shared_from_this<PathMonitor> {
 public:
  struct Path {
    bool satisfied = false;
    bool ipv4 = false;
    bool ipv6 = false;
    bool expensive = false;
    friend bool operator==(const Path&, const Path&) = default;
  };
  using Handler = std::function<void(const Path&)>;

  // The path as the interface list shows it now: an up, non-loopback
  // interface with an IPv4 address gives IPv4, one with a global IPv6 address
  // IPv6; cellular modems ("ww…") make the path expensive.
  static Path current();

  static std::shared_ptr<PathMonitor> make(asio::io_context& context, Handler handler);
  ~PathMonitor();
  // Reports the current path at once, then after every change.
  void start();
  void cancel();

 private:
  struct Impl;
  explicit PathMonitor(std::unique_ptr<Impl> impl);
  void watch();
  std::unique_ptr<Impl> impl_;
};

}  // namespace tavik
