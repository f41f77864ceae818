// fuzz-links: TavikTrainers
// Bytes from a Direct Connect trainer: the stream is cut into frames in reads
// whose sizes come from the input itself, and every frame body goes through
// each reply reader; the input is also read as the service list of a TXT
// record and as hexadecimal text.
#include <cstdint>
#include <string_view>

#include "TavikTrainers/Codecs/DirectConnect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  DirectConnect::advertisedServices(text);
  DirectConnect::hexPairs(text);

  DirectConnect::Framer framer;
  std::size_t at = 0;
  while (at < size) {
    std::size_t read = std::min<std::size_t>(1 + data[at] % 32, size - at);
    for (const auto& frame : framer.append(ByteView(data + at, read))) {
      DirectConnect::services(frame.body);
      DirectConnect::characteristics(frame.body);
      DirectConnect::value(frame.body);
      if (frame.body.size() >= 16) DirectConnect::uuid(ByteView(frame.body).first(16));
    }
    at += read;
  }
  if (framer.pending.size() > size) __builtin_trap();  // the framer never invents bytes
  return 0;
}
