#include "TavikTrainers/Shifters/ShiftReader.h"

#include <map>
#include <optional>

#include "TavikTrainers/Shifters/Protobuf.h"

namespace tavik {

namespace {

constexpr std::uint64_t paddleThreshold = 50;

// The magnitude of a zigzag-signed value; the most negative one counts as large.
std::uint64_t magnitude(std::uint64_t raw) {
  std::int64_t value = Protobuf::zigzag(raw);
  if (value == INT64_MIN) return UINT64_MAX;
  return static_cast<std::uint64_t>(value < 0 ? -value : value);
}

std::optional<std::uint64_t> field(const Protobuf::Fields& fields, std::uint64_t number) {
  auto found = fields.varints.find(number);
  if (found == fields.varints.end()) return std::nullopt;
  return found->second;
}

}  // namespace

int ShiftReader::button(const std::string& name, bool pressed, int count) {
  if (!pressed) {
    held.erase(name);
    return 0;
  }
  return held.insert(name).second ? count : 0;
}

int ShiftReader::zwift(ByteView notification) {
  if (notification.empty()) return 0;
  Protobuf::Fields fields = Protobuf::fields(notification.subspan(1));
  switch (notification[0]) {
    case 0x37:
      return button("plus", field(fields, 1) == 0u, +1) + button("minus", field(fields, 2) == 0u, -1);
    case 0x07: {
      bool left = field(fields, 1) == 1u;
      std::string side = left ? "L" : "R";
      int d = left ? -1 : +1;
      auto paddle = field(fields, 8);
      return button("side" + side, field(fields, 7) == 0u, d) +
             button("paddle" + side, magnitude(paddle.value_or(0)) >= paddleThreshold, d);
    }
    case 0x23: {
      auto bits = field(fields, 1);
      auto clear = [&](std::uint64_t mask) { return bits && (*bits & mask) == 0; };
      int count = button("Lup", clear(0x100), -1) + button("Ldown", clear(0x200), -1) +
                  button("Rup", clear(0x1000), +1) + button("Rdown", clear(0x2000), +1);
      std::map<std::uint64_t, std::uint64_t> analog;  // location → raw signed value
      auto entries = fields.lengthDelimited.find(3);
      if (entries != fields.lengthDelimited.end())
        for (const auto& entry : entries->second) {
          Protobuf::Fields inner = Protobuf::fields(entry);
          analog[field(inner, 1).value_or(9)] = field(inner, 2).value_or(0);
        }
      auto pressed = [&](std::uint64_t location) {
        auto found = analog.find(location);
        return found != analog.end() && magnitude(found->second) >= paddleThreshold;
      };
      return count + button("paddleL", pressed(0), -1) + button("paddleR", pressed(1), +1);
    }
    default:
      return 0;
  }
}

int ShiftReader::openBikeControl(ByteView message) {
  if (message.size() < 3 || message[0] != 0x01) return 0;
  int count = 0;
  for (std::size_t i = 1; i + 1 < message.size(); i += 2) {
    std::uint8_t id = message[i], state = message[i + 1];
    bool pressed = state == 1 || state >= 0x80;
    if (id == 1) count += button("obcUp", pressed, +1);
    if (id == 2) count += button("obcDown", pressed, -1);
  }
  return count;
}

}  // namespace tavik
