#include "TavikFoundation/Web/HttpClient.h"

#include "TavikFoundation/Web/WebAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

namespace tavik {

namespace {

using Kind = HttpClient::Failure::Kind;

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool loopbackName(const std::string& host) {
  return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

bool loopbackAddress(const curl_sockaddr* address) {
  if (address->family == AF_INET) {
    auto* in = reinterpret_cast<const sockaddr_in*>(&address->addr);
    return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->family == AF_INET6) {
    auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address->addr);
    return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
  }
  return false;
}

// Opens only loopback sockets: a test can never reach another host, even
// through a redirect or a name that resolves elsewhere.
curl_socket_t openLoopbackSocket(void*, curlsocktype, curl_sockaddr* address) {
  if (!loopbackAddress(address)) return CURL_SOCKET_BAD;
  return socket(address->family, address->socktype, address->protocol);
}

}  // namespace

struct HttpTransfer {
  explicit HttpTransfer(const HttpRequest& r) : request(r) {}
  const HttpRequest& request;
  const HttpClient::Stream* stream = nullptr;
  const HttpClient::Progress* progress = nullptr;
  CURL* easy = nullptr;
  HttpResponse response;
  std::int64_t received = 0;
  bool started = false;
  bool tooBig = false;
  bool stoppedByCaller = false;

  bool begin() {
    started = true;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
      response.declaredLength = length;
    char* type = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
      response.contentType = type;
    if (response.declaredLength && *response.declaredLength > request.maxBytes) {
      tooBig = true;
      return false;
    }
    if (stream && stream->onResponse && !stream->onResponse(response.status, response.declaredLength)) {
      stoppedByCaller = true;
      return false;
    }
    return true;
  }

  bool take(const char* data, std::size_t size) {
    if (!started && !begin()) return false;
    if (received + std::int64_t(size) > request.maxBytes) {
      tooBig = true;
      return false;
    }
    received += std::int64_t(size);
    if (stream) {
      if (stream->onData && !stream->onData(std::string_view(data, size))) {
        stoppedByCaller = true;
        return false;
      }
    } else {
      response.body.append(data, size);
    }
    if (progress && *progress) (*progress)(received, response.declaredLength);
    return true;
  }
};

namespace {

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<HttpTransfer*>(user);
  return t->take(data, size * count) ? size * count : 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* cancel = static_cast<const HttpCancel*>(user);
  return cancel && cancel->cancelled() ? 1 : 0;
}

std::string megabytes(std::int64_t bytes) {
  return std::to_string(bytes) + " bytes";
}

}  // namespace

struct HttpCancel::State {
  std::mutex mutex;
  CURLM* multi = nullptr;
};

HttpCancel::HttpCancel() : state_(std::make_unique<State>()) {}
HttpCancel::~HttpCancel() = default;

void HttpCancel::cancel() {
  cancelled_.store(true);
  std::lock_guard lock(state_->mutex);
  if (state_->multi) curl_multi_wakeup(state_->multi);
}

void HttpCancel::attach(void* multi) {
  std::lock_guard lock(state_->mutex);
  state_->multi = static_cast<CURLM*>(multi);
}

void HttpCancel::detach() {
  std::lock_guard lock(state_->mutex);
  state_->multi = nullptr;
}

HttpClient::HttpClient(Reach reach, Routing routing) : reach_(reach), routing_(std::move(routing)) {
  globalInit();
}

std::optional<std::string> HttpClient::refusal(std::string_view url) const {
  auto parts = WebAddress::parse(url);
  if (!parts || parts->host.empty()) return "“" + std::string(url) + "” isn't a web address";
  if (reach_ == Reach::loopbackOnly) {
    if (!loopbackName(parts->host) && !routedToLoopback(parts->host))
      return "only this computer's own web servers may be reached here";
    if (parts->scheme == "http" || parts->scheme == "https") return std::nullopt;
  }
  if (parts->scheme != "https") return "only https addresses are fetched";
  return std::nullopt;
}

bool HttpClient::routedToLoopback(const std::string& host) const {
  // The socket callback still refuses any address but loopback.
  return std::any_of(routing_.connectTo.begin(), routing_.connectTo.end(),
                     [&](const std::string& entry) { return entry.rfind(host + ":", 0) == 0; });
}

namespace {

struct EasyHandle {
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  curl_slist* headers = nullptr;
  curl_slist* connectTo = nullptr;
  ~EasyHandle() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    curl_slist_free_all(connectTo);
  }
};

void configure(EasyHandle& h, HttpTransfer& t, HttpClient::Reach reach, const HttpClient::Routing& routing,
               const HttpCancel* cancel, char* error) {
  const HttpRequest& r = t.request;
  CURL* e = h.easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  const char* protocols = reach == HttpClient::Reach::loopbackOnly ? "http,https" : "https";
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, r.timeout.count())));
  if (!r.onlyGivenHeaders)
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING,
                     "");  // whatever curl can decode; the cap counts decoded bytes
  if (r.idleTimeout) {
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME,
                     static_cast<long>(std::max<std::int64_t>(1, r.idleTimeout->count())));
  }
  if (!routing.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, routing.caFile.c_str());
  for (const auto& entry : routing.connectTo) h.connectTo = curl_slist_append(h.connectTo, entry.c_str());
  if (h.connectTo) curl_easy_setopt(e, CURLOPT_CONNECT_TO, h.connectTo);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, cancel);
  if (reach == HttpClient::Reach::loopbackOnly)
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, openLoopbackSocket);
  for (const auto& [name, value] : r.headers)
    h.headers = curl_slist_append(h.headers, (name + ": " + value).c_str());
  // curl sends "Accept: */*" unless told to leave the header out.
  const bool hasAccept = std::any_of(r.headers.begin(), r.headers.end(), [](const auto& header) {
    return header.first.size() == 6 && strncasecmp(header.first.c_str(), "accept", 6) == 0;
  });
  if (r.onlyGivenHeaders && !hasAccept) h.headers = curl_slist_append(h.headers, "Accept:");
  if (h.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, h.headers);
  if (r.method == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
  } else {
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (!r.body.empty()) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
  }
}

// Drives the transfer on its own multi handle, so a cancel can wake the wait at once.
CURLcode drive(EasyHandle& h, const HttpCancel* cancel) {
  curl_multi_add_handle(h.multi, h.easy);
  int running = 1;
  CURLcode result = CURLE_OK;
  while (running) {
    if (cancel && cancel->cancelled()) return CURLE_ABORTED_BY_CALLBACK;
    if (curl_multi_perform(h.multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running) curl_multi_poll(h.multi, nullptr, 0, 250, nullptr);
  }
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(h.multi, &left))
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;
  return result;
}

}  // namespace

HttpResponse HttpClient::perform(const HttpRequest& request, const Progress& progress,
                                 const HttpCancel* cancel) const {
  HttpTransfer t{request};
  t.progress = &progress;
  return run(t, cancel);
}

HttpResponse HttpClient::stream(const HttpRequest& request, const Stream& stream,
                                const HttpCancel* cancel) const {
  HttpTransfer t{request};
  t.stream = &stream;
  return run(t, cancel);
}

HttpResponse HttpClient::run(HttpTransfer& t, const HttpCancel* cancel) const {
  if (auto why = refusal(t.request.url)) throw Failure(Kind::refused, *why);
  EasyHandle h;
  if (!h.easy || !h.multi) throw Failure(Kind::transport, "the web client could not start");
  t.easy = h.easy;
  char error[CURL_ERROR_SIZE] = {0};
  configure(h, t, reach_, routing_, cancel, error);
  struct Attach {
    const HttpCancel* cancel;
    Attach(const HttpCancel* c, CURLM* multi) : cancel(c) {
      if (cancel) const_cast<HttpCancel*>(cancel)->attach(multi);
    }
    ~Attach() {
      if (cancel) const_cast<HttpCancel*>(cancel)->detach();
    }
  } attach(cancel, h.multi);
  CURLcode code = drive(h, cancel);
  if (t.tooBig)
    throw Failure(Kind::tooBig,
                  "the answer is larger than the " + megabytes(t.request.maxBytes) + " allowed");
  if (cancel && cancel->cancelled()) throw Failure(Kind::cancelled, "the request was cancelled");
  if (t.stoppedByCaller) {
    curl_easy_getinfo(h.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    return std::move(t.response);
  }
  if (code == CURLE_OPERATION_TIMEDOUT)
    throw Failure(Kind::timedOut,
                  "no complete answer within " + std::to_string(t.request.timeout.count()) + " ms");
  if (code != CURLE_OK) throw Failure(Kind::transport, error[0] ? error : curl_easy_strerror(code));
  if (!t.started) t.begin();  // an empty body: nothing was written
  if (t.tooBig)
    throw Failure(Kind::tooBig,
                  "the answer is larger than the " + megabytes(t.request.maxBytes) + " allowed");
  return std::move(t.response);
}

}  // namespace tavik
