#include "TavikCore/Settings/GraphicsQuality.h"

#include <unistd.h>

#include "TavikCore/Settings/Localizer.h"

namespace tavik {

namespace {

constexpr int newestFamily = 9;
constexpr int a15Family = 8;
constexpr int a14Family = 7;
constexpr std::uint64_t ultraMemory = 7'500'000'000;

GraphicsQuality recommendation(const GraphicsDevice* device, std::uint64_t physicalMemory) {
  if (!device) return GraphicsQuality::balanced;
  if (device->supportsFamily(newestFamily) && physicalMemory >= ultraMemory) return GraphicsQuality::ultra;
  if (device->name().find(" M") != std::string::npos || device->supportsFamily(a15Family)) {
    return GraphicsQuality::spectacular;
  }
  if (device->supportsFamily(a14Family)) return GraphicsQuality::balanced;
  return device->isLowPower() ? GraphicsQuality::smooth : GraphicsQuality::balanced;
}

std::uint64_t installedMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize)
                                   : 0;
}

std::string withoutGPU(std::string name) {
  for (std::size_t at; (at = name.find(" GPU")) != std::string::npos;) name.erase(at, 4);
  return name;
}

}  // namespace

GraphicsAdvice::GraphicsAdvice(std::shared_ptr<const GraphicsDevice> device, std::uint64_t physicalMemory)
    : device_(std::move(device)),
      ultraCapable_(device_ && device_->supportsFamily(newestFamily)),
      recommended_(recommendation(device_.get(), physicalMemory)) {}

const GraphicsAdvice& GraphicsAdvice::shared() {
  static const GraphicsAdvice advice(nullptr, installedMemory());
  return advice;
}

std::vector<GraphicsQuality> GraphicsAdvice::offered() const {
  if (ultraCapable_) {
    return {GraphicsQuality::ultra, GraphicsQuality::spectacular, GraphicsQuality::balanced,
            GraphicsQuality::smooth};
  }
  return {GraphicsQuality::spectacular, GraphicsQuality::balanced, GraphicsQuality::smooth};
}

std::string GraphicsAdvice::deviceDescription() const {
  std::string text = tr("this Mac", "Settings › Graphics: 'Recommended for this Mac'. Lower case.");
  if (!device_) return text;
  return text + " (" + withoutGPU(device_->name()) + ")";
}

std::string GraphicsAdvice::recommendationReason() const {
  switch (recommended_) {
    case GraphicsQuality::ultra:
      return tr("Its chip is one of the newest: it draws the most detail at a steady frame rate.",
                "Settings › Graphics: why the Ultra level is recommended for this device.");
    case GraphicsQuality::spectacular:
      return tr("Its chip draws everything at a steady frame rate.",
                "Settings › Graphics: why the Detailed level is recommended for this device.");
    case GraphicsQuality::balanced:
      return tr("Detailed needs an A15, M1 or newer chip to hold a steady frame rate.",
                "Settings › Graphics: why Moderate is recommended. Detailed is the highest level's name; A15 "
                "and M1 "
                "are chips.");
    case GraphicsQuality::smooth:
      return tr(
          "Its chip is from before the A14: Basic keeps the frame rate steady.",
          "Settings › Graphics: why Basic is recommended. Basic is the lowest level's name; A14 is a chip.");
  }
  return {};
}

std::string title(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::ultra:
      return tr("Ultra", "Settings › Graphics: the top level, for the newest chips. Short.");
    case GraphicsQuality::spectacular:
      return tr("Detailed", "Settings › Graphics: the highest level. Short.");
    case GraphicsQuality::balanced:
      return tr("Moderate", "Settings › Graphics: the middle level. Short.");
    case GraphicsQuality::smooth:
      return tr("Basic", "Settings › Graphics: the lowest level, for older devices. Short.");
  }
  return {};
}

std::string facts(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::ultra:
      return tr(
          "Detailed's look with more pixels, sharper edges, scenery out to 4 km, trees further out and the "
          "most detailed models",
          "Settings › Graphics: what the Ultra level draws, after its name and a colon. Detailed is the next "
          "level's name. Lower case.");
    case GraphicsQuality::spectacular:
      return tr(
          "full resolution, anti-aliasing, sun shadows, glow and film effects, scenery out to 2.7 km",
          "Settings › Graphics: what the Detailed level draws, after its name and a colon. Lower case.");
    case GraphicsQuality::balanced:
      return tr(
          "about half the pixels, glow and lighter sun shadows kept, no anti-aliasing or film effects, "
          "scenery to 1.9 km, two-thirds of the trees and roadside extras",
          "Settings › Graphics: what the Moderate level draws, after its name and a colon. Lower case.");
    case GraphicsQuality::smooth:
      return tr(
          "about a third of the pixels, no glow or effects, scenery to 1.4 km with fog beyond, under half "
          "the trees and roadside extras",
          "Settings › Graphics: what the Basic level draws, after its name and a colon. Lower case.");
  }
  return {};
}

GraphicsQuality lower(GraphicsQuality quality) {
  switch (quality) {
    case GraphicsQuality::ultra:
      return GraphicsQuality::spectacular;
    case GraphicsQuality::spectacular:
      return GraphicsQuality::balanced;
    default:
      return GraphicsQuality::smooth;
  }
}

}  // namespace tavik
