#include "TavikNet/Archive/ArchivePolicy.h"

#include <algorithm>
#include <thread>

#include "TavikNet/Wire/Wire.h"

namespace tavik {

std::optional<ArchivePolicy::Opened> ArchivePolicy::open(ByteView raw) const {
  if (static_cast<std::int64_t>(raw.size()) > limits.maxRecord) return std::nullopt;
  auto frame = Wire::peek(raw);
  if (!frame || frame->kind != Wire::SignedKind::item) return std::nullopt;
  auto item = GossipItem::decode(frame->payload);
  if (!item || !topics.contains(item->topic) || !subject) return std::nullopt;
  auto about = subject(item->topic, item->body, frame->sender);
  if (!about) return std::nullopt;
  ArchiveStore::Record record(Bytes(raw.begin(), raw.end()), frame->sender, item->topic, frame->time);
  ArchiveSlot slot = ArchiveSlot::of(record.writer, record.topic, *about);
  return Opened{std::move(record), slot, std::move(*item)};
}

}  // namespace tavik

namespace tavik {

std::vector<std::optional<ArchivePolicy::Opened>> ArchivePolicy::openVerified(
    const std::vector<Bytes>& raws, const std::optional<Bytes>& writer) const {
  std::vector<std::optional<Opened>> out(raws.size());
  auto work = [&](std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      auto opened = open(raws[i]);
      if (!opened || (writer && opened->record.writer != *writer)) continue;
      auto frame = Wire::peek(raws[i]);
      if (frame && Wire::verify(*frame)) out[i] = std::move(opened);
    }
  };
  constexpr std::size_t perThreadAtLeast = 256;
  std::size_t threads = std::clamp<std::size_t>(raws.size() / perThreadAtLeast, 1,
                                                std::max(1u, std::thread::hardware_concurrency()));
  if (threads == 1) {
    work(0, raws.size());
    return out;
  }
  std::vector<std::jthread> pool;
  std::size_t share = (raws.size() + threads - 1) / threads;
  for (std::size_t t = 0; t < threads; ++t)
    pool.emplace_back(work, std::min(raws.size(), t * share), std::min(raws.size(), (t + 1) * share));
  pool.clear();  // joins every worker before the answer leaves
  return out;
}

}  // namespace tavik
