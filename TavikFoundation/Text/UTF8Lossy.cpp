#include "TavikFoundation/Text/UTF8Lossy.h"

namespace tavik {
namespace {

// Bytes a well-formed sequence starting at `text[0]` holds, or how many of its
// first bytes form a valid but cut-off prefix, as a negative count.
int sequenceLength(std::string_view text) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = b(0);
  if (lead < 0x80) return 1;
  int length = lead >= 0xC2 && lead <= 0xDF   ? 2
               : lead >= 0xE0 && lead <= 0xEF ? 3
               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                              : 0;
  if (length == 0) return -1;
  // The allowed range of the second byte rules out overlong forms, surrogates and values above U+10FFFF.
  unsigned char lo = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char hi = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= text.size()) return -i;
    unsigned char c = b(static_cast<std::size_t>(i));
    if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return -i;
  }
  return length;
}

}  // namespace

std::string lossyUTF8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    int n = sequenceLength(bytes);
    if (n > 0) {
      out.append(bytes.substr(0, static_cast<std::size_t>(n)));
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else {
      out += "\xEF\xBF\xBD";
      bytes.remove_prefix(static_cast<std::size_t>(-n));
    }
  }
  return out;
}

}  // namespace tavik
