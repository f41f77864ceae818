#include "TavikApp/Web/RaceMapFetcher.h"

#include <mutex>

#include "TavikCore/Exchange/WebMapFetcher.h"

namespace tavik {

namespace {

struct Chunker {
  std::mutex mutex;  // one chunk at a time, whoever asks
  std::function<std::optional<Bytes>()> source;
  Bytes carry;
  bool done = false;

  std::optional<Bytes> next() {
    std::lock_guard lock(mutex);
    if (done) return std::nullopt;
    Bytes chunk = std::move(carry);
    carry.clear();
    while (chunk.size() < RaceMapFetcher::chunkBytes) {
      std::optional<Bytes> piece = source();  // an error drops the unfinished chunk
      if (!piece) {
        done = true;
        break;
      }
      chunk.insert(chunk.end(), piece->begin(), piece->end());
    }
    if (chunk.size() > RaceMapFetcher::chunkBytes) {
      carry.assign(chunk.begin() + RaceMapFetcher::chunkBytes, chunk.end());
      chunk.resize(RaceMapFetcher::chunkBytes);
    }
    if (chunk.empty()) return std::nullopt;
    return chunk;
  }
};

}  // namespace

RaceMapDownload::Response RaceMapFetcher::chunked(RaceMapDownload::Response response) {
  auto chunker = std::make_shared<Chunker>();
  chunker->source = std::move(response.next);
  response.next = [chunker] { return chunker->next(); };
  return response;
}

RaceMapDownload::Fetcher RaceMapFetcher::make(std::shared_ptr<const HttpClient> client) {
  HttpRequest shape;
  shape.headers = {{"User-Agent", "Tavik"}};
  shape.onlyGivenHeaders = true;
  shape.timeout = std::chrono::seconds(180);
  shape.idleTimeout = std::chrono::seconds(30);
  // The download applies its own size limit between chunks.
  shape.maxBytes = RaceMapDownload::callersLimit + std::int64_t(chunkBytes);
  auto fetch = WebMapFetcher::make(std::move(client), std::move(shape));
  return [fetch](const std::string& url, const HttpCancel& cancel) { return chunked(fetch(url, cancel)); };
}

}  // namespace tavik
