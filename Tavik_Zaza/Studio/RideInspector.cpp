#include "Tavik_Zaza/Studio/RideInspector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavik {

namespace {

template <class... Args>
std::string format(const char* pattern, Args... args) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, pattern, args...);
  return buffer;
}

}  // namespace

RideInspector::Tone RideInspector::fpsTone(int fps) {
  if (fps < 30) return Tone::red;
  if (fps < 55) return Tone::orange;
  return Tone::green;
}

RideInspector::Tone RideInspector::worstTone(double worstMs) {
  return worstMs > 50 ? Tone::orange : Tone::secondary;
}

std::string RideInspector::meanText(double meanMs) {
  return format("%.1f ms a frame", meanMs);
}
std::string RideInspector::worstText(double worstMs) {
  return format("%.0f ms longest", worstMs);
}

int RideInspector::averageFPS(const FrameStats& frames) {
  if (frames.readings < 1) return 0;
  return static_cast<int>(std::lround(double(frames.fpsSum) / double(frames.readings)));
}

std::optional<std::string> RideInspector::soFar(const FrameStats& frames) {
  if (frames.readings < 1) return std::nullopt;
  return std::to_string(averageFPS(frames)) + " fps on average, " + std::to_string(frames.lowestFPS) +
         " at worst";
}

std::string RideInspector::speedLabel(int speed) {
  return std::to_string(speed) + "\u00D7";
}

int RideInspector::stepped(int watts, int delta) {
  return std::clamp(watts + delta, minWatts, maxWatts);
}

std::string RideInspector::lapText(int lap, std::optional<int> lapCount) {
  if (!lapCount) return std::to_string(lap);
  return std::to_string(std::min(lap, *lapCount)) + " of " + std::to_string(*lapCount);
}

std::string RideInspector::clock(double seconds) {
  auto whole = static_cast<std::int64_t>(std::max(0.0, seconds));
  if (whole < 3600) return format("%d:%02d", int(whole / 60), int(whole % 60));
  return format("%d:%02d:%02d", int(whole / 3600), int(whole / 60 % 60), int(whole % 60));
}

std::string RideInspector::powerText(double watts) {
  return format("%.0f W", std::round(watts));
}
std::string RideInspector::speedText(double metresPerSecond) {
  return format("%.1f km/h", metresPerSecond * 3.6);
}
std::string RideInspector::distanceText(double metres) {
  return format("%.2f km", metres / 1000);
}
std::string RideInspector::gradeText(double percent) {
  return format("%+.1f%%", percent);
}

std::string RideInspector::placeText(int position, int fieldSize) {
  return std::to_string(position) + " of " + std::to_string(fieldSize);
}

void RideInspector::step(Ride& ride, int delta) {
  auto options = ride.options();
  options.watts = stepped(options.watts, delta);
  ride.setOptions(options);
}

void RideInspector::end(Ride& ride) {
  if (!ride.canEnd()) return;
  ride.closeRideWithoutSaving();
  ride.finished();
}

}  // namespace tavik
