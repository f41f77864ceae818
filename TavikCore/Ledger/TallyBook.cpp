#include "TavikCore/Ledger/TallyBook.h"

#include <algorithm>

#include "TavikNet/Gossip/GossipStore.h"

namespace tavik {

bool TallyBook::take(const TallyRecord& record) {
  Slot slot{record.msg.subject().description(), record.writer};
  auto at = slots_.find(slot);
  if (at == slots_.end()) {
    slots_.emplace(slot, record);
  } else {
    const TallyRecord& held = at->second;
    const bool newer = record.time > held.time ||
                       (record.time == held.time && GossipStore::id(record.raw) < GossipStore::id(held.raw));
    if (!newer) return held == record;
    at->second = record;
  }
  if (maxRecords >= 0 && slots_.size() > static_cast<std::size_t>(maxRecords)) {
    std::vector<std::pair<std::uint64_t, Slot>> byTime;
    byTime.reserve(slots_.size());
    for (const auto& [s, r] : slots_) byTime.emplace_back(r.time, s);
    std::sort(byTime.begin(), byTime.end());
    const std::size_t drop = slots_.size() - static_cast<std::size_t>(maxRecords);
    for (std::size_t i = 0; i < drop; ++i) slots_.erase(byTime[i].second);
  }
  const auto kept = slots_.find(slot);
  return kept != slots_.end() && kept->second == record;
}

std::vector<TallyRecord> TallyBook::records() const {
  std::vector<TallyRecord> out;
  out.reserve(slots_.size());
  for (const auto& [slot, record] : slots_) out.push_back(record);
  std::stable_sort(out.begin(), out.end(), [](const TallyRecord& a, const TallyRecord& b) {
    const std::string sa = a.msg.subject().description();
    const std::string sb = b.msg.subject().description();
    if (sa != sb) return sa < sb;
    return a.time < b.time;
  });
  return out;
}

TallyTrust::TallyTrust(const std::vector<std::string>& maintainers, const std::vector<std::string>& tallies) {
  for (const auto* list : {&maintainers, &tallies})
    for (const std::string& text : *list)
      if (auto key = bytesFromHex(text); key && key->size() == 32) keys.push_back(std::move(*key));
}

bool TallyTrust::holds(ByteView key) const {
  return std::any_of(keys.begin(), keys.end(),
                     [&](const Bytes& k) { return std::equal(k.begin(), k.end(), key.begin(), key.end()); });
}

}  // namespace tavik
