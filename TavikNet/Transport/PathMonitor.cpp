#include "TavikNet/Transport/PathMonitor.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <asio.hpp>
#include <cstring>

#include "TavikNet/Address/HostLookup.h"

namespace tavik {

struct PathMonitor::Impl {
  asio::posix::stream_descriptor descriptor;
  Handler handler;
  std::array<char, 8192> buffer{};
  Path last;
  bool reported = false;
};

PathMonitor::Path PathMonitor::current() {
  Path path;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return path;
  for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK) || !entry->ifa_addr) continue;
    std::string name = entry->ifa_name ? entry->ifa_name : "";
    bool found = false;
    if (entry->ifa_addr->sa_family == AF_INET) {
      path.ipv4 = found = true;
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
      auto endpoint = Endpoint::fromBytes(ByteView(v6->sin6_addr.s6_addr, 16), 1);
      if (endpoint && endpoint->isGlobal()) path.ipv6 = found = true;
    }
    if (found && name.rfind("ww", 0) == 0) path.expensive = true;
  }
  freeifaddrs(list);
  path.satisfied = path.ipv4 || path.ipv6;
  return path;
}

PathMonitor::PathMonitor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::shared_ptr<PathMonitor> PathMonitor::make(asio::io_context& context, Handler handler) {
  int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
  auto impl = std::make_unique<Impl>(
      Impl{asio::posix::stream_descriptor(context), std::move(handler), {}, {}, false});
  if (fd >= 0) {
    sockaddr_nl address;
    std::memset(&address, 0, sizeof address);
    address.nl_family = AF_NETLINK;
    address.nl_groups =
        RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      impl->descriptor.assign(fd);
    else
      ::close(fd);
  }
  return std::shared_ptr<PathMonitor>(new PathMonitor(std::move(impl)));
}

PathMonitor::~PathMonitor() {
  cancel();
}

void PathMonitor::start() {
  impl_->last = current();
  impl_->reported = true;
  impl_->handler(impl_->last);
  watch();
}

void PathMonitor::watch() {
  if (!impl_->descriptor.is_open()) return;
  std::weak_ptr<PathMonitor> weak = weak_from_this();
  impl_->descriptor.async_read_some(asio::buffer(impl_->buffer),
                                    [weak](const asio::error_code& error, std::size_t) {
                                      auto self = weak.lock();
                                      if (!self || error == asio::error::operation_aborted) return;
                                      // Any route message may change the path; the interface list says how.
                                      Path path = current();
                                      if (!(path == self->impl_->last)) {
                                        self->impl_->last = path;
                                        self->impl_->handler(path);
                                      }
                                      if (!error) self->watch();
                                    });
}

void PathMonitor::cancel() {
  asio::error_code ignored;
  if (impl_ && impl_->descriptor.is_open()) impl_->descriptor.close(ignored);
}

}  // namespace tavik
