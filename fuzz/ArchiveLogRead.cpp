// fuzz-links: TavikNet
// The record log and the acknowledgement file are read back from disk, where
// a crash or another program may have left anything: both readers take any
// bytes, and the valid prefix they report re-reads to the same records.
#include <cstdlib>

#include "TavikNet/Archive/ArchiveLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  ByteView bytes(data, size);
  auto frames = ArchiveLog::parseRecords(bytes);
  if (frames.end < 0 || static_cast<std::size_t>(frames.end) > size) std::abort();
  auto again = ArchiveLog::parseRecords(bytes.first(static_cast<std::size_t>(frames.end)));
  if (again.records != frames.records || again.end != frames.end) std::abort();
  for (const auto& r : frames.records)
    if (r.empty() || r.size() > ArchiveLog::maxFrame) std::abort();
  auto acks = ArchiveLog::parseAcks(bytes);
  for (const auto& saved : acks)
    if (saved.id.size() != 8 || saved.delivery.takenBy.size() > 255) std::abort();
  return 0;
}
