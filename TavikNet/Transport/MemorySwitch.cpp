#include "TavikNet/Transport/MemorySwitch.h"

#include <algorithm>
#include <stdexcept>

namespace tavik {

namespace {
constexpr std::uint64_t unitSteps = (1ULL << 53) + 1;
constexpr double twoToMinus53 = 1.0 / 9007199254740992.0;
}  // namespace

std::uint64_t SplitMix64::below(std::uint64_t bound) {
  std::uint64_t threshold = (0 - bound) % bound;
  while (true) {
    unsigned __int128 product = static_cast<unsigned __int128>(next()) * bound;
    if (static_cast<std::uint64_t>(product) >= threshold) return static_cast<std::uint64_t>(product >> 64);
  }
}

std::shared_ptr<MemorySwitch> MemorySwitch::make(double latency, double jitter, double loss,
                                                 std::uint64_t seed) {
  return std::shared_ptr<MemorySwitch>(new MemorySwitch(latency, jitter, loss, seed));
}

double MemorySwitch::unit() {
  return static_cast<double>(rng_.below(unitSteps)) * twoToMinus53;
}

double MemorySwitch::jitterDraw() {
  std::uint64_t r = rng_.below(unitSteps);
  if (r == unitSteps - 1) return jitter;
  return 2 * jitter * (static_cast<double>(r) * twoToMinus53) - jitter;
}

std::shared_ptr<MemoryTransport> MemorySwitch::makeTransport(std::optional<NAT> v4, bool v6, bool nat64) {
  std::int64_t id = nextHost_++;
  std::shared_ptr<MemoryTransport> transport(
      new MemoryTransport(weak_from_this(), id, nat64 ? std::nullopt : v4, nat64, nat64 || v6));
  hosts_[id] = transport;
  registerAddresses(*transport);
  return transport;
}

void MemorySwitch::registerAddresses(const MemoryTransport& transport) {
  if (transport.public4_) owners_[*transport.public4_] = transport.id_;
  if (transport.address6_) owners_[*transport.address6_] = transport.id_;
}

void MemorySwitch::unregister(std::int64_t host) {
  std::erase_if(owners_, [host](const auto& entry) { return entry.second == host; });
}

void MemorySwitch::remove(std::int64_t host) {
  hosts_.erase(host);
  unregister(host);
}

void MemorySwitch::move(MemoryTransport& transport) {
  unregister(transport.id_);
  transport.rehome(nextHost_++);
  registerAddresses(transport);
}

bool MemorySwitch::claim(const Endpoint& candidate, std::int64_t host) {
  auto [it, inserted] = owners_.emplace(candidate, host);
  return inserted || it->second == host;
}

void MemorySwitch::send(ByteView data, MemoryTransport& from, const Endpoint& to, double now) {
  auto source = from.outbound(to, now, mappingTimeout);
  if (!source) {
    ++stats_.filtered;
    return;
  }
  if (loss > 0 && loss > unit()) {
    ++stats_.dropped;
    return;
  }
  double j = jitterDraw();
  auto owner = owners_.find(to);
  if (owner == owners_.end()) {
    ++stats_.dropped;
    return;
  }
  inFlight_.push_back(
      {now + std::max(0.0, latency + j), Bytes(data.begin(), data.end()), *source, to, owner->second});
}

void MemorySwitch::forge(ByteView data, const Endpoint& from, const Endpoint& to, double now) {
  auto owner = owners_.find(to);
  if (owner == owners_.end()) return;
  inFlight_.push_back({now + latency, Bytes(data.begin(), data.end()), from, to, owner->second});
}

void MemorySwitch::deliver(double time) {
  std::vector<Datagram> due;
  std::vector<Datagram> rest;
  for (auto& d : inFlight_) (d.at <= time ? due : rest).push_back(std::move(d));
  inFlight_ = std::move(rest);
  std::stable_sort(due.begin(), due.end(), [](const Datagram& a, const Datagram& b) { return a.at < b.at; });
  for (const Datagram& d : due) {
    auto it = hosts_.find(d.host);
    if (it == hosts_.end()) {
      ++stats_.dropped;
      continue;
    }
    std::shared_ptr<MemoryTransport> host = it->second;
    if (!host->accepts(d.from, d.to, time, mappingTimeout)) {
      ++stats_.filtered;
      continue;
    }
    ++stats_.delivered;
    stats_.bytes += static_cast<std::int64_t>(d.data.size());
    host->receivedBytes_ += static_cast<std::int64_t>(d.data.size());
    if (host->handler_) host->handler_(d.data, d.from);
  }
}

MemoryTransport::MemoryTransport(std::weak_ptr<MemorySwitch> net, std::int64_t id,
                                 std::optional<MemorySwitch::NAT> nat, bool nat64, bool hasV6)
    : net_(std::move(net)), id_(id), nat_(nat), nat64_(nat64), hasV6_(hasV6), slot_(id) {
  reach_ = NetworkReach{true, nat_.has_value(), hasV6_,
                        nat64_ ? std::optional<NAT64Prefix>(NAT64Prefix::wellKnown()) : std::nullopt, false};
  assignAddresses();
}

void MemoryTransport::assignAddresses() {
  using NAT = MemorySwitch::NAT;
  public4_.reset();
  address6_.reset();
  if (nat64_ || nat_ == NAT::fullCone || nat_ == NAT::restricted)
    public4_ = Endpoint::v4(address4(), 30000);
  else if (nat_ == NAT::open)
    public4_ = Endpoint::v4(address4(), 6881);
  if (hasV6_) address6_ = Endpoint{0x20010DB800000000ULL, static_cast<std::uint64_t>(slot_), 6881};
}

void MemoryTransport::rehome(std::int64_t slot) {
  slot_ = slot;
  sentTo_.clear();
  symmetricPorts_.clear();
  symmetricOwners_.clear();
  assignAddresses();
  if (reachHandler_) reachHandler_(reach_);
}

std::vector<Endpoint> MemoryTransport::localEndpoints() {
  std::vector<Endpoint> out;
  if (nat_ == MemorySwitch::NAT::open && public4_) out.push_back(*public4_);
  if (address6_) out.push_back(*address6_);
  return out;
}

Endpoint MemoryTransport::endpoint() const {
  if (public4_) return *public4_;
  if (address6_) return *address6_;
  return Endpoint::v4(address4(), 0);
}

bool MemoryTransport::send(ByteView data, const Endpoint& to) {
  sentBytes_ += static_cast<std::int64_t>(data.size());
  if (auto net = net_.lock()) net->send(data, *this, to, now());
  return true;
}

void MemoryTransport::close() {
  if (auto net = net_.lock()) net->remove(id_);
}

std::optional<Endpoint> MemoryTransport::outbound(const Endpoint& to, double now, double timeout) {
  using NAT = MemorySwitch::NAT;
  std::erase_if(sentTo_, [&](const auto& entry) { return !(now - entry.second < 2 * timeout); });
  if (!to.isV4()) {
    if (!address6_) return std::nullopt;
    sentTo_[to] = now;
    return address6_;
  }
  if (nat64_ || nat_ == NAT::open || nat_ == NAT::fullCone || nat_ == NAT::restricted) {
    if (!public4_) return std::nullopt;
    sentTo_[to] = now;
    return public4_;
  }
  if (nat_ != NAT::symmetric) return std::nullopt;
  sentTo_[to] = now;
  if (auto it = symmetricPorts_.find(to); it != symmetricPorts_.end()) return it->second;
  Endpoint candidate = Endpoint::v4(address4(), nextSymmetricPort_);
  nextSymmetricPort_ = static_cast<std::uint16_t>(nextSymmetricPort_ + 1);
  auto net = net_.lock();
  if (!net || !net->claim(candidate, id_)) return std::nullopt;
  symmetricPorts_[to] = candidate;
  symmetricOwners_[candidate] = to;
  return candidate;
}

bool MemoryTransport::alive(const Endpoint& from, double t, double timeout) const {
  auto it = sentTo_.find(from);
  return it != sentTo_.end() && timeout > t - it->second;
}

bool MemoryTransport::accepts(const Endpoint& from, const Endpoint& to, double t, double timeout) const {
  using NAT = MemorySwitch::NAT;
  if (!to.isV4()) return address6_ && *address6_ == to && alive(from, t, timeout);
  if (nat64_) return public4_ == to && alive(from, t, timeout);
  if (!nat_) return false;
  switch (*nat_) {
    case NAT::open:
    case NAT::fullCone:
      return public4_ == to;
    case NAT::restricted:
      return public4_ == to && alive(from, t, timeout);
    case NAT::symmetric: {
      auto it = symmetricOwners_.find(to);
      return it != symmetricOwners_.end() && it->second == from && alive(from, t, timeout);
    }
    case NAT::blocked:
      return false;
  }
  return false;
}

}  // namespace tavik
