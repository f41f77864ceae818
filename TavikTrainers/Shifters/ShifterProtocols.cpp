#include "TavikTrainers/Shifters/ShifterProtocols.h"

namespace tavik {

std::string rawValue(ShifterKind kind) {
  switch (kind) {
    case ShifterKind::zwiftClick:
      return "zwiftClick";
    case ShifterKind::zwiftClickV2:
      return "zwiftClickV2";
    case ShifterKind::zwiftPlay:
      return "zwiftPlay";
    case ShifterKind::zwiftRide:
      return "zwiftRide";
    case ShifterKind::openBikeControl:
      return "openBikeControl";
  }
  return {};
}

std::optional<ShifterKind> shifterKind(std::string_view raw) {
  for (auto kind : {ShifterKind::zwiftClick, ShifterKind::zwiftClickV2, ShifterKind::zwiftPlay,
                    ShifterKind::zwiftRide, ShifterKind::openBikeControl})
    if (rawValue(kind) == raw) return kind;
  return std::nullopt;
}

bool mayBeLocked(ShifterKind kind) {
  return kind == ShifterKind::zwiftClickV2 || kind == ShifterKind::zwiftRide;
}

std::optional<ShifterKind> ZwiftShifters::kind(const std::optional<Bytes>& data) {
  if (!data || data->size() <= 2 || (*data)[0] != (companyID & 0xFF) || (*data)[1] != (companyID >> 8))
    return std::nullopt;
  switch ((*data)[2]) {
    case 2:
    case 3:
    case 14:
      return ShifterKind::zwiftPlay;
    case 7:
    case 8:
      return ShifterKind::zwiftRide;
    case 9:
      return ShifterKind::zwiftClick;
    case 10:
    case 11:
      return ShifterKind::zwiftClickV2;
    default:
      return std::nullopt;
  }
}

std::vector<Bytes> OpenBikeControl::messages(ByteView chunk) {
  std::vector<Bytes> result;
  std::size_t n = chunk.size(), position = 0;
  while (position < n) {
    if (chunk[position] == 0x02) {
      position += 3;
      continue;
    }
    if (chunk[position] != 0x01) break;
    std::size_t end = position + 1;
    // Pairs follow; a 0x02 three bytes before the end is a trailing 3-byte
    // message, and a dangling last byte is left out.
    while (end + 1 < n && !(chunk[end] == 0x02 && end + 3 == n)) end += 2;
    result.emplace_back(chunk.begin() + static_cast<std::ptrdiff_t>(position),
                        chunk.begin() + static_cast<std::ptrdiff_t>(end));
    position = end;
  }
  return result;
}

}  // namespace tavik
