#pragma once
// A race-map fetcher over the web client: the body arrives on a transfer
// thread and is handed to the download piece by piece.
#include <memory>

#include "TavikCore/Exchange/RaceMapDownload.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

struct WebMapFetcher {
  // Each request is a GET with `timeout` as its own limit and `maxBytes` as its cap.
  static RaceMapDownload::Fetcher make(std::shared_ptr<const HttpClient> client,
                                       std::chrono::milliseconds timeout, std::int64_t maxBytes);
  // Each request is `shape` (headers, limits) sent to the address asked for.
  static RaceMapDownload::Fetcher make(std::shared_ptr<const HttpClient> client, HttpRequest shape);
};

}  // namespace tavik
