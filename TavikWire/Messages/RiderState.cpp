#include "TavikWire/Messages/RiderState.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tavik {
namespace {

template <class T>
void put(Bytes& out, T value) {
  for (int shift = (sizeof(T) - 1) * 8; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

template <class T>
T take(ByteView bytes, std::size_t at) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value << 8 | bytes[at + i]);
  return value;
}

float takeFloat(ByteView bytes, std::size_t at) {
  return std::bit_cast<float>(take<std::uint32_t>(bytes, at));
}

}  // namespace

Bytes RiderState::encoded() const {
  Bytes out;
  out.reserve(size + 4);
  put(out, seq);
  out.push_back(map);
  out.push_back(static_cast<std::uint8_t>((mode & 0x7F) | (ready ? 0x80 : 0)));
  put(out, race);
  put(out, lap);
  out.push_back(static_cast<std::uint8_t>(line));
  put(out, std::bit_cast<std::uint32_t>(s));
  put(out, std::bit_cast<std::uint32_t>(progress));
  put(out, std::bit_cast<std::uint32_t>(speed));
  put(out, power);
  out.push_back(cadence);
  out.push_back(static_cast<std::uint8_t>(lane));
  out.push_back(flags.rawValue);
  out.push_back(matches);
  put(out, std::bit_cast<std::uint32_t>(raceTime));
  if (sentAt) put(out, *sentAt);
  return out;
}

std::optional<RiderState> RiderState::read(ByteView bytes) {
  if (bytes.size() < size) return std::nullopt;
  RiderState r;
  r.seq = take<std::uint32_t>(bytes, 0);
  r.map = bytes[4];
  r.mode = bytes[5] & 0x7F;
  r.ready = (bytes[5] & 0x80) != 0;
  r.race = take<std::uint64_t>(bytes, 6);
  r.lap = take<std::uint16_t>(bytes, 14);
  r.line = static_cast<std::int8_t>(bytes[16]);
  r.s = takeFloat(bytes, 17);
  r.progress = takeFloat(bytes, 21);
  r.speed = takeFloat(bytes, 25);
  r.power = take<std::uint16_t>(bytes, 29);
  r.cadence = bytes[31];
  r.lane = static_cast<std::int8_t>(bytes[32]);
  r.flags.rawValue = bytes[33];
  r.matches = bytes[34];
  r.raceTime = takeFloat(bytes, 35);
  if (bytes.size() >= size + 4) r.sentAt = take<std::uint32_t>(bytes, size);
  const bool sane = std::isfinite(r.s) && std::isfinite(r.progress) && std::isfinite(r.speed) &&
                    std::isfinite(r.raceTime) && std::fabs(r.s) < 1e8f && std::fabs(r.progress) < 1e8f &&
                    r.speed > -1 && r.speed < 200 && std::fabs(r.raceTime) < 1e7f;
  if (!sane) return std::nullopt;
  return r;
}

void RiderState::setAcross(float metres) {
  lane = static_cast<std::int8_t>(std::clamp(std::round(metres * 10), -128.0f, 127.0f));
}

int RiderState::laneIndex() const {
  const float index = std::round((static_cast<float>(lane) / 10) / laneWidth);
  return static_cast<int>(std::clamp(index, -2.0f, 2.0f));
}

std::uint32_t RiderState::stamp(double seconds) {
  const double ms = std::round(seconds * 1000);
  if (!std::isfinite(ms) || std::fabs(ms) >= 9e18) return 0;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(ms)));
}

std::optional<double> RiderState::age(std::uint32_t sent, double now) {
  const auto d = static_cast<std::int32_t>(stamp(now) - sent);
  if (d < -150 || d > 5000) return std::nullopt;
  return std::max(d, 0) / 1000.0;
}

}  // namespace tavik
