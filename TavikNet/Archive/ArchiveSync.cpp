#include "TavikNet/Archive/ArchiveSync.h"

#include <algorithm>

#include "TavikNet/Archive/ArchiveWire.h"

namespace tavik {

std::uint8_t ArchiveSync::Ask::linkKind() const {
  switch (kind) {
    case Kind::digests:
      return static_cast<std::uint8_t>(Wire::LinkKind::ledgerDigests);
    case Kind::entries:
      return static_cast<std::uint8_t>(Wire::LinkKind::ledgerEntries);
    case Kind::get:
      break;
  }
  return static_cast<std::uint8_t>(Wire::LinkKind::ledgerWant);
}

std::int64_t ArchiveSync::queued() const {
  std::int64_t n = 0;
  for (const auto& [key, s] : sources)
    n += static_cast<std::int64_t>(s.gets.size() + s.entries.size() + s.digests.size()) +
         (s.gather.empty() ? 0 : 1);
  return n;
}

void ArchiveSync::begin(const Bytes& p) {
  running = true;
  primary = p;
  differed = false;
  pulled = 0;
  sources.clear();
  order.clear();
  flights.clear();
  add(p);
  sources[p].digests.push_back({Ask::digests(0, 0), 0});
}

void ArchiveSync::add(const Bytes& key) {
  if (sources.contains(key)) return;
  sources.emplace(key, Source());
  order.push_back(key);
}

std::optional<ArchiveSync::Send> ArchiveSync::next(double now, std::int64_t window, TokenBucket& intake) {
  if (!running || static_cast<std::int64_t>(flights.size()) >= window || order.empty() ||
      rate.available(now) < 1)
    return std::nullopt;
  auto n = static_cast<int>(order.size());
  for (int i = 0; i < n; ++i) {
    const Bytes& key = order[static_cast<std::size_t>((turn + i) % n)];
    auto found = sources.find(key);
    if (found == sources.end() || now < found->second.busyUntil || !found->second.hasWork()) continue;
    // Work on a copy: packing the gathered slots counts only when chosen.
    Source s = found->second;
    if (s.gets.empty() && s.entries.empty() && s.digests.empty()) {
      s.gets.push_back({Ask::get(std::move(s.gather)), 0});
      s.gather.clear();
    }
    std::optional<Pending> chosen;
    if (!s.gets.empty()) {
      double need = std::min(intake.burst, static_cast<double>(s.gets.back().ask.slots.size()));
      if (intake.available(now) >= need) {
        intake.take(need, now);
        chosen = std::move(s.gets.back());
        s.gets.pop_back();
      }
    }
    for (auto* queue : {&s.entries, &s.digests}) {
      if (chosen || queue->empty()) continue;
      chosen = std::move(queue->back());
      queue->pop_back();
    }
    if (!chosen) continue;
    Bytes peer = key;
    found->second = std::move(s);
    rate.take(1, now);
    turn = (turn + i + 1) % n;
    std::set<ArchiveSlot> waiting;
    if (chosen->ask.kind == Ask::Kind::get)
      waiting.insert(chosen->ask.slots.begin(), chosen->ask.slots.end());
    flights.push_back({peer, chosen->ask, now, std::move(waiting), chosen->tries});
    mostInFlight = std::max(mostInFlight, static_cast<std::int64_t>(flights.size()));
    return Send{std::move(peer), std::move(chosen->ask)};
  }
  return std::nullopt;
}

bool ArchiveSync::answered(std::uint8_t level, std::uint16_t node,
                           const std::vector<ArchiveStore::Digest>& digests, const Bytes& from,
                           const ArchiveStore& store, const std::vector<Bytes>& helpers,
                           std::int64_t maxSources) {
  auto flight = std::find_if(flights.begin(), flights.end(), [&](const Flight& f) {
    return f.peer == from && f.ask.kind == Ask::Kind::digests && f.ask.level == level && f.ask.node == node;
  });
  if (flight == flights.end()) return false;
  flights.erase(flight);
  std::vector<int> diff = store.differing(level, node, digests);
  auto source = sources.find(from);
  if (diff.empty() || source == sources.end()) return true;
  if (level == 2) {
    for (int c : diff)
      source->second.entries.push_back(
          {Ask::entries(static_cast<std::uint16_t>(node * 16 + c), archiveSlotZero), 0});
  } else if (level == 1) {
    for (int c : diff)
      source->second.digests.push_back({Ask::digests(2, static_cast<std::uint16_t>(node * 16 + c)), 0});
  } else {
    if (primary == from) differed = true;
    std::vector<Bytes> targets{from};
    auto room = std::max<std::int64_t>(0, maxSources - static_cast<std::int64_t>(sources.size()));
    if (diff.size() >= 2) {
      for (const Bytes& h : helpers) {
        if (static_cast<std::int64_t>(targets.size()) - 1 >= room) break;
        if (h == from || sources.contains(h)) continue;
        add(h);
        targets.push_back(h);
      }
    }
    for (std::size_t j = 0; j < diff.size(); ++j)
      sources[targets[j % targets.size()]].digests.push_back(
          {Ask::digests(1, static_cast<std::uint16_t>(diff[j])), 0});
  }
  return true;
}

std::optional<std::vector<ArchiveStore::Entry>> ArchiveSync::answered(
    std::uint16_t leaf, const ArchiveSlot& cursor, bool more, const std::vector<ArchiveStore::Entry>& entries,
    const Bytes& from, const ArchiveStore& store, std::int64_t getSize,
    const ArchiveSlotMap<std::uint64_t>& refused) {
  auto flight = std::find_if(flights.begin(), flights.end(), [&](const Flight& f) {
    return f.peer == from && f.ask.kind == Ask::Kind::entries && f.ask.leaf == leaf && f.ask.cursor == cursor;
  });
  if (flight == flights.end()) return std::nullopt;
  flights.erase(flight);
  std::vector<ArchiveStore::Entry> mine;
  for (const auto& e : entries)
    if (e.slot.leaf() == leaf && !(e.slot < cursor)) mine.push_back(e);
  bool moreMine = more && !mine.empty();
  auto [want, offer] = store.compare(mine, leaf, cursor, moreMine);
  if (!refused.empty()) {
    ArchiveSlotMap<std::uint64_t> theirs;
    for (const auto& e : mine) theirs[e.slot] = std::max(theirs[e.slot], e.version);
    std::erase_if(want, [&](const ArchiveSlot& s) {
      auto r = refused.find(s);
      auto t = theirs.find(s);
      return r != refused.end() && t != theirs.end() && r->second == t->second;
    });
  }
  auto source = sources.find(from);
  if (source != sources.end()) {
    Source& s = source->second;
    if (moreMine) {
      auto largest = std::max_element(mine.begin(), mine.end(),
                                      [](const auto& a, const auto& b) { return a.slot < b.slot; });
      if (auto after = largest->slot.next()) s.entries.push_back({Ask::entries(leaf, *after), 0});
    }
    auto size = static_cast<std::size_t>(std::min<std::int64_t>(
        std::max<std::int64_t>(getSize, 1), static_cast<std::int64_t>(ArchiveWire::maxWant)));
    for (const ArchiveSlot& slot : want) {
      s.gather.push_back(slot);
      if (s.gather.size() >= size) {
        s.gets.push_back({Ask::get(std::move(s.gather)), 0});
        s.gather.clear();
      }
    }
  }
  return std::move(offer);
}

bool ArchiveSync::arrived(const ArchiveSlot& slot, const Bytes& from, double now, bool stored) {
  auto source = sources.find(from);
  if (stored && running && source != sources.end()) {
    ++pulled;
    ++totalPulled;
  }
  for (auto f = flights.begin(); f != flights.end(); ++f) {
    if (f->peer != from || !f->waiting.contains(slot)) continue;
    f->waiting.erase(slot);
    f->at = now;
    if (f->waiting.empty()) flights.erase(f);
    return true;
  }
  if (source == sources.end()) return false;
  auto& gets = source->second.gets;
  for (auto g = gets.rbegin(); g != gets.rend(); ++g) {
    auto& slots = g->ask.slots;
    if (std::find(slots.begin(), slots.end(), slot) == slots.end()) continue;
    std::erase(slots, slot);
    if (slots.empty()) gets.erase(std::next(g).base());
    break;
  }
  return false;
}

void ArchiveSync::requeue(const Flight& flight, int tries) {
  auto source = sources.find(flight.peer);
  if (source == sources.end()) return;
  Source& s = source->second;
  switch (flight.ask.kind) {
    case Ask::Kind::digests:
      s.digests.push_back({flight.ask, tries});
      break;
    case Ask::Kind::entries:
      s.entries.push_back({flight.ask, tries});
      break;
    case Ask::Kind::get:
      if (!flight.waiting.empty())
        s.gets.push_back({Ask::get({flight.waiting.begin(), flight.waiting.end()}), tries});
      break;
  }
}

void ArchiveSync::busy(std::uint8_t kind, const Bytes& from, double until) {
  auto source = sources.find(from);
  if (source == sources.end()) return;
  source->second.busyUntil = std::max(source->second.busyUntil, until);
  std::vector<Flight> kept;
  for (Flight& f : flights) {
    if (f.peer == from && f.ask.linkKind() == kind)
      requeue(f, f.tries);
    else
      kept.push_back(std::move(f));
  }
  flights = std::move(kept);
}

void ArchiveSync::expire(double now, double timeout) {
  std::vector<Flight> expired, kept;
  for (Flight& f : flights) (now - f.at > timeout ? expired : kept).push_back(std::move(f));
  flights = std::move(kept);
  for (const Flight& f : expired)
    if (f.tries <= 1) requeue(f, f.tries + 1);
}

void ArchiveSync::drop(const Bytes& key) {
  sources.erase(key);
  std::erase(order, key);
  std::erase_if(flights, [&](const Flight& f) { return f.peer == key; });
  turn = order.empty() ? 0 : turn % static_cast<int>(order.size());
}

bool ArchiveSync::finishIfDone(double now, double every) {
  if (!running || !flights.empty() || queued() > 0) return false;
  running = false;
  ++rounds;
  nextRound = pulled > 0 && differed ? now : now + every;
  sources.clear();
  order.clear();
  turn = 0;
  return true;
}

}  // namespace tavik
