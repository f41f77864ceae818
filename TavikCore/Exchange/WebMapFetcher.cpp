#include "TavikCore/Exchange/WebMapFetcher.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tavik {

namespace {

// What the transfer thread and the download share. The queue holds at most a
// few pieces, so a slow reader holds the transfer back rather than the memory growing.
struct Pipe {
  std::mutex mutex;
  std::condition_variable changed;
  bool answered = false;
  long status = 0;
  std::optional<std::int64_t> declared;
  std::deque<Bytes> pieces;
  bool ended = false;
  std::exception_ptr error;
  HttpCancel cancel;
  std::thread transfer;

  ~Pipe() {
    cancel.cancel();
    {
      std::lock_guard lock(mutex);
      changed.notify_all();
    }
    if (transfer.joinable()) transfer.join();
  }
};

constexpr std::size_t queued = 16;

}  // namespace

RaceMapDownload::Fetcher WebMapFetcher::make(std::shared_ptr<const HttpClient> client,
                                             std::chrono::milliseconds timeout, std::int64_t maxBytes) {
  HttpRequest shape;
  shape.timeout = timeout;
  shape.maxBytes = maxBytes;
  return make(std::move(client), std::move(shape));
}

RaceMapDownload::Fetcher WebMapFetcher::make(std::shared_ptr<const HttpClient> client, HttpRequest shape) {
  return [client, shape](const std::string& url, const HttpCancel& giveUp) {
    auto pipe = std::make_shared<Pipe>();
    HttpRequest request = shape;
    request.url = url;
    pipe->transfer = std::thread([client, request, raw = pipe.get()] {
      HttpClient::Stream stream{
          [raw](long status, std::optional<std::int64_t> declared) {
            std::lock_guard lock(raw->mutex);
            raw->answered = true;
            raw->status = status;
            raw->declared = declared;
            raw->changed.notify_all();
            return true;
          },
          [raw](std::string_view piece) {
            std::unique_lock lock(raw->mutex);
            raw->changed.wait(lock, [raw] { return raw->pieces.size() < queued || raw->cancel.cancelled(); });
            if (raw->cancel.cancelled()) return false;
            raw->pieces.emplace_back(piece.begin(), piece.end());
            raw->changed.notify_all();
            return true;
          }};
      try {
        auto response = client->stream(request, stream, &raw->cancel);
        std::lock_guard lock(raw->mutex);
        if (!raw->answered) raw->status = response.status, raw->declared = response.declaredLength;
        raw->answered = true;
      } catch (...) {
        std::lock_guard lock(raw->mutex);
        raw->error = std::current_exception();
      }
      std::lock_guard lock(raw->mutex);
      raw->ended = true;
      raw->changed.notify_all();
    });
    {
      std::unique_lock lock(pipe->mutex);
      while (!pipe->answered && !pipe->ended) {
        if (giveUp.cancelled()) pipe->cancel.cancel();
        pipe->changed.wait_for(lock, std::chrono::milliseconds(100));
      }
      if (!pipe->answered && pipe->error) std::rethrow_exception(pipe->error);
    }
    RaceMapDownload::Response response;
    response.status = pipe->status;
    response.declaredLength = pipe->declared;
    response.next = [pipe]() -> std::optional<Bytes> {
      std::unique_lock lock(pipe->mutex);
      pipe->changed.wait(lock,
                         [&] { return !pipe->pieces.empty() || pipe->ended || pipe->cancel.cancelled(); });
      if (!pipe->pieces.empty()) {
        Bytes piece = std::move(pipe->pieces.front());
        pipe->pieces.pop_front();
        pipe->changed.notify_all();
        return piece;
      }
      if (pipe->error) std::rethrow_exception(pipe->error);
      if (pipe->cancel.cancelled())
        throw HttpClient::Failure(HttpClient::Failure::Kind::cancelled, "cancelled");
      return std::nullopt;
    };
    response.cancel = [pipe] {
      pipe->cancel.cancel();
      std::lock_guard lock(pipe->mutex);
      pipe->changed.notify_all();
    };
    return response;
  };
}

}  // namespace tavik
