#include "TavikTrainers/Codecs/DirectConnect.h"

#include <string>

namespace tavik::DirectConnect {

namespace {

constexpr std::string_view baseSuffix = "-0000-1000-8000-00805F9B34FB";

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::uint8_t> hexPair(char high, char low) {
  int h = hexDigit(high), l = hexDigit(low);
  if (h < 0 || l < 0) return std::nullopt;
  return static_cast<std::uint8_t>(h << 4 | l);
}

std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return result;
}

}  // namespace

std::vector<Frame> Framer::append(ByteView bytes) {
  pending.insert(pending.end(), bytes.begin(), bytes.end());
  std::vector<Frame> frames;
  std::size_t start = 0;
  while (pending.size() - start >= 6) {
    std::size_t length = pending[start + 4] << 8 | pending[start + 5];
    if (pending.size() - start < 6 + length) break;
    auto body = pending.begin() + static_cast<std::ptrdiff_t>(start + 6);
    frames.push_back(Frame{pending[start + 1], pending[start + 2], pending[start + 3],
                           Bytes(body, body + static_cast<std::ptrdiff_t>(length))});
    start += 6 + length;
  }
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(start));
  return frames;
}

Bytes request(Message message, std::uint8_t sequence, ByteView body) {
  auto length = static_cast<std::uint16_t>(body.size() & 0xFFFF);
  Bytes frame{0x01, static_cast<std::uint8_t>(message),     sequence,
              0x00, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF)};
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

Bytes write(ByteView value, const BluetoothUUID& characteristic, std::uint8_t sequence) {
  Bytes body = bytes(characteristic);
  body.insert(body.end(), value.begin(), value.end());
  return request(Message::writeCharacteristic, sequence, body);
}

Bytes enableNotifications(const BluetoothUUID& characteristic, std::uint8_t sequence) {
  Bytes body = bytes(characteristic);
  body.push_back(0x01);
  return request(Message::startNotifications, sequence, body);
}

Bytes bytes(const BluetoothUUID& uuid) {
  std::string text = uuid.uuidString;
  if (text.size() == 4)
    text = "0000" + text + std::string(baseSuffix);
  else if (text.size() == 8)
    text += baseSuffix;
  std::erase(text, '-');
  Bytes result;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    result.push_back(hexPair(text[i], text[i + 1]).value_or(0));
  return result;
}

std::optional<BluetoothUUID> uuid(ByteView bytes) {
  if (bytes.size() != 16) return std::nullopt;
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0x0F];
  }
  if (text.starts_with("0000") && text.ends_with(baseSuffix)) text = text.substr(4, 4);
  return BluetoothUUID(text);
}

std::vector<BluetoothUUID> services(ByteView body) {
  std::vector<BluetoothUUID> result;
  for (std::size_t at = 0; body.size() - at >= 16; at += 16) result.push_back(*uuid(body.subspan(at, 16)));
  return result;
}

std::optional<CharacteristicList> characteristics(ByteView body) {
  if (body.size() < 16) return std::nullopt;
  CharacteristicList list{*uuid(body.first(16)), {}};
  for (std::size_t at = 16; body.size() - at >= 17; at += 17)
    if (auto characteristic = uuid(body.subspan(at, 16)))
      list.characteristics.emplace_back(*characteristic, Properties{body[at + 16]});
  return list;
}

std::optional<CharacteristicValue> value(ByteView body) {
  if (body.size() < 16) return std::nullopt;
  return CharacteristicValue{*uuid(body.first(16)), Bytes(body.begin() + 16, body.end())};
}

std::vector<BluetoothUUID> advertisedServices(std::optional<std::string_view> text) {
  std::vector<BluetoothUUID> result;
  if (!text) return result;
  std::size_t start = 0;
  while (start <= text->size()) {
    std::size_t comma = text->find(',', start);
    if (comma == std::string_view::npos) comma = text->size();
    std::string_view piece = text->substr(start, comma - start);
    start = comma + 1;
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    std::string entry = upper(piece);
    if (entry.starts_with("0X")) entry.erase(0, 2);
    if (entry.empty()) continue;
    if (entry.size() == 32) {
      auto raw = hexPairs(entry);
      if (auto service = raw ? uuid(*raw) : std::nullopt) result.push_back(*service);
    } else if (entry.size() == 36) {
      if (auto service = uuid(bytes(BluetoothUUID(entry)))) result.push_back(*service);
    } else {
      result.emplace_back(entry);
    }
  }
  return result;
}

std::optional<Bytes> hexPairs(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes result;
  result.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    auto byte = hexPair(text[i], text[i + 1]);
    if (!byte) return std::nullopt;
    result.push_back(*byte);
  }
  return result;
}

}  // namespace tavik::DirectConnect
