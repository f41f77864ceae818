#include "TavikApp/Web/CappedDownload.h"

namespace tavik {

HttpResponse CappedDownload::data(const HttpClient& client, HttpRequest request, std::int64_t limit,
                                  const HttpCancel* cancel) {
  // The client refuses a declared length over the cap before the first body
  // byte and stops a streamed body in the write that passes it.
  request.maxBytes = limit;
  return client.perform(request, {}, cancel);
}

}  // namespace tavik
