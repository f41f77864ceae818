// A client's side of the archive: offer sessions with the linked archive
// servers, sending the records they want, and settling deliveries from their
// acknowledgements and held offers.
#include <algorithm>
#include <limits>

#include "TavikNet/Mesh/MeshNode.h"

namespace tavik {

namespace {

constexpr double asleep = std::numeric_limits<double>::infinity();
constexpr std::size_t sendingMax = 160;

}  // namespace

void MeshNode::clientTick(double now) {
  ArchiveRun& run = archive_;
  for (const Bytes& key : linkedArchives()) {
    if (run.sessions.contains(key)) continue;
    ArchiveRun::Session session;
    session.nextOffer = now + ArchiveRun::draw(run.budgets.offerWait);
    run.sessions.emplace(key, std::move(session));
  }
  std::erase_if(run.sessions, [&](const auto& entry) {
    auto it = peers_.find(entry.first);
    return it == peers_.end() || !it->second.linked || !it->second.archives;
  });
  double wall = wall_();
  for (auto& [key, session] : run.sessions) {
    if (now < session.nextOffer || now < session.busyUntil || !session.sending.empty()) continue;
    std::vector<ArchiveSlot> slots = offerable(key, session, now, wall);
    if (slots.empty()) {
      session.nextOffer = hasPendingWork(key, wall) ? now + run.budgets.reofferAfter / 2 : asleep;
      continue;
    }
    std::vector<ArchiveStore::Entry> entries;
    for (const ArchiveSlot& s : slots) {
      const auto* held = run.store.record(s);
      if (!held) continue;
      entries.push_back({s, held->time});
      session.offered[s] = now;
      run.store.noteOffered(s, wall);
    }
    run.acksDirty = true;
    sendLedger(Wire::LinkKind::ledgerOffer, ArchiveWire::offer(entries), key);
    session.nextOffer = now + run.budgets.offerGap;
  }
  sendWanted(now);
}

std::vector<ArchiveSlot> MeshNode::offerable(const Bytes& to, const ArchiveRun::Session& session, double now,
                                             double wall) const {
  const ArchiveRun& run = archive_;
  const ArchiveStore& store = run.store;
  struct Candidate {
    double lastOffered;
    std::uint64_t time;
    ArchiveSlot slot;
  };
  std::vector<Candidate> candidates;
  store.forEach([&](const ArchiveSlot& slot, const ArchiveStore::Record& record) {
    const auto* d = store.delivery(slot);
    if (d && d->takenBy.contains(to)) return;
    auto offered = session.offered.find(slot);
    if (offered != session.offered.end() && now - offered->second < run.budgets.reofferAfter) return;
    if (store.isSettled(slot, wall, static_cast<int>(run.budgets.settleCopies), run.budgets.settleAlone))
      return;
    candidates.push_back({d ? d->lastOffered : 0, record.time, slot});
  });
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    if (a.lastOffered != b.lastOffered) return a.lastOffered < b.lastOffered;
    return a.time < b.time;
  });
  auto most = static_cast<std::size_t>(
      std::clamp<std::int64_t>(run.budgets.offerSize, 1, static_cast<std::int64_t>(ArchiveWire::maxOffer)));
  std::vector<ArchiveSlot> out;
  for (std::size_t i = 0; i < candidates.size() && i < most; ++i) out.push_back(candidates[i].slot);
  return out;
}

bool MeshNode::hasPendingWork(const Bytes& to, double wall) const {
  const ArchiveRun& run = archive_;
  bool pending = false;
  run.store.forEach([&](const ArchiveSlot& slot, const ArchiveStore::Record&) {
    if (pending) return;
    const auto* d = run.store.delivery(slot);
    if (!d) {
      pending = true;
      return;
    }
    pending =
        !d->takenBy.contains(to) &&
        !run.store.isSettled(slot, wall, static_cast<int>(run.budgets.settleCopies), run.budgets.settleAlone);
  });
  return pending;
}

void MeshNode::sendWanted(double now) {
  ArchiveRun& run = archive_;
  std::vector<Bytes> keys;
  for (const auto& [key, session] : run.sessions) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  std::size_t start = 0;
  while (run.sendBucket.available(now) >= 1) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < keys.size() && !found; ++i) {
      std::size_t at = (start + i) % keys.size();
      if (!run.sessions.at(keys[at]).sending.empty()) found = at;
    }
    if (!found) return;
    start = *found + 1;
    const Bytes& key = keys[*found];
    auto& sending = run.sessions.at(key).sending;
    std::vector<ArchiveSlot> keep;
    std::vector<ByteView> raws;
    for (const ArchiveSlot& s : sending) {
      if (const auto* held = run.store.record(s)) {
        keep.push_back(s);
        raws.push_back(held->raw);
      }
    }
    auto packed = ArchiveWire::records(raws);
    std::size_t n = std::min(packed.count, keep.size());
    sending.assign(keep.begin() + static_cast<std::ptrdiff_t>(n), keep.end());
    if (packed.data.size() > 1 && packed.data[0] > 0) {
      run.sendBucket.take(1, now);
      sendLedger(Wire::LinkKind::ledgerRecords, packed.data, key);
    }
  }
}

void MeshNode::answerWant(const std::vector<ArchiveSlot>& slots, const Bytes& from) {
  auto it = archive_.sessions.find(from);
  if (it == archive_.sessions.end()) return;
  auto& sending = it->second.sending;
  for (const ArchiveSlot& s : slots) {
    if (!archive_.store.holds(s) || sending.size() >= sendingMax) continue;
    if (std::find(sending.begin(), sending.end(), s) == sending.end()) sending.push_back(s);
  }
}

void MeshNode::receiveAck(const std::vector<Bytes>& ids, const Bytes& from) {
  double wall = wall_();
  std::vector<Bytes> fresh;
  for (const Bytes& id : ids)
    if (archive_.store.noteTaken(id, from, wall)) fresh.push_back(id);
  if (fresh.empty()) return;
  archive_.acksDirty = true;
  if (onArchive) onArchive(ArchiveEvent::delivered(std::move(fresh), from));
}

void MeshNode::receiveHeldOffer(const std::vector<ArchiveStore::Entry>& entries, const Bytes& from) {
  double wall = wall_();
  bool any = false;
  for (const auto& e : entries) any |= archive_.store.noteHeld(e.slot, e.version, from, wall);
  if (any) archive_.acksDirty = true;
}

void MeshNode::offeredBusy(const Bytes& key, double until) {
  auto it = archive_.sessions.find(key);
  if (it == archive_.sessions.end()) return;
  auto& session = it->second;
  session.nextOffer = session.nextOffer == asleep ? until : std::max(session.nextOffer, until);
  session.busyUntil = until;
  session.offered.clear();
}

void MeshNode::newRecordToOffer() {
  double now = clock_();
  for (auto& [key, session] : archive_.sessions) {
    double d = ArchiveRun::draw(archive_.budgets.offerWait);
    session.nextOffer = std::min(session.nextOffer, std::max(now + d, session.busyUntil));
  }
}

}  // namespace tavik
