#pragma once
// An https server on loopback standing in for the maker's web host: its
// certificate is signed by a test authority for "maker.test", and the web
// client sends that host name to it, so addresses keep their https form.
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "TavikFoundation/Web/HttpClient.h"

namespace tavik::test {

class MakerHost {
 public:
  MakerHost() : server_(TAVIK_TEST_DATA "/server.pem", TAVIK_TEST_DATA "/server.key") {
    // A stalled answer waits here until the test ends.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return release_; });
      res.set_content("late", "text/plain");
    });
  }
  ~MakerHost() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::SSLServer& server() { return server_; }

  // Starts listening; call after adding the handlers.
  void start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }

  HttpClient client() const {
    return HttpClient(HttpClient::Reach::loopbackOnly,
                      {TAVIK_TEST_DATA "/ca.pem", {"maker.test:443:127.0.0.1:" + std::to_string(port_)}});
  }

  int port() const { return port_; }

  static std::string url(const std::string& path) { return "https://maker.test" + path; }

 private:
  httplib::SSLServer server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

}  // namespace tavik::test
