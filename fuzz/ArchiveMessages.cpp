// fuzz-links: TavikNet
// The seven archive messages arrive from linked peers: every decoder takes
// any bytes, and what it accepts encodes back to an equal message.
#include <cstdlib>

#include "TavikNet/Archive/ArchiveWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  namespace AW = ArchiveWire;
  ByteView bytes(data, size);
  if (auto offer = AW::readOffer(bytes); offer && AW::readOffer(AW::offer(*offer)) != offer) std::abort();
  if (auto want = AW::readWant(bytes); want && AW::readWant(AW::want(*want)) != want) std::abort();
  if (auto records = AW::readRecords(bytes)) {
    std::vector<ByteView> views(records->begin(), records->end());
    auto packed = AW::records(views);
    auto back = AW::readRecords(packed.data);
    if (!back || back->size() > records->size() || packed.count > records->size()) std::abort();
    if (!std::equal(back->begin(), back->end(), records->begin())) std::abort();
  }
  if (auto ack = AW::readAck(bytes); ack && AW::readAck(AW::ack(*ack)) != ack) std::abort();
  if (auto digests = AW::readDigests(bytes); digests && AW::readDigests(AW::digests(*digests)) != digests)
    std::abort();
  if (auto entries = AW::readEntries(bytes); entries && AW::readEntries(AW::entries(*entries)) != entries)
    std::abort();
  if (auto busy = AW::readBusy(bytes); busy && busy->seconds > 0) {
    auto kind = Wire::linkKindFrom(busy->kind);
    if (kind && AW::readBusy(AW::busy(*kind, busy->seconds)) != busy) std::abort();
  }
  return 0;
}
