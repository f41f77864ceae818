// The node's record archive: starting and stopping the run, the archive
// tick, own records, the owner's reads, the dispatch of archive messages,
// busy notices and the small send operations the other archive steps share.
#include <cmath>

#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {

constexpr double tidyEvery = 10;
constexpr double flushEvery = 5;
constexpr std::size_t refusedMax = 20000;
constexpr std::size_t expectedMax = 50000;
constexpr double malformedPoints = 10;
constexpr int pageSize = 40;

}  // namespace

std::optional<Bytes> MeshNode::record(const GossipItem& item) {
  const auto& policy = config_.archive;
  if (!policy || !policy->topics.contains(item.topic)) return std::nullopt;
  if (static_cast<std::int64_t>(item.body.size()) > policy->limits.maxRecord) return std::nullopt;
  if (!policy->subject || !policy->subject(item.topic, item.body, identity_.publicKey())) return std::nullopt;
  Bytes sealed = Wire::seal(Wire::SignedKind::item, item.encoded(), identity_, wallMs());
  if (static_cast<std::int64_t>(sealed.size()) > policy->limits.maxRecord) return std::nullopt;
  queue_->async([weak = weak_from_this(), sealed] {
    if (auto self = weak.lock()) self->keepOwn(sealed);
  });
  return sealed;
}

bool MeshNode::keep(const Bytes& signedRecord) {
  const auto& policy = config_.archive;
  if (!policy) return false;
  auto opened = policy->open(signedRecord);
  if (!opened || opened->record.writer != identity_.publicKey()) return false;
  auto frame = Wire::peek(signedRecord);
  if (!frame || !Wire::verify(*frame)) return false;
  queue_->async([weak = weak_from_this(), signedRecord] {
    if (auto self = weak.lock()) self->keepOwn(signedRecord);
  });
  return true;
}

void MeshNode::archivedEntries(std::function<void(std::vector<ArchiveStore::Entry>)> done) {
  queue_->async([weak = weak_from_this(), done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    std::vector<ArchiveStore::Entry> out;
    if (self->archive_.started)
      self->archive_.store.forEach([&](const ArchiveSlot& slot, const auto& r) {
        out.push_back({slot, r.time});
      });
    done(std::move(out));
  });
}

void MeshNode::archivedRecords(std::function<void(std::vector<Bytes>)> done) {
  queue_->async([weak = weak_from_this(), done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    std::vector<Bytes> out;
    if (self->archive_.started)
      self->archive_.store.forEach([&](const ArchiveSlot&, const auto& r) { out.push_back(r.raw); });
    done(std::move(out));
  });
}

ArchiveStatus MeshNode::archiveStatus() const {
  std::lock_guard lock(snapshotLock_);
  return snapshot_.archive;
}

Bytes MeshNode::slot(ByteView writer, std::uint8_t topic, ByteView subject) {
  return ArchiveSlot::of(writer, topic, subject).data();
}

void MeshNode::archiveStart() {
  std::vector<Bytes> early = std::move(archive_.early);
  if (!config_.archive) {
    archive_ = ArchiveRun(std::nullopt, false, 0);
    return;
  }
  archive_ = ArchiveRun(config_.archive, config_.archives, startedAt_);
  ArchiveStore& store = archive_.store;
  if (archive_.server) {
    const ArchiveLimits& limits = archive_.policy->limits;
    store.maxPerWriter = limits.perWriter;
    store.maxPerExempt = limits.perExempt;
    store.exempt = archive_.policy->exempt;
    store.maxRecords = limits.maxRecords;
    store.maxBytes = limits.maxBytes;
  } else {
    store.tracksDeliveries = true;
  }
  if (config_.archiveDirectory) {
    try {
      archive_.log = std::make_unique<ArchiveLog>(*config_.archiveDirectory, config_.network);
    } catch (const std::exception&) {
      archive_.stats.diskError = true;
    }
  }
  if (archive_.log) loadArchive();
  archive_.started = true;
  for (const Bytes& raw : early) keepOwn(raw);
}

void MeshNode::loadArchive() {
  std::vector<Bytes> raws = archive_.log->load();
  std::optional<Bytes> onlyWriter;
  if (!archive_.server) onlyWriter = identity_.publicKey();
  // Checking signatures is the slow part of a start: it runs on every core,
  // and the records then go in in file order, as a serial load would.
  auto opened = archive_.policy->openVerified(raws, onlyWriter);
  raws.clear();
  for (auto& o : opened)
    if (o) archive_.store.insert(std::move(o->record), o->slot);
  opened.clear();
  if (!archive_.server) {
    trimOutbox();
    for (const auto& saved : archive_.log->loadAcks())
      archive_.store.restore(saved.delivery, saved.slot, saved.id);
  }
  compactIfNeeded();
}

void MeshNode::archiveStop() {
  if (!archive_.started) return;
  if (!archive_.server && archive_.policy) saveAcks();
  if (archive_.log) archive_.log->close();
}

void MeshNode::archiveTick(double now) {
  if (!archive_.started) return;
  if (archive_.server) {
    intakeTick(now);
    inventoryTick(now);
    syncTick(now);
  } else {
    clientTick(now);
  }
  fetchTick(now);
  if (now - archive_.lastTidy > tidyEvery) {
    archive_.lastTidy = now;
    archiveTidy(now);
  }
  if (now - archive_.lastFlush > flushEvery) {
    archive_.lastFlush = now;
    if (archive_.log) archive_.log->flush();
    if (!archive_.server && archive_.policy && archive_.acksDirty) saveAcks();
  }
}

void MeshNode::archiveTidy(double now) {
  ArchiveRun& run = archive_;
  for (auto& [key, slots] : run.awaiting)
    std::erase_if(slots, [&](const auto& entry) { return !(now - entry.second < run.budgets.awaitFor); });
  for (auto& [key, kinds] : run.busyFrom)
    std::erase_if(kinds, [&](const auto& entry) { return !(entry.second > now); });
  std::erase_if(run.busyFrom, [](const auto& entry) { return entry.second.empty(); });
  std::erase_if(run.awaiting, [&](const auto& entry) {
    auto it = peers_.find(entry.first);
    return entry.second.empty() || it == peers_.end() || !it->second.linked;
  });
  if (run.refused.size() > refusedMax) run.refused.clear();
  if (run.expected.size() > expectedMax) run.expected.clear();
}

void MeshNode::keepOwn(const Bytes& raw) {
  ArchiveRun& run = archive_;
  if (!run.started) {
    if (run.early.size() < ArchiveRun::earlyMax) run.early.push_back(raw);
    return;
  }
  auto opened = run.open(raw);
  if (!opened) return;
  auto outcome = run.store.insert(opened->record, opened->slot);
  if (run.server) {
    if (outcome.isStored()) {
      if (run.log) run.log->append(raw);
      compactIfNeeded();
      run.noteFresh({opened->slot, opened->record.time}, std::nullopt);
      raiseArchived(*opened);
    } else if (outcome.kind != ArchiveStore::Outcome::Kind::held) {
      run.refused[opened->slot] = opened->record.time;
      ++run.stats.refused;
    }
    return;
  }
  if (!outcome.isStored()) return;
  if (run.log) run.log->append(raw);
  trimOutbox();
  compactIfNeeded();
  run.acksDirty = true;
  newRecordToOffer();
}

void MeshNode::trimOutbox() {
  ArchiveRun& run = archive_;
  if (!run.policy) return;
  const ArchiveLimits& limits = run.policy->limits;
  for (const auto& [topic, cap] : limits.outboxPerTopic)
    for (const ArchiveSlot& s : run.store.oldest(topic, cap)) run.store.remove(s);
  for (const ArchiveSlot& s : run.store.oldest(limits.outboxMax)) run.store.remove(s);
}

void MeshNode::compactIfNeeded() {
  ArchiveRun& run = archive_;
  if (!run.log) return;
  std::int64_t live = run.store.bytes() + 4 * run.store.count();
  if (!run.log->needsCompacting(live)) return;
  std::vector<ByteView> keep;
  keep.reserve(static_cast<std::size_t>(run.store.count()));
  run.store.forEach([&](const ArchiveSlot&, const auto& r) { keep.push_back(r.raw); });
  run.log->compact(keep);
}

void MeshNode::saveAcks() {
  ArchiveRun& run = archive_;
  if (!run.log) return;
  run.acksDirty = false;
  std::vector<ArchiveLog::SavedDelivery> saved;
  for (const auto& [slot, delivery] : run.store.deliveries()) {
    const auto* held = run.store.record(slot);
    if (held && (!delivery.takenBy.empty() || delivery.lastOffered > 0))
      saved.push_back({slot, held->id, delivery});
  }
  run.log->saveAcks(saved);
}

ArchiveStatus MeshNode::archiveStatus(double) const {
  const ArchiveRun& run = archive_;
  if (!run.started) return ArchiveStatus();
  ArchiveStatus s = run.stats;
  s.enabled = true;
  s.server = run.server;
  s.stored = run.store.count();
  s.bytes = run.store.bytes();
  if (!run.server && run.policy) {
    double wall = wall_();
    std::int64_t delivered = 0;
    run.store.forEach([&](const ArchiveSlot& slot, const auto&) {
      delivered += run.store.isSettled(slot, wall, static_cast<int>(run.budgets.settleCopies),
                                       run.budgets.settleAlone);
    });
    s.outboxDelivered = delivered;
    s.outboxPending = s.stored - delivered;
  }
  s.archivePeers = static_cast<std::int64_t>(linkedArchives().size());
  s.waitingOffers = static_cast<std::int64_t>(run.waiting.size());
  s.syncing = run.sync.running;
  s.syncSources = static_cast<std::int64_t>(run.sync.order.size());
  s.syncQueued = run.sync.queued();
  s.syncInFlight = static_cast<std::int64_t>(run.sync.flights.size());
  s.syncPulled = run.sync.totalPulled;
  s.syncRounds = run.sync.rounds;
  s.syncMostInFlight = run.sync.mostInFlight;
  s.diskError = run.stats.diskError || (run.log && run.log->failed());
  s.diskBytes = run.log ? run.log->fileBytes() : 0;
  s.byTopic = run.store.perTopic();
  s.writers = run.store.writerCount();
  return s;
}

void MeshNode::receiveLedger(Wire::LinkKind kind, ByteView payload, const Bytes& from) {
  using Kind = Wire::LinkKind;
  if (!archive_.started || !Wire::isLedger(kind)) return;
  auto it = peers_.find(from);
  if (it == peers_.end() || !(it->second.archives || it->second.ledgerClient)) return;
  bool fromArchive = it->second.archives;
  bool server = archive_.server;
  double now = clock_();
  auto malformed = [&] { penalise(from, malformedPoints, now); };
  switch (kind) {
    case Kind::ledgerOffer: {
      auto entries = ArchiveWire::readOffer(payload);
      if (!entries) return malformed();
      if (server) return receiveOffer(*entries, from, now);
      if (fromArchive) receiveHeldOffer(*entries, from);
      return;
    }
    case Kind::ledgerWant: {
      auto slots = ArchiveWire::readWant(payload);
      if (!slots) return malformed();
      if (server) return serveWant(*slots, from, now);
      if (fromArchive) answerWant(*slots, from);
      return;
    }
    case Kind::ledgerRecords: {
      auto raws = ArchiveWire::readRecords(payload);
      if (!raws) return malformed();
      return receiveRecords(*raws, from, now);
    }
    case Kind::ledgerAck: {
      auto ids = ArchiveWire::readAck(payload);
      if (!ids) return malformed();
      if (!server && fromArchive) receiveAck(*ids, from);
      return;
    }
    case Kind::ledgerDigests: {
      auto message = ArchiveWire::readDigests(payload);
      if (!message) return malformed();
      if (!server) return;
      if (message->isAnswer) return syncDigests(message->level, message->node, message->digests, from);
      return answerDigests(*message, from, now);
    }
    case Kind::ledgerEntries: {
      auto message = ArchiveWire::readEntries(payload);
      if (!message) return malformed();
      if (!server) return;
      if (message->isAnswer) return syncEntries(*message, from);
      return answerEntries(*message, from, now);
    }
    case Kind::ledgerBusy: {
      auto busy = ArchiveWire::readBusy(payload);
      if (!busy) return malformed();
      return receiveBusy(busy->kind, busy->seconds, from, now);
    }
    default:
      return;
  }
}

void MeshNode::answerDigests(const ArchiveWire::Digests& ask, const Bytes& from, double now) {
  auto digests = archive_.store.digests(ask.level, ask.node);
  if (!digests) return;
  if (!takeServe(from, now)) return sendBusy(Wire::LinkKind::ledgerDigests, 1, from);
  auto answer = ArchiveWire::Digests::answer(ask.level, ask.node, {digests->begin(), digests->end()});
  sendLedger(Wire::LinkKind::ledgerDigests, ArchiveWire::digests(answer), from);
  ++archive_.stats.served;
}

void MeshNode::answerEntries(const ArchiveWire::Entries& ask, const Bytes& from, double now) {
  if (!takeServe(from, now)) return sendBusy(Wire::LinkKind::ledgerEntries, 1, from);
  auto page = archive_.store.entries(ask.leaf, ask.cursor, pageSize);
  auto answer = ArchiveWire::Entries::answer(ask.leaf, ask.cursor, page.more, std::move(page.entries));
  sendLedger(Wire::LinkKind::ledgerEntries, ArchiveWire::entries(answer), from);
  ++archive_.stats.served;
}

void MeshNode::receiveBusy(std::uint8_t kind, std::uint16_t seconds, const Bytes& from, double now) {
  ArchiveRun& run = archive_;
  ++run.stats.busyReceived;
  double until = now + seconds * ArchiveRun::draw(run.budgets.busyStretch);
  run.busyFrom[from][kind] = until;
  if (kind == static_cast<std::uint8_t>(Wire::LinkKind::ledgerWant)) {
    for (auto& [slot, f] : run.fetches) {
      if (f.asked != from) continue;
      f.asked.reset();
      f.at = until;
    }
  }
  if (run.server)
    run.sync.busy(kind, from, until);
  else if (kind == static_cast<std::uint8_t>(Wire::LinkKind::ledgerOffer))
    offeredBusy(from, until);
}

bool MeshNode::sendLedger(Wire::LinkKind kind, ByteView payload, const Bytes& to) {
  auto it = peers_.find(to);
  if (it == peers_.end() || !it->second.linked || !(it->second.archives || it->second.ledgerClient))
    return false;
  return sendLink(kind, payload, to);
}

std::vector<Bytes> MeshNode::linkedArchives() const {
  std::vector<Bytes> out;
  for (const auto& [key, p] : peers_)
    if (p.linked && p.archives) out.push_back(key);
  return out;
}

void MeshNode::want(const std::vector<ArchiveSlot>& slots, const Bytes& from, double now) {
  if (slots.empty()) return;
  auto& awaited = archive_.awaiting[from];
  for (const ArchiveSlot& s : slots) awaited[s] = now;
  archive_.stats.wanted += static_cast<std::int64_t>(slots.size());
  sendLedger(Wire::LinkKind::ledgerWant, ArchiveWire::want(slots), from);
}

void MeshNode::sendBusy(Wire::LinkKind kind, double seconds, const Bytes& to) {
  double wait = 60;
  if (std::isfinite(seconds)) wait = std::clamp(std::ceil(seconds), 1.0, 3600.0);
  if (sendLedger(Wire::LinkKind::ledgerBusy, ArchiveWire::busy(kind, static_cast<std::uint16_t>(wait)), to))
    ++archive_.stats.busySent;
}

bool MeshNode::isBusy(const Bytes& key, Wire::LinkKind kind, double now) const {
  auto peer = archive_.busyFrom.find(key);
  if (peer == archive_.busyFrom.end()) return false;
  auto entry = peer->second.find(static_cast<std::uint8_t>(kind));
  return entry != peer->second.end() && entry->second > now;
}

void MeshNode::raiseArchived(const ArchivePolicy::Opened& opened) {
  if (onArchive)
    onArchive(
        ArchiveEvent::archived(opened.record.raw, opened.item, opened.record.writer, opened.record.time));
}

}  // namespace tavik
