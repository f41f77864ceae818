#include "TavikCore/Ledger/LedgerRecord.h"

#include <algorithm>

#include "TavikCore/Ledger/LedgerRules.h"
#include "TavikNet/Archive/ArchivePolicy.h"
#include "TavikNet/Gossip/GossipStore.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikNet/Wire/Wire.h"

namespace tavik {

Bytes LedgerRecord::entry() const {
  Bytes out = slot.data();
  appendBE(out, time);
  return out;
}

bool LedgerRecord::isNewer(const LedgerRecord& other) const {
  if (time != other.time) return time > other.time;
  return std::lexicographical_compare(id.begin(), id.end(), other.id.begin(), other.id.end());
}

std::optional<LedgerRecord> LedgerRecord::open(ByteView bytes, bool verify, int ratingWorkBits) {
  if (bytes.size() > static_cast<std::size_t>(ArchiveLimits{}.maxRecord)) return std::nullopt;
  const auto frame = Wire::peek(bytes);
  if (!frame || frame->kind != Wire::SignedKind::item) return std::nullopt;
  const auto opened = GossipItem::peek(bytes);
  if (!opened) return std::nullopt;
  const GossipItem& item = opened->item;
  if (!LedgerRules::topics().contains(item.topic)) return std::nullopt;
  auto subject = LedgerRules::subject(item.topic, item.body, opened->writer, ratingWorkBits);
  if (!subject) return std::nullopt;
  if (verify && !Wire::verify(*frame)) return std::nullopt;
  LedgerRecord r;
  r.raw.assign(bytes.begin(), bytes.end());
  r.writer = opened->writer;
  r.time = opened->time;
  r.topic = item.topic;
  r.body = item.body;
  r.slot = ArchiveSlot::of(r.writer, r.topic, *subject);
  r.subject = std::move(*subject);
  r.id = GossipStore::id(bytes);
  return r;
}

std::vector<LedgerRecord> LedgerRecord::live(const std::vector<Bytes>& records, bool verify,
                                             int ratingWorkBits) {
  std::vector<LedgerRecord> opened;
  opened.reserve(records.size());
  for (const Bytes& raw : records)
    if (auto r = open(raw, verify, ratingWorkBits)) opened.push_back(std::move(*r));
  return newestBySlot(std::move(opened));
}

std::vector<LedgerRecord> LedgerRecord::newestBySlot(std::vector<LedgerRecord> records) {
  ArchiveSlotMap<std::size_t> kept;
  kept.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    auto [at, fresh] = kept.try_emplace(records[i].slot, i);
    if (!fresh && records[i].isNewer(records[at->second])) at->second = i;
  }
  std::vector<LedgerRecord> out;
  out.reserve(kept.size());
  for (const auto& [slot, index] : kept) out.push_back(std::move(records[index]));
  std::sort(out.begin(), out.end(),
            [](const LedgerRecord& a, const LedgerRecord& b) { return a.slot < b.slot; });
  return out;
}

}  // namespace tavik
