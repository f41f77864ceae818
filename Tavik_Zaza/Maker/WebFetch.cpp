#include "Tavik_Zaza/Maker/WebFetch.h"

#include <fstream>
#include <thread>

#include "TavikCore/Container/FileHandles.h"

namespace tavik {

void waitOnClock(std::chrono::milliseconds wait, const HttpCancel* cancel) {
  auto until = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < until) {
    checkCancel(cancel);
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
        std::chrono::milliseconds(20), until - std::chrono::steady_clock::now()));
  }
  checkCancel(cancel);
}

std::optional<Bytes> readCacheFile(const std::filesystem::path& file, std::int64_t cap) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size == 0 || size > static_cast<std::uintmax_t>(cap)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  Bytes bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return std::nullopt;
  return bytes;
}

void writeCacheFile(const std::filesystem::path& file, ByteView bytes) {
  try {
    std::filesystem::create_directories(file.parent_path());
    writeFileAtomically(file, bytes);
  } catch (const std::exception&) {
    // A cache that can't be written only costs a later download.
  }
}

}  // namespace tavik
