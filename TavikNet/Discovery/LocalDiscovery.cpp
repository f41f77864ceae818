#include "TavikNet/Discovery/LocalDiscovery.h"

#include <charconv>
#include <set>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

LocalDiscovery::LocalDiscovery(Settings settings, std::shared_ptr<NodeQueue> queue,
                               std::unique_ptr<ServiceDiscovery> service)
    : settings_(std::move(settings)), queue_(std::move(queue)), service_(std::move(service)) {}

std::string LocalDiscovery::instanceName(const std::string& shortID) {
  auto draw = readBE<std::uint32_t>(crypto::randomBytes(4), 0) % 10000;
  return "tavik-" + shortID + "-" + std::to_string(draw);
}

ServiceDiscovery::TXTRecord LocalDiscovery::txtRecord(std::uint16_t port, const std::string& network,
                                                      const std::vector<Endpoint>& endpoints) {
  // A machine with many addresses would otherwise make a record that fails
  // to register, and the node would vanish from the local network.
  std::string list;
  std::size_t room = ServiceDiscovery::maxTXTString - 2;  // "e="
  for (const Endpoint& e : endpoints) {
    std::string piece = e.description();
    std::size_t needed = piece.size() + (list.empty() ? 0 : 1);
    if (list.size() + needed > room) continue;
    if (!list.empty()) list += ",";
    list += piece;
  }
  std::string name = network;
  if (name.size() > ServiceDiscovery::maxTXTString - 2) name.resize(ServiceDiscovery::maxTXTString - 2);
  return {{"p", std::to_string(port)}, {"e", list}, {"n", name}, {"v", version}};
}

std::vector<Endpoint> LocalDiscovery::endpointsOf(const std::vector<ServiceDiscovery::Result>& results,
                                                  const std::string& network,
                                                  const std::vector<Endpoint>& own) {
  std::set<Endpoint> ownAddresses;
  for (Endpoint e : own) {
    e.port = 0;
    ownAddresses.insert(e);
  }
  std::vector<Endpoint> out;
  for (const auto& result : results) {
    if (!result.txt) continue;
    const auto& txt = *result.txt;
    auto n = txt.find("n"), v = txt.find("v"), p = txt.find("p"), e = txt.find("e");
    if (n == txt.end() || n->second != network || v == txt.end() || v->second != version || p == txt.end() ||
        e == txt.end())
      continue;
    std::uint16_t port = 0;
    const std::string& text = p->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) continue;
    std::string_view list = e->second;
    while (!list.empty()) {
      std::size_t comma = list.find(',');
      std::string_view piece = list.substr(0, comma);
      list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
      auto endpoint = Endpoint::parse(piece);
      if (!endpoint) continue;
      Endpoint bare = *endpoint;
      bare.port = 0;
      if (ownAddresses.contains(bare)) out.push_back(Endpoint::local(port));
      out.push_back(*endpoint);
    }
  }
  return out;
}

void LocalDiscovery::start(double now) {
  if (running_ || !service_) return;
  running_ = true;
  lastReport_ = now;
  if (settings_.advertise) {
    auto addresses = settings_.addresses ? settings_.addresses() : std::vector<Endpoint>();
    service_->advertise(settings_.name, settings_.serviceType, settings_.port,
                        txtRecord(settings_.port, settings_.network, addresses));
  }
  std::weak_ptr<LocalDiscovery> weak = weak_from_this();
  std::weak_ptr<NodeQueue> queue = queue_;
  service_->browse(settings_.serviceType, [weak, queue](std::vector<ServiceDiscovery::Result> current) {
    auto q = queue.lock();
    if (!q) return;
    q->async([weak, current = std::move(current)] {
      if (auto self = weak.lock(); self && self->running_) self->report(current);
    });
  });
}

void LocalDiscovery::stop() {
  if (!running_) return;
  running_ = false;
  service_->stop();
}

void LocalDiscovery::poll(double now) {
  if (!running_ || now - lastReport_ <= reportInterval) return;
  lastReport_ = now;
  report(service_->results());
}

void LocalDiscovery::report(const std::vector<ServiceDiscovery::Result>& results) {
  auto own = settings_.addresses ? settings_.addresses() : std::vector<Endpoint>();
  auto found = endpointsOf(results, settings_.network, own);
  if (!found.empty() && settings_.onFound) settings_.onFound(found);
}

}  // namespace tavik
