#pragma once
// What the elevation tiles and the Overpass client share about talking to
// public servers: the cancellation error, waits between tries that a test can
// replace, and the small disk-cache file helpers.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

// The calling task was cancelled; no failure is reported for it.
struct TaskCancelled : std::runtime_error {
  TaskCancelled() : std::runtime_error("cancelled") {}
};

// Waits between tries; ends early with TaskCancelled when `cancel` fires.
using RetryWait = std::function<void(std::chrono::milliseconds, const HttpCancel*)>;
void waitOnClock(std::chrono::milliseconds wait, const HttpCancel* cancel);

inline void checkCancel(const HttpCancel* cancel) {
  if (cancel && cancel->cancelled()) throw TaskCancelled();
}

// The whole file, or nothing when it is missing, unreadable, empty or larger than `cap`.
std::optional<Bytes> readCacheFile(const std::filesystem::path& file, std::int64_t cap);
// Makes the folder and writes the file atomically; failures are ignored.
void writeCacheFile(const std::filesystem::path& file, ByteView bytes);

}  // namespace tavik
