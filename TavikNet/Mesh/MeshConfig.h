#pragma once
// The settings of one mesh node: a plain value the node copies when made.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikNet/Discovery/ServiceDiscovery.h"
#include "TavikNet/Identity/Identity.h"
#include "TavikNet/Archive/ArchivePolicy.h"
#include "TavikNet/Mesh/NetCache.h"
#include "TavikNet/Wire/GossipItem.h"

namespace tavik {

struct TopicRule {
  static constexpr int defaultMaxBody = 1024;
  GossipItem::Scope scope{GossipItem::Scope::everywhere | GossipItem::Scope::durable};
  int maxBody = defaultMaxBody;
  friend bool operator==(const TopicRule&, const TopicRule&) = default;
};

struct MeshConfig {
  explicit MeshConfig(std::string network) : network(std::move(network)) {}

  std::string network;
  std::uint16_t port = 0;
  bool useDHT = true;
  bool useLAN = true;
  std::string localService = "_tavik._udp";
  int maxLinks = 40;
  std::vector<Endpoint> seeds;
  std::vector<std::string> seedHosts;
  std::vector<std::string> routerHosts;
  // The public DHT bootstrap nodes ("host:port"), resolved before routerHosts.
  std::vector<std::string> dhtRouters = {"router.bittorrent.com:6881", "router.utorrent.com:6881",
                                         "dht.transmissionbt.com:6881", "dht.libtorrent.org:25401"};
  // The DNS-SD service local discovery runs on; nothing leaves the local
  // network out of it.
  std::function<std::unique_ptr<ServiceDiscovery>()> serviceDiscovery = [] {
    return makeAvahiServiceDiscovery();
  };
  NetCache cache;
  std::optional<bool> relays;
  int relayBudget = 32000;
  int relayAllowance = 8000;
  int maxRelayedLinks = 16;
  int anchors = 2;
  std::function<std::optional<float>(std::uint8_t channel)> loopLength = [](std::uint8_t) {
    return std::optional<float>();
  };
  bool autoTick = true;
  int powBits = Identity::powBits;
  int maxObservers = 4;
  std::function<TopicRule(std::uint8_t topic)> topicRule = [](std::uint8_t) { return TopicRule(); };
  std::optional<ArchivePolicy> archive;
  bool archives = false;
  std::optional<std::filesystem::path> archiveDirectory;
};

}  // namespace tavik
