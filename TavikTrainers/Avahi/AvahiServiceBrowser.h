#pragma once
// The DNS-SD browse over the Avahi daemon. A thin adapter: Avahi runs on a
// thread of its own; every result and state change is handed to `post`, which
// runs it on the main thread (an Asio post in the game).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

#include "TavikTrainers/Platform/NetworkServices.h"

namespace tavik {

class AvahiServiceBrowser : public ServiceBrowser {
 public:
  using Post = std::function<void(std::function<void()>)>;

  AvahiServiceBrowser(std::string serviceType, Handlers handlers, Post post);
  ~AvahiServiceBrowser() override;

  static ServiceBrowserFactory factory(Post post);

  void start() override;
  void cancel() override;

  // What Avahi's thread reports; public for its C callbacks.
  struct Key {
    int interface;
    int protocol;
    std::string name;
    auto operator<=>(const Key&) const = default;
  };
  void clientState(void* client, bool running, bool failed, int error);
  void serviceFound(const Key& key, const std::string& type, const std::string& domain);
  void serviceResolved(const Key& key, BrowseResult result);
  void serviceRemoved(const Key& key);
  void* client() const { return client_; }

 private:
  void publish();

  std::string serviceType_;
  Handlers handlers_;
  Post post_;
  void* poll_ = nullptr;                 // AvahiThreadedPoll
  void* client_ = nullptr;               // AvahiClient
  void* browser_ = nullptr;              // AvahiServiceBrowser
  std::map<Key, void*> resolvers_;       // Avahi's thread only
  std::map<Key, BrowseResult> results_;  // Avahi's thread only
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavik
