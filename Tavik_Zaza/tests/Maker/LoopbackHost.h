#pragma once
// A web server on a free loopback port for the elevation tiles and the
// Overpass client; each test sets what a path answers and reads what was asked.
#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavik::testing {

class LoopbackHost {
 public:
  using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit LoopbackHost(Answer answer) : answer_(std::move(answer)) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        asked_.push_back(req.path);
        bodies_.push_back(req.body);
      }
      answer_(req, res);
    };
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping a server that has not started listening would not end it.
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~LoopbackHost() {
    server_.stop();
    thread_.join();
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return "http://" + host() + path; }
  std::vector<std::string> asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  std::vector<std::string> bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  Answer answer_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> asked_;
  std::vector<std::string> bodies_;
};

}  // namespace tavik::testing
