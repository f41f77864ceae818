#include "TavikTrainers/Avahi/AvahiServiceBrowser.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

#include <vector>

namespace tavik {

namespace {

AvahiServiceBrowser* self(void* userdata) {
  return static_cast<AvahiServiceBrowser*>(userdata);
}

void onClient(AvahiClient* client, AvahiClientState state, void* userdata) {
  // The first state comes while the client is still being made.
  self(userdata)->clientState(client, state == AVAHI_CLIENT_S_RUNNING, state == AVAHI_CLIENT_FAILURE,
                              avahi_client_errno(client));
}

std::map<std::string, std::string> txtRecord(AvahiStringList* list) {
  std::map<std::string, std::string> txt;
  for (; list; list = avahi_string_list_get_next(list)) {
    char* key = nullptr;
    char* value = nullptr;
    if (avahi_string_list_get_pair(list, &key, &value, nullptr) != 0) continue;
    txt[key] = value ? value : "";
    avahi_free(key);
    avahi_free(value);
  }
  return txt;
}

void onResolved(AvahiServiceResolver*, AvahiIfIndex interface, AvahiProtocol protocol,
                AvahiResolverEvent event, const char* name, const char*, const char*, const char*,
                const AvahiAddress* address, uint16_t port, AvahiStringList* txt, AvahiLookupResultFlags,
                void* userdata) {
  if (event != AVAHI_RESOLVER_FOUND || !address) return;
  char host[AVAHI_ADDRESS_STR_MAX];
  avahi_address_snprint(host, sizeof host, address);
  self(userdata)->serviceResolved({interface, protocol, name},
                                  BrowseResult{std::string(name), {host, port}, txtRecord(txt)});
}

void onBrowse(::AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
              const char* name, const char* type, const char* domain, AvahiLookupResultFlags,
              void* userdata) {
  if (event == AVAHI_BROWSER_NEW) self(userdata)->serviceFound({interface, protocol, name}, type, domain);
  if (event == AVAHI_BROWSER_REMOVE) self(userdata)->serviceRemoved({interface, protocol, name});
}

}  // namespace

AvahiServiceBrowser::AvahiServiceBrowser(std::string serviceType, Handlers handlers, Post post)
    : serviceType_(std::move(serviceType)), handlers_(std::move(handlers)), post_(std::move(post)) {}

AvahiServiceBrowser::~AvahiServiceBrowser() {
  cancel();
}

ServiceBrowserFactory AvahiServiceBrowser::factory(Post post) {
  return [post](const std::string& type, Handlers handlers) {
    return std::make_unique<AvahiServiceBrowser>(type, std::move(handlers), post);
  };
}

void AvahiServiceBrowser::start() {
  if (poll_) return;
  auto* poll = avahi_threaded_poll_new();
  if (!poll) return;
  poll_ = poll;
  int error = 0;
  client_ = avahi_client_new(avahi_threaded_poll_get(poll), AVAHI_CLIENT_NO_FAIL, onClient, this, &error);
  if (!client_) {
    clientState(nullptr, false, true, error);
    return;
  }
  avahi_threaded_poll_start(poll);
}

void AvahiServiceBrowser::cancel() {
  *alive_ = false;
  if (!poll_) return;
  auto* poll = static_cast<AvahiThreadedPoll*>(poll_);
  avahi_threaded_poll_stop(poll);
  for (auto& [key, resolver] : resolvers_)
    avahi_service_resolver_free(static_cast<AvahiServiceResolver*>(resolver));
  resolvers_.clear();
  if (browser_) avahi_service_browser_free(static_cast<::AvahiServiceBrowser*>(browser_));
  if (client_) avahi_client_free(static_cast<AvahiClient*>(client_));
  avahi_threaded_poll_free(poll);
  poll_ = client_ = browser_ = nullptr;
}

// Runs on Avahi's thread (or in `start()` before it runs).
void AvahiServiceBrowser::clientState(void* client, bool running, bool failed, int error) {
  if (client) client_ = client;
  std::weak_ptr<bool> alive = alive_;
  auto report = [this, alive](State state, std::optional<int> code) {
    post_([this, alive, state, code] {
      if (auto live = alive.lock(); live && *live && handlers_.onState) handlers_.onState(state, code);
    });
  };
  if (running && !browser_) {
    browser_ = avahi_service_browser_new(static_cast<AvahiClient*>(client_), AVAHI_IF_UNSPEC,
                                         AVAHI_PROTO_UNSPEC, serviceType_.c_str(), nullptr,
                                         static_cast<AvahiLookupFlags>(0), onBrowse, this);
  }
  if (running)
    report(State::ready, std::nullopt);
  else if (failed)
    report(State::failed, error);
  else
    report(State::waiting, std::nullopt);
}

void AvahiServiceBrowser::serviceFound(const Key& key, const std::string& type, const std::string& domain) {
  if (resolvers_.count(key)) return;
  resolvers_[key] = avahi_service_resolver_new(
      static_cast<AvahiClient*>(client_), key.interface, key.protocol, key.name.c_str(), type.c_str(),
      domain.c_str(), AVAHI_PROTO_UNSPEC, static_cast<AvahiLookupFlags>(0), onResolved, this);
}

void AvahiServiceBrowser::serviceResolved(const Key& key, BrowseResult result) {
  results_[key] = std::move(result);
  publish();
}

void AvahiServiceBrowser::serviceRemoved(const Key& key) {
  auto resolver = resolvers_.find(key);
  if (resolver != resolvers_.end()) {
    if (resolver->second) avahi_service_resolver_free(static_cast<AvahiServiceResolver*>(resolver->second));
    resolvers_.erase(resolver);
  }
  if (results_.erase(key)) publish();
}

void AvahiServiceBrowser::publish() {
  std::vector<BrowseResult> all;
  for (const auto& [key, result] : results_) all.push_back(result);
  std::weak_ptr<bool> alive = alive_;
  post_([this, alive, all = std::move(all)] {
    if (auto live = alive.lock(); live && *live && handlers_.onResults) handlers_.onResults(all);
  });
}

}  // namespace tavik
