// Flood defences: greeting admission before any signature check, stateless
// cookies under load, the budget of the node's own greetings, provisional
// peers, penalties and bans, the link-packet allowance and their upkeep.
#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Bytes/ByteWriter.h"
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {
constexpr std::size_t maxProfile = 1024;
constexpr double busyFor = 10;
constexpr double cookieLife = 50;
constexpr double cookieAnswerGap = 1;
constexpr std::size_t maxHeldCookies = 1024;
constexpr double banPoints = 100;
constexpr double banFor = 600;
constexpr double keyRotation = 60;
constexpr double tidyEvery = 10;
}  // namespace

bool MeshNode::admitGreeting(const Wire::Signed& frame, const Handshake& h, const Endpoint& from,
                             const std::optional<Bytes>& relayedBy, std::size_t size) {
  double now = clock_();
  auto& d = defences_;
  const Bytes& sender = frame.sender;
  auto refuseAndCount = [&] {
    ++d.stats.greetingsRefused;
    return false;
  };
  if (d.isBanned(sender, now)) return false;
  if (h.card.network != config_.network) return false;
  if (!Identity::checkWork(sender, h.card.pow, config_.powBits)) return false;
  if (h.card.profile.size() > maxProfile) return false;
  if (!d.greetFromKey.take(sender, 1, now)) return refuseAndCount();
  if (frame.kind == Wire::SignedKind::welcome)
    return hellos_.match(h.echo, relayedBy ? std::nullopt : std::optional<Endpoint>(from), now).has_value();
  if (relayedBy) {
    if (!d.greetBudget.take(1, now)) return refuseAndCount();
    ++d.stats.greetingsAnswered;
    return true;
  }
  auto known = peers_.find(sender);
  if (known != peers_.end() && known->second.linked && known->second.endpoint == from) return true;
  if (!from.isPrivate() && !sentTo_.contains(from)) unsolicitedAt_ = now;
  if (!d.greetFromEndpoint.take(from, 1, now)) return refuseAndCount();
  if (!d.greetFromHost.take(from.site(), 1, now)) return refuseAndCount();
  if (h.cookie && (*h.cookie == makeCookie(from, sender, d.cookieKey) ||
                   *h.cookie == makeCookie(from, sender, d.oldCookieKey))) {
    ++d.stats.greetingsAnswered;
    return true;
  }
  if (!(d.busyUntil > now)) {
    if (!d.greetBudget.take(1, now)) {
      d.busyUntil = now + busyFor;
    } else {
      bool full = known != peers_.end() && known->second.linked && !known->second.withholds;
      if (size >= welcomeSize(frame.time, from, full)) {
        ++d.stats.greetingsAnswered;
        return true;
      }
    }
  }
  if (!d.cookieBudget.take(1, now)) return false;
  raw(Wire::cookie(makeCookie(from, sender, d.cookieKey), frame.time), from);
  ++d.stats.cookiesSent;
  return false;
}

std::size_t MeshNode::welcomeSize(std::uint64_t echo, const std::optional<Endpoint>& seen, bool full) const {
  Handshake h = fill(exchange_, !full);
  h.echo = echo;
  h.seen = seen;
  return h.encoded().size() + 44 + 64;
}

Bytes MeshNode::makeCookie(const Endpoint& endpoint, ByteView sender, const Defences::Key& key) {
  ByteWriter input(19 + sender.size());
  endpoint.write(input);
  input.bytes(sender);
  auto mac = crypto::hmacSha256(key, input.data());
  return Bytes(mac.begin(), mac.begin() + Wire::cookieSize);
}

void MeshNode::receiveCookie(ByteView data, const Endpoint& from) {
  double now = clock_();
  auto frame = Wire::readCookie(data);
  if (!frame) return;
  auto sent = hellos_.take(frame->echo, from, now);
  if (!sent) return;
  auto& d = defences_;
  if (d.cookiesHeld.size() > maxHeldCookies)
    std::erase_if(d.cookiesHeld, [now](const auto& e) { return !(now - e.second.at < cookieLife); });
  d.cookiesHeld.insert_or_assign(from, Defences::HeldCookie{frame->cookie, now});
  if (auto answered = d.cookieAnswered.find(from);
      answered != d.cookieAnswered.end() && now - answered->second <= cookieAnswerGap)
    return;
  bool proved = false;
  if (sent->peer) {
    auto it = peers_.find(*sent->peer);
    proved = it != peers_.end() && it->second.linked && it->second.endpoint == from;
  }
  if (!mayGreet(from, proved)) return;
  d.cookieAnswered[from] = now;
  bool full = sent->peer ? cardGoes(*sent->peer, proved) : false;
  Bytes hello = makeHello(true, frame->cookie, sent->exchange, full);
  noteSent(hello, from, sent->exchange, sent->peer, full);
  raw(hello, from);
}

std::optional<Bytes> MeshNode::heldCookie(const Endpoint& endpoint) const {
  auto it = defences_.cookiesHeld.find(endpoint);
  if (it == defences_.cookiesHeld.end() || !(clock_() - it->second.at < cookieLife)) return std::nullopt;
  return it->second.cookie;
}

bool MeshNode::mayGreet(const Endpoint& endpoint, bool proved) {
  if (proved) return true;
  double now = clock_();
  if (defences_.greetTo.take(endpoint, 1, now) && defences_.greetOutBudget.take(1, now)) return true;
  ++defences_.stats.greetingsHeld;
  return false;
}

void MeshNode::noteProvisional(const Bytes& key) {
  auto& provisional = defences_.provisional;
  provisional[key] = clock_();
  std::size_t limit = card_.role == NodeRole::peer ? 512 : 4096;
  if (provisional.size() <= limit) return;
  auto oldest = std::min_element(provisional.begin(), provisional.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
  forgetProvisional(oldest->first);
}

void MeshNode::forgetProvisional(const Bytes& key) {
  Bytes copy = key;  // the key may live in the map entry removed below
  defences_.provisional.erase(copy);
  auto it = peers_.find(copy);
  if (it == peers_.end() || it->second.linked) return;
  linkIndex_.erase(myLinkFor(copy));
  peers_.erase(it);
}

void MeshNode::penalise(const Bytes& key, double points, double now) {
  auto& d = defences_;
  auto old = d.scores.find(key);
  double decayed = old == d.scores.end() ? 0 : std::max(0.0, old->second.points - (now - old->second.at));
  double total = points + decayed;
  if (total < banPoints) {
    d.scores.insert_or_assign(key, Defences::Score{total, now});
    return;
  }
  Bytes copy = key;
  d.scores.erase(copy);
  d.banned[copy] = now + banFor;
  ++d.stats.peersBanned;
  auto it = peers_.find(copy);
  if (it != peers_.end() && it->second.linked) sendLink(Wire::LinkKind::bye, {}, copy);
  unlink(copy, false);
  linkIndex_.erase(myLinkFor(copy));
  peers_.erase(copy);
  seats_.erase(copy);
}

bool MeshNode::admitLinkPacket(const Bytes& key, Wire::LinkKind kind, ByteView payload, double now) {
  auto& d = defences_;
  if (d.isBanned(key, now)) return false;
  using Kind = Wire::LinkKind;
  if (kind == Kind::relayed) {
    if (payload.size() < 33) return false;
    if (!d.relayedVia.take(key, 1, now)) return false;
    return d.relayedFrom.take(Bytes(payload.begin(), payload.begin() + 32), 1, now);
  }
  if (kind == Kind::gossip) return d.linkGossip.take(key, 1, now);
  if (Wire::isLedger(kind)) {
    auto it = peers_.find(key);
    if (it == peers_.end() || !(it->second.archives || it->second.ledgerClient)) return false;
  }
  if (d.linkPackets.take(key, 1, now)) return true;
  penalise(key, 0.2, now);
  return false;
}

void MeshNode::overAllowance(const Bytes& writer, std::uint64_t time, double now) {
  auto& d = defences_;
  ++d.stats.itemsRefused;
  if (std::abs(static_cast<double>(time) / 1000 - wall_()) >= 30) return;
  auto [entry, fresh] = d.writerDrops.try_emplace(writer, Defences::Drops{0, now});
  if (now - entry->second.since > 120) entry->second = Defences::Drops{0, now};
  if (++entry->second.count < 30) return;
  d.writerDrops.erase(entry);
  d.muted[writer] = now + banFor;
  ++d.stats.writersMuted;
  auto it = peers_.find(writer);
  if (it != peers_.end() && it->second.linked) penalise(writer, banPoints, now);
}

void MeshNode::defenceUpkeep(double now) {
  auto& d = defences_;
  if (now - d.cookieKeyAt > keyRotation) {
    d.oldCookieKey = d.cookieKey;
    d.cookieKey = Defences::randomKey();
    d.cookieKeyAt = now;
  }
  if (now - d.lastTidy <= tidyEvery) return;
  d.lastTidy = now;
  std::vector<Bytes> expired;
  for (const auto& [key, at] : d.provisional)
    if (now - at > 60) expired.push_back(key);
  for (const Bytes& key : expired) forgetProvisional(key);
  std::erase_if(d.banned, [now](const auto& e) { return !(e.second > now); });
  std::erase_if(d.muted, [now](const auto& e) { return !(e.second > now); });
  std::erase_if(d.scores, [now](const auto& e) { return !(e.second.points > now - e.second.at); });
  std::erase_if(d.writerDrops, [now](const auto& e) { return !(now - e.second.since < 120); });
  std::erase_if(d.cookiesHeld, [now](const auto& e) { return !(now - e.second.at < cookieLife); });
  std::erase_if(d.cookieAnswered, [now](const auto& e) { return !(now - e.second < 5); });
  d.greetFromEndpoint.tidy(now);
  d.greetFromHost.tidy(now);
  d.greetFromKey.tidy(now);
  d.greetTo.tidy(now);
  d.linkPackets.tidy(now);
  d.linkGossip.tidy(now);
  d.relayedFrom.tidy(now);
  d.relayedVia.tidy(now);
  d.relayGreetings.tidy(now);
  d.relayReplies.tidy(now);
  d.linkItems.tidy(now);
  d.writers.tidy(now);
}

}  // namespace tavik
