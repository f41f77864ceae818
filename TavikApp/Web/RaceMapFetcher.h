#pragma once
// The network side of a streamed map download (a private race's map, a
// gallery map): one GET with only its own header, the body handed on in
// whole 65,536-byte chunks so the consumer can test its limits between them.
#include <memory>

#include "TavikCore/Exchange/RaceMapDownload.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

struct RaceMapFetcher {
  static constexpr std::size_t chunkBytes = 65'536;

  // 30 seconds without data or 180 seconds in all end a transfer.
  static RaceMapDownload::Fetcher make(std::shared_ptr<const HttpClient> client);
  // Regroups a response's pieces into chunks of `chunkBytes`, the last one shorter.
  static RaceMapDownload::Response chunked(RaceMapDownload::Response response);
};

}  // namespace tavik
