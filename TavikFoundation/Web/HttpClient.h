#pragma once
// The program's one way to talk to web hosts: one request at a time over
// libcurl, https only (redirects too, at most 5), no cookies, the request's own
// time limit, a byte cap, progress reports and prompt cancellation.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik {

struct HttpTransfer;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::chrono::milliseconds timeout{30'000};  // the whole exchange, body included
  std::int64_t maxBytes = 64 * 1024 * 1024;   // the most body bytes accepted
  // Fails the transfer when no byte arrives for this long (whole seconds, at least 1).
  std::optional<std::chrono::seconds> idleTimeout;
  // Sends the given headers alone: none of curl's own "Accept" or "Accept-Encoding".
  bool onlyGivenHeaders = false;
};

struct HttpResponse {
  long status = 0;
  std::optional<std::int64_t> declaredLength;  // the Content-Length the server announced
  std::string contentType;
  std::string body;
};

// Cancels a request from any thread; the transfer stops within a few milliseconds.
class HttpCancel {
 public:
  HttpCancel();
  ~HttpCancel();
  HttpCancel(const HttpCancel&) = delete;
  HttpCancel& operator=(const HttpCancel&) = delete;

  void cancel();
  bool cancelled() const { return cancelled_.load(); }

 private:
  friend class HttpClient;
  void attach(void* multi);
  void detach();

  std::atomic<bool> cancelled_{false};
  struct State;
  std::unique_ptr<State> state_;
};

class HttpClient {
 public:
  struct Failure : std::runtime_error {
    enum class Kind { refused, timedOut, tooBig, cancelled, transport };
    Kind kind;
    Failure(Kind k, const std::string& message) : std::runtime_error(message), kind(k) {}
  };

  // Which hosts a client may reach. Tests use `loopbackOnly`: plain http is
  // allowed there, and a connection to any address but loopback is refused.
  enum class Reach { web, loopbackOnly };

  // Received bytes and the announced total (absent when unknown).
  using Progress = std::function<void(std::int64_t received, std::optional<std::int64_t> expected)>;
  // Called with the final status and announced length before the first body
  // byte is kept; each piece of the body in turn. Returning false stops the transfer.
  struct Stream {
    std::function<bool(long status, std::optional<std::int64_t> declaredLength)> onResponse;
    std::function<bool(std::string_view piece)> onData;
  };

  // Where connections go, for tests: a certificate authority file to trust
  // instead of the system's, and curl "CONNECT_TO" entries
  // ("host:port:connect-host:connect-port") that send a named host to a
  // loopback server while addresses keep their https form.
  struct Routing {
    std::string caFile;
    std::vector<std::string> connectTo;
  };

  explicit HttpClient(Reach reach = Reach::web, Routing routing = {});

  // The whole body in memory. Throws Failure.
  HttpResponse perform(const HttpRequest& request, const Progress& progress = {},
                       const HttpCancel* cancel = nullptr) const;
  // The body handed over piece by piece; the response's body stays empty. Throws Failure.
  HttpResponse stream(const HttpRequest& request, const Stream& stream,
                      const HttpCancel* cancel = nullptr) const;

  // Why the client will not fetch an address, or nothing when it will.
  std::optional<std::string> refusal(std::string_view url) const;

 private:
  HttpResponse run(HttpTransfer& transfer, const HttpCancel* cancel) const;
  bool routedToLoopback(const std::string& host) const;
  Reach reach_;
  Routing routing_;
};

}  // namespace tavik
