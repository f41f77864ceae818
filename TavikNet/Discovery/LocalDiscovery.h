#pragma once
// Finding the nodes of one network on the local network: the node advertises
// a DNS-SD service whose TXT record names the network and the node's UDP
// endpoints, browses the same type, and hands the endpoints of every instance
// of the same network to the node. Mesh traffic never goes to the DNS-SD
// service itself, only to the advertised endpoints.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Discovery/ServiceDiscovery.h"
#include "TavikNet/Transport/NodeQueue.h"

namespace tavik {

class LocalDiscovery : public std::enable_shared_from_this<LocalDiscovery> {
 public:
  static constexpr double reportInterval = 20;
  static constexpr const char* version = "2";

  struct Settings {
    std::string serviceType = "_tavik._udp";
    std::string name;
    std::uint16_t port = 0;
    std::string network;
    bool advertise = true;
    std::function<std::vector<Endpoint>()> addresses;
    std::function<void(const std::vector<Endpoint>&)> onFound;
  };

  LocalDiscovery(Settings settings, std::shared_ptr<NodeQueue> queue,
                 std::unique_ptr<ServiceDiscovery> service);

  // On the node queue.
  void start(double now);
  void stop();
  // Reports the current results again once `reportInterval` has passed.
  void poll(double now);

  const Settings& settings() const { return settings_; }
  // The TXT record this node advertises; endpoints that would take the "e"
  // string past a TXT string's 255 bytes are left out.
  static ServiceDiscovery::TXTRecord txtRecord(std::uint16_t port, const std::string& network,
                                               const std::vector<Endpoint>& endpoints);
  // The endpoints of every result of `network`, with loopback at the
  // advertised port in front of any of this machine's own addresses.
  static std::vector<Endpoint> endpointsOf(const std::vector<ServiceDiscovery::Result>& results,
                                           const std::string& network, const std::vector<Endpoint>& own);
  // The instance name: "tavik-", the short id, "-" and a number up to 9999.
  static std::string instanceName(const std::string& shortID);

 private:
  void report(const std::vector<ServiceDiscovery::Result>& results);

  Settings settings_;
  std::shared_ptr<NodeQueue> queue_;
  std::unique_ptr<ServiceDiscovery> service_;
  bool running_ = false;
  double lastReport_ = 0;
};

}  // namespace tavik
