// fuzz-links: TavikTrainers
// Bytes a shifter controller sends: the advertisement's maker data, Zwift
// button notifications through the protocol-buffers reader, and the
// OpenBikeControl network stream cut into button messages. One reader keeps
// its held buttons across the messages of one input.
#include <cstdint>

#include "TavikTrainers/Shifters/Protobuf.h"
#include "TavikTrainers/Shifters/ShiftReader.h"
#include "TavikTrainers/Shifters/ShifterProtocols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  ByteView input(data, size);
  ZwiftShifters::kind(Bytes(input.begin(), input.end()));
  Protobuf::fields(input);
  ShiftReader reader;
  // Messages are separated where the input has a byte 0xFF.
  std::size_t start = 0;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0xFF) continue;
    ByteView part = input.subspan(start, i - start);
    reader.zwift(part);
    for (const auto& message : OpenBikeControl::messages(part)) reader.openBikeControl(message);
    start = i + 1;
  }
  return 0;
}
