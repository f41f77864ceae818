#include "TavikNet/Wire/GossipItem.h"

#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"
#include "TavikNet/Wire/Wire.h"

namespace tavik {

namespace {
std::optional<GossipItem::Opened> opened(std::optional<Wire::Signed> frame, bool check) {
  if (!frame || frame->kind != Wire::SignedKind::item) return std::nullopt;
  if (check && !Wire::verify(*frame)) return std::nullopt;
  auto item = GossipItem::decode(frame->payload);
  if (!item) return std::nullopt;
  return GossipItem::Opened{std::move(frame->sender), frame->time, std::move(*item)};
}
}  // namespace

Bytes GossipItem::encoded() const {
  ByteWriter w(body.size() + 8 + (to ? 32 : 0));
  w.u8(topic);
  w.u8(static_cast<std::uint8_t>(scope.rawValue | (to ? addressedBit : 0)));
  w.u8(channel);
  if (to) w.bytes(to->size() == 32 ? *to : Bytes(32, 0));
  w.bytes(body);
  return std::move(w).take();
}

std::optional<GossipItem> GossipItem::decode(ByteView bytes) {
  if (bytes.size() < 3) return std::nullopt;
  GossipItem item;
  item.topic = bytes[0];
  item.scope.rawValue = static_cast<std::uint8_t>(bytes[1] & ~addressedBit);
  item.channel = bytes[2];
  std::size_t at = 3;
  if (bytes[1] & addressedBit) {
    if (bytes.size() < at + 32) return std::nullopt;
    item.to = Bytes(bytes.begin() + at, bytes.begin() + at + 32);
    at += 32;
  }
  item.body.assign(bytes.begin() + at, bytes.end());
  return item;
}

std::optional<GossipItem::Opened> GossipItem::open(ByteView frame) {
  return opened(Wire::peek(frame), true);
}

std::optional<GossipItem::Opened> GossipItem::peek(ByteView frame) {
  return opened(Wire::peek(frame), false);
}

}  // namespace tavik
