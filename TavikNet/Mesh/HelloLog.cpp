#include "TavikNet/Mesh/HelloLog.h"

namespace tavik {

namespace {
bool sameHost(const Endpoint& a, const Endpoint& b) {
  if (a.isV4() != b.isV4()) return false;
  if (a.isV4()) return a.low == b.low;
  return a.high == b.high;
}
}  // namespace

std::optional<std::optional<Endpoint>> HelloLog::match(std::uint64_t time,
                                                       const std::optional<Endpoint>& from,
                                                       double now) const {
  auto slot = byTime.find(time);
  if (slot == byTime.end()) return std::nullopt;
  const ByEndpoint& sent = slot->second;
  if (auto exact = sent.find(from); exact != sent.end() && now - exact->second.at < lifetime) return from;
  if (!from) return std::nullopt;
  for (const auto& [to, hello] : sent) {
    if (to && sameHost(*to, *from) && now - hello.at < lifetime)
      return std::optional<std::optional<Endpoint>>(to);
  }
  return std::nullopt;
}

std::optional<HelloLog::Sent> HelloLog::take(std::uint64_t time, const std::optional<Endpoint>& from,
                                             double now) {
  auto matched = match(time, from, now);
  if (!matched) return std::nullopt;
  auto slot = byTime.find(time);
  auto entry = slot->second.find(*matched);
  Sent sent = std::move(entry->second);
  slot->second.erase(entry);
  if (slot->second.empty()) byTime.erase(slot);
  return sent;
}

void HelloLog::prune(double now) {
  for (auto slot = byTime.begin(); slot != byTime.end();) {
    std::erase_if(slot->second, [now](const auto& entry) { return !(now - entry.second.at < lifetime); });
    slot = slot->second.empty() ? byTime.erase(slot) : std::next(slot);
  }
}

std::size_t HelloLog::count() const {
  std::size_t n = 0;
  for (const auto& [time, sent] : byTime) n += sent.size();
  return n;
}

}  // namespace tavik
