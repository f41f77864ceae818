// Fetching archived records for the owner by slot, and taking in the
// records that peers send in answer to wants.
#include <algorithm>

#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {

constexpr std::size_t fetchMax = 4096;
constexpr int asksMax = 3;
constexpr double oversizePoints = 10;
constexpr double badSignaturePoints = 50;

}  // namespace

void MeshNode::fetch(const std::vector<Bytes>& slots) {
  std::vector<ArchiveSlot> parsed;
  for (const Bytes& bytes : slots)
    if (auto s = ArchiveSlot::from(bytes)) parsed.push_back(*s);
  queue_->async([weak = weak_from_this(), parsed = std::move(parsed)] {
    if (auto self = weak.lock()) self->fetchOnQueue(parsed);
  });
}

void MeshNode::fetchOnQueue(const std::vector<ArchiveSlot>& slots) {
  ArchiveRun& run = archive_;
  if (!run.started || slots.empty()) return;
  std::size_t n = std::min(slots.size(), fetchMax);
  for (std::size_t i = 0; i < n; ++i) {
    const ArchiveSlot& s = slots[i];
    if (const auto* held = run.store.record(s)) {
      if (auto opened = run.open(held->raw)) {
        raiseArchived(*opened);
        continue;
      }
    }
    if (!run.fetches.contains(s) && run.fetches.size() < fetchMax)
      run.fetches.emplace(s, ArchiveRun::Fetch{});
  }
}

void MeshNode::fetchTick(double now) {
  ArchiveRun& run = archive_;
  if (run.fetches.empty()) return;
  for (auto it = run.fetches.begin(); it != run.fetches.end();) {
    ArchiveRun::Fetch& f = it->second;
    if (f.asked && now - f.at > run.budgets.fetchTimeout) {
      if (f.tries >= asksMax) {
        it = run.fetches.erase(it);
        continue;
      }
      f.asked.reset();
      f.at = now;
    }
    ++it;
  }
  std::vector<Bytes> peers;
  for (const Bytes& key : linkedArchives())
    if (!isBusy(key, Wire::LinkKind::ledgerWant, now)) peers.push_back(key);
  if (peers.empty()) return;
  std::sort(peers.begin(), peers.end());
  std::vector<ArchiveSlot> due;
  for (const auto& [slot, f] : run.fetches)
    if (!f.asked && f.at <= now) due.push_back(slot);
  std::sort(due.begin(), due.end());
  for (std::size_t b = 0; b * ArchiveWire::maxWant < due.size(); ++b) {
    if (!run.sendBucket.take(1, now)) return;
    auto first = due.begin() + static_cast<std::ptrdiff_t>(b * ArchiveWire::maxWant);
    std::vector<ArchiveSlot> batch(first, first + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                                      ArchiveWire::maxWant, due.end() - first)));
    int tries = run.fetches.at(batch.front()).tries;
    const Bytes& peer = peers[(static_cast<std::size_t>(tries) + b) % peers.size()];
    for (const ArchiveSlot& s : batch) run.fetches[s] = ArchiveRun::Fetch{tries + 1, peer, now};
    want(batch, peer, now);
  }
}

void MeshNode::receiveRecords(const std::vector<Bytes>& raws, const Bytes& from, double now) {
  ArchiveRun& run = archive_;
  if (!run.policy) return;
  const ArchiveLimits& limits = run.policy->limits;
  std::vector<Bytes> acks;
  for (const Bytes& raw : raws) {
    if (static_cast<std::int64_t>(raw.size()) > limits.maxRecord) {
      ++run.stats.refused;
      penalise(from, oversizePoints, now);
      if (!peers_.contains(from)) return;
      continue;
    }
    auto opened = run.open(raw);
    if (!opened) {
      ++run.stats.refused;
      if (run.server) refuseUnopened(raw, from, now);
      continue;
    }
    const ArchiveSlot slot = opened->slot;
    auto awaited = run.awaiting.find(from);
    if (awaited == run.awaiting.end() || !awaited->second.erase(slot)) continue;
    run.expected.erase(slot);
    if (static_cast<double>(opened->record.time) / 1000 > wall_() + limits.maxAhead) {
      ++run.stats.refused;
      continue;
    }
    auto frame = Wire::peek(raw);
    if (!frame || !Wire::verify(*frame)) {
      ++run.stats.refused;
      penalise(from, badSignaturePoints, now);
      if (!peers_.contains(from)) return;
      continue;
    }
    bool fetched = run.fetches.erase(slot) > 0;
    if (!run.server) {
      if (fetched) raiseArchived(*opened);
      continue;
    }
    auto outcome = run.store.insert(opened->record, slot);
    using Kind = ArchiveStore::Outcome::Kind;
    if (outcome.isStored()) {
      if (run.log) run.log->append(raw);
      compactIfNeeded();
      run.noteFresh({slot, opened->record.time}, from);
      ++run.stats.received;
      raiseArchived(*opened);
    } else if (outcome.kind != Kind::held) {
      run.refused[slot] = opened->record.time;
      ++run.stats.refused;
    }
    run.sync.arrived(slot, from, now, outcome.isStored());
    if (outcome.isStored() || outcome.kind == Kind::held) acks.push_back(opened->record.id);
  }
  auto sender = peers_.find(from);
  if (!acks.empty() && sender != peers_.end() && !sender->second.archives)
    sendLedger(Wire::LinkKind::ledgerAck, ArchiveWire::ack(acks), from);
}

void MeshNode::refuseUnopened(ByteView raw, const Bytes& from, double now) {
  ArchiveRun& run = archive_;
  auto awaited = run.awaiting.find(from);
  if (awaited == run.awaiting.end()) return;
  auto frame = Wire::peek(raw);
  if (!frame || frame->kind != Wire::SignedKind::item) return;
  std::vector<ArchiveSlot> candidates;
  for (const auto& [slot, at] : awaited->second) {
    auto e = run.expected.find(slot);
    if (e != run.expected.end() && e->second == frame->time) candidates.push_back(slot);
  }
  if (candidates.size() != 1 || !Wire::verify(*frame)) return;
  const ArchiveSlot slot = candidates.front();
  awaited->second.erase(slot);
  run.expected.erase(slot);
  run.refused[slot] = frame->time;
  run.sync.arrived(slot, from, now, false);
}

}  // namespace tavik
