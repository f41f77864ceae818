#pragma once
// Fetching the map of a private race (or of a gallery entry) from a web
// address, within a size limit and a time limit, and checking it is the map
// wanted before it is added. The fetching is the caller's.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {

struct RaceMapDownload {
  static constexpr std::chrono::seconds timeLimit{120};
  static constexpr std::int64_t callersLimit = 67'108'864;

  // What a fetcher answers for an address. `next` gives the next piece of
  // the body, nothing at its end, and may throw; `cancel` stops the transfer,
  // may be called from any thread and more than once.
  struct Response {
    long status = 0;
    std::optional<std::int64_t> declaredLength;
    std::function<std::optional<Bytes>()> next;
    std::function<void()> cancel;
  };
  // Opens an address; `cancel` is raised when the download is given up, and
  // a fetcher blocked in its work should stop then.
  using Fetcher = std::function<Response(const std::string& url, const HttpCancel& cancel)>;
  using Wants = std::function<bool(const std::string& id)>;

  struct Fetched {
    MapReport report;
    std::int64_t bytes = 0;
    std::string host;
    std::string url;
    std::string id() const;  // the content hash in lower-case hex, or empty
  };

  struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
    std::string message() const { return what(); }
  };
  // The calling job gave the download up.
  struct Cancelled : std::runtime_error {
    Cancelled() : std::runtime_error("the download was cancelled") {}
  };

  // The time limit's clock: waits until woken with `done` true, or until the
  // limit passes. The clock keeps counting while the computer sleeps.
  class Timer {
   public:
    virtual ~Timer() = default;
    // True when the limit passed before `done` held.
    virtual bool wait(std::chrono::seconds limit, const std::function<bool()>& done) = 0;
    virtual void wake() = 0;
  };
  class SystemTimer : public Timer {
   public:
    bool wait(std::chrono::seconds limit, const std::function<bool()>& done) override;
    void wake() override;

   private:
    std::mutex mutex_;
    std::condition_variable changed_;
  };

  // Blocks the calling job (a background one) until the map is fetched and
  // checked. Throws Failure, Cancelled, or the fetcher's own error unchanged.
  // `maintainerKeys` are the maintainers' public keys as lower-case hex.
  // Only https addresses are fetched; with `reach` loopbackOnly (tests),
  // addresses on this computer only, plain http allowed.
  static Fetched fetch(const std::string& url, const Wants& wants, std::int64_t limit,
                       std::chrono::seconds timeLimit, const Fetcher& fetcher,
                       const std::vector<std::string>& maintainerKeys, Timer& timer,
                       HttpCancel* cancel = nullptr, HttpClient::Reach reach = HttpClient::Reach::web);

  // The address's host in lower case; the whole text when it has none.
  static std::string host(const std::string& url);
};

}  // namespace tavik
