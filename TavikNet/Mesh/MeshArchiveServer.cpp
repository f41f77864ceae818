// An archive server's duties: taking offers in within its intake budgets,
// serving wants within its serve budgets, keeping records heard in gossip,
// offering newly stored records to the other archives, and driving the
// anti-entropy sync with them.
#include <algorithm>
#include <cmath>
#include <random>

#include "TavikFoundation/Crypto/Crypto.h"
#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {

constexpr std::size_t mergeMax = 160;
constexpr double perRecordServe = 0.5;

}  // namespace

void MeshNode::receiveOffer(const std::vector<ArchiveStore::Entry>& entries, const Bytes& from, double) {
  ArchiveRun& run = archive_;
  std::vector<Bytes> acks;
  std::vector<ArchiveStore::Entry> backOffers;
  ArchiveSlotMap<std::uint64_t> wanted;
  std::vector<ArchiveSlot> wantedOrder;
  auto awaited = run.awaiting.find(from);
  for (const auto& e : entries) {
    auto noteWanted = [&] {
      if (wanted.emplace(e.slot, e.version).second)
        wantedOrder.push_back(e.slot);
      else
        wanted[e.slot] = e.version;
    };
    if (const auto* held = run.store.record(e.slot)) {
      if (held->time == e.version)
        acks.push_back(held->id);
      else if (held->time > e.version)
        backOffers.push_back({e.slot, held->time});
      else
        noteWanted();
    } else {
      auto refused = run.refused.find(e.slot);
      bool refusedBefore = refused != run.refused.end() && refused->second == e.version;
      bool asked = awaited != run.awaiting.end() && awaited->second.contains(e.slot);
      if (!refusedBefore && !asked) noteWanted();
    }
    if (wanted.contains(e.slot)) run.expected[e.slot] = e.version;
  }
  auto sender = peers_.find(from);
  if (!acks.empty() && sender != peers_.end() && !sender->second.archives)
    sendLedger(Wire::LinkKind::ledgerAck, ArchiveWire::ack(acks), from);
  if (!backOffers.empty()) sendLedger(Wire::LinkKind::ledgerOffer, ArchiveWire::offer(backOffers), from);
  if (wanted.empty()) return;
  auto waiting = std::find_if(run.waiting.begin(), run.waiting.end(),
                              [&](const ArchiveRun::Waiting& w) { return w.from == from; });
  if (waiting != run.waiting.end()) {
    for (const ArchiveSlot& s : wantedOrder) {
      if (waiting->versions.contains(s)) continue;
      if (waiting->slots.size() < mergeMax) waiting->slots.push_back(s);
      waiting->versions[s] = wanted[s];
    }
    for (const auto& [s, v] : wanted) {
      auto it = waiting->versions.find(s);
      if (it == waiting->versions.end()) {
        if (v != 0) waiting->versions[s] = v;
      } else {
        it->second = std::max(it->second, v);
      }
    }
    return;
  }
  if (static_cast<std::int64_t>(run.waiting.size()) < run.budgets.maxWaitingOffers) {
    std::sort(wantedOrder.begin(), wantedOrder.end());
    run.waiting.push_back({from, std::move(wantedOrder), std::move(wanted)});
    return;
  }
  sendBusy(Wire::LinkKind::ledgerOffer, intakeWait(), from);
}

void MeshNode::intakeTick(double now) {
  ArchiveRun& run = archive_;
  std::size_t i = 0;
  bool stopping = false;
  while (!stopping && i < run.waiting.size()) {
    ArchiveRun::Waiting& w = run.waiting[i];
    auto peer = peers_.find(w.from);
    if (peer == peers_.end() || !peer->second.linked) {
      run.waiting.erase(run.waiting.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    std::vector<ArchiveSlot> wants;
    std::size_t g = 0;
    while (g < w.slots.size() && wants.size() < ArchiveWire::maxWant) {
      const ArchiveSlot& s = w.slots[g];
      const auto* held = run.store.record(s);
      auto version = w.versions.find(s);
      bool isWanted = !held || (version != w.versions.end() && held->time < version->second);
      if (!isWanted) {
        ++g;
        continue;
      }
      if (!run.intakeLink.peek(w.from, now)) break;
      if (!run.intake.take(1, now)) {
        stopping = true;
        break;
      }
      run.intakeLink.take(w.from, 1, now);
      wants.push_back(s);
      ++g;
    }
    w.slots.erase(w.slots.begin(), w.slots.begin() + static_cast<std::ptrdiff_t>(g));
    Bytes from = w.from;
    bool done = w.slots.empty();
    if (done)
      run.waiting.erase(run.waiting.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
    want(wants, from, now);
  }
}

double MeshNode::intakeWait() const {
  std::size_t total = 0;
  for (const auto& w : archive_.waiting) total += w.slots.size();
  return std::ceil(static_cast<double>(total) / std::max(0.1, archive_.budgets.intakePerSecond)) + 1;
}

void MeshNode::serveWant(const std::vector<ArchiveSlot>& slots, const Bytes& from, double now) {
  ArchiveRun& run = archive_;
  std::vector<ByteView> raws;
  for (const ArchiveSlot& s : slots)
    if (const auto* held = run.store.record(s)) raws.push_back(held->raw);
  std::size_t b = 0;
  while (b < raws.size()) {
    if (!takeServe(from, now)) {
      double wait =
          static_cast<double>(raws.size() - b) * perRecordServe / std::max(0.1, run.budgets.servePerLink);
      return sendBusy(Wire::LinkKind::ledgerWant, wait, from);
    }
    auto packed = ArchiveWire::records({raws.begin() + static_cast<std::ptrdiff_t>(b), raws.end()});
    if (packed.count == 0) return;
    if (packed.data[0] > 0) {
      sendLedger(Wire::LinkKind::ledgerRecords, packed.data, from);
      ++run.stats.served;
    }
    b += packed.count;
  }
}

bool MeshNode::takeServe(const Bytes& key, double now) {
  ArchiveRun& run = archive_;
  if (!run.serveLink.peek(key, now)) return false;
  if (!run.serve.take(1, now)) return false;
  run.serveLink.take(key, 1, now);
  return true;
}

void MeshNode::archiveHeard(const Bytes& raw, const Bytes& from) {
  ArchiveRun& run = archive_;
  if (!run.started || !run.server || !run.policy) return;
  auto opened = run.open(raw);
  if (!opened) return;
  const ArchiveSlot slot = opened->slot;
  const auto* held = run.store.record(slot);
  if (held && !opened->record.isNewer(*held)) return;
  auto refused = run.refused.find(slot);
  if (refused != run.refused.end() && refused->second == opened->record.time) return;
  if (static_cast<double>(opened->record.time) / 1000 > wall_() + run.policy->limits.maxAhead) {
    ++run.stats.refused;
    return;
  }
  if (!run.intake.take(1, clock_())) return;
  auto outcome = run.store.insert(opened->record, slot);
  if (outcome.isStored()) {
    if (run.log) run.log->append(raw);
    compactIfNeeded();
    run.noteFresh({slot, opened->record.time}, from);
    ++run.stats.received;
    raiseArchived(*opened);
  } else if (outcome.kind != ArchiveStore::Outcome::Kind::held) {
    run.refused[slot] = opened->record.time;
    ++run.stats.refused;
  }
}

void MeshNode::inventoryTick(double now) {
  ArchiveRun& run = archive_;
  if (now - run.lastInventory < run.budgets.inventoryEvery) return;
  run.lastInventory = now;
  if (run.fresh.empty()) return;
  auto fresh = std::move(run.fresh);
  run.fresh.clear();
  for (const Bytes& key : linkedArchives()) {
    if (isBusy(key, Wire::LinkKind::ledgerOffer, now)) continue;
    std::vector<ArchiveStore::Entry> entries;
    for (const auto& [slot, note] : fresh)
      if (note.from != key) entries.push_back({slot, note.version});
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.slot < b.slot; });
    sendOffers(entries, key);
  }
}

void MeshNode::sendOffers(const std::vector<ArchiveStore::Entry>& entries, const Bytes& to) {
  std::size_t chunk = ArchiveWire::maxOffer;
  auto packets = static_cast<std::size_t>(std::max<std::int64_t>(0, archive_.budgets.inventoryPackets));
  for (std::size_t p = 0; p < packets && p * chunk < entries.size(); ++p) {
    auto first = entries.begin() + static_cast<std::ptrdiff_t>(p * chunk);
    auto last = entries.begin() + static_cast<std::ptrdiff_t>(std::min(entries.size(), (p + 1) * chunk));
    sendLedger(Wire::LinkKind::ledgerOffer, ArchiveWire::offer({first, last}), to);
  }
}

void MeshNode::syncTick(double now) {
  ArchiveRun& run = archive_;
  ArchiveSync& sync = run.sync;
  std::vector<Bytes> archives = linkedArchives();
  std::sort(archives.begin(), archives.end());
  for (const Bytes& key : std::vector<Bytes>(sync.order))
    if (!std::binary_search(archives.begin(), archives.end(), key)) sync.drop(key);
  if (!sync.running) {
    if (now < sync.nextRound) return;
    std::vector<Bytes> candidates;
    for (const Bytes& key : archives)
      if (!isBusy(key, Wire::LinkKind::ledgerDigests, now)) candidates.push_back(key);
    if (candidates.empty()) return;
    sync.begin(candidates[static_cast<std::size_t>(sync.rounds) % candidates.size()]);
  }
  sync.expire(now, run.budgets.requestTimeout);
  while (auto send = sync.next(now, run.budgets.catchUpWindow, run.intake)) {
    const ArchiveSync::Ask& ask = send->ask;
    switch (ask.kind) {
      case ArchiveSync::Ask::Kind::get:
        want(ask.slots, send->peer, now);
        break;
      case ArchiveSync::Ask::Kind::entries:
        sendLedger(Wire::LinkKind::ledgerEntries,
                   ArchiveWire::entries(ArchiveWire::Entries::ask(ask.leaf, ask.cursor)), send->peer);
        break;
      case ArchiveSync::Ask::Kind::digests:
        sendLedger(Wire::LinkKind::ledgerDigests,
                   ArchiveWire::digests(ArchiveWire::Digests::ask(ask.level, ask.node)), send->peer);
        break;
    }
  }
  sync.finishIfDone(now, run.budgets.antiEntropyEvery);
}

void MeshNode::syncDigests(std::uint8_t level, std::uint16_t node,
                           const std::vector<ArchiveStore::Digest>& digests, const Bytes& from) {
  ArchiveRun& run = archive_;
  double now = clock_();
  std::vector<Bytes> helpers;
  for (const Bytes& key : linkedArchives())
    if (key != from && !isBusy(key, Wire::LinkKind::ledgerDigests, now)) helpers.push_back(key);
  std::mt19937_64 shuffle(readBE<std::uint64_t>(crypto::randomBytes(8), 0));
  std::shuffle(helpers.begin(), helpers.end(), shuffle);
  run.sync.answered(level, node, digests, from, run.store, helpers, run.budgets.catchUpSources);
}

void MeshNode::syncEntries(const ArchiveWire::Entries& answer, const Bytes& from) {
  ArchiveRun& run = archive_;
  auto offer = run.sync.answered(answer.leaf, answer.cursor, answer.more, answer.entries, from, run.store,
                                 run.budgets.getSize, run.refused);
  if (!offer) return;
  for (const auto& e : answer.entries) {
    const auto* held = run.store.record(e.slot);
    if (held && held->time >= e.version) continue;
    if (!held && e.version == 0) continue;
    auto refused = run.refused.find(e.slot);
    if (refused != run.refused.end() && refused->second == e.version) continue;
    run.expected[e.slot] = e.version;
  }
  if (!offer->empty() && !isBusy(from, Wire::LinkKind::ledgerOffer, clock_())) sendOffers(*offer, from);
}

}  // namespace tavik
