#pragma once
// One request's body in memory, refused when it is, or says it will be,
// longer than a limit the caller gives; the transfer stops as soon as the
// body passes the limit. No HTTP status is judged: callers look at it.
#include <cstdint>

#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

struct CappedDownload {
  // Throws HttpClient::Failure: `tooBig` past the limit (before any body byte
  // when the declared length is over it), or the transfer's own failure.
  static HttpResponse data(const HttpClient& client, HttpRequest request, std::int64_t limit,
                           const HttpCancel* cancel = nullptr);
};

}  // namespace tavik
