#include "TavikTrainers/Codecs/HexBytes.h"

namespace tavik {

namespace {

std::string twoDigits(std::uint8_t byte, const char* digits) {
  return {digits[byte >> 4], digits[byte & 0x0F]};
}

}  // namespace

std::string hexBytes(std::optional<ByteView> bytes) {
  if (!bytes || bytes->empty()) return "-";
  std::string text;
  for (std::uint8_t byte : *bytes) {
    if (!text.empty()) text += ' ';
    text += twoDigits(byte, "0123456789abcdef");
  }
  return text;
}

std::string hexByte(std::uint8_t byte) {
  return twoDigits(byte, "0123456789ABCDEF");
}

}  // namespace tavik
