// DNS-SD through the Avahi daemon. Avahi runs its own event thread; the
// results live under a lock and the browse handler is called from that
// thread, so the caller moves the work to its own queue.
#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/thread-watch.h>

#include <mutex>

#include "TavikNet/Discovery/ServiceDiscovery.h"

namespace tavik {

namespace {

ServiceDiscovery::TXTRecord readTXT(AvahiStringList* list) {
  ServiceDiscovery::TXTRecord out;
  for (; list; list = avahi_string_list_get_next(list)) {
    char* key = nullptr;
    char* value = nullptr;
    if (avahi_string_list_get_pair(list, &key, &value, nullptr) != 0) continue;
    out.emplace(key, value ? value : "");
    avahi_free(key);
    avahi_free(value);
  }
  return out;
}

class AvahiServiceDiscovery final : public ServiceDiscovery {
 public:
  bool open() {
    poll_ = avahi_threaded_poll_new();
    if (!poll_) return false;
    int error = 0;
    client_ =
        avahi_client_new(avahi_threaded_poll_get(poll_), AVAHI_CLIENT_NO_FAIL, nullptr, nullptr, &error);
    if (!client_ || avahi_client_get_state(client_) == AVAHI_CLIENT_CONNECTING) return false;
    return avahi_threaded_poll_start(poll_) == 0;
  }

  ~AvahiServiceDiscovery() override {
    if (poll_) avahi_threaded_poll_stop(poll_);
    if (client_) avahi_client_free(client_);  // frees the group, browser and resolvers too
    if (poll_) avahi_threaded_poll_free(poll_);
  }

  bool advertise(const std::string& name, const std::string& type, std::uint16_t port,
                 const TXTRecord& txt) override {
    avahi_threaded_poll_lock(poll_);
    AvahiStringList* list = nullptr;
    for (const auto& [key, value] : txt) list = avahi_string_list_add_pair(list, key.c_str(), value.c_str());
    if (!group_) group_ = avahi_entry_group_new(client_, nullptr, nullptr);
    bool ok = group_ &&
              avahi_entry_group_add_service_strlst(group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC,
                                                   AvahiPublishFlags(0), name.c_str(), type.c_str(), nullptr,
                                                   nullptr, port, list) == 0 &&
              avahi_entry_group_commit(group_) == 0;
    avahi_string_list_free(list);
    avahi_threaded_poll_unlock(poll_);
    return ok;
  }

  void browse(const std::string& type, ResultsHandler onChange) override {
    avahi_threaded_poll_lock(poll_);
    {
      std::lock_guard lock(mutex_);
      onChange_ = std::move(onChange);
    }
    if (!browser_)
      browser_ =
          avahi_service_browser_new(client_, AVAHI_IF_UNSPEC, AVAHI_PROTO_UNSPEC, type.c_str(), nullptr,
                                    AvahiLookupFlags(0), &AvahiServiceDiscovery::browsed, this);
    avahi_threaded_poll_unlock(poll_);
  }

  std::vector<Result> results() const override {
    std::lock_guard lock(mutex_);
    std::vector<Result> out;
    for (const auto& [name, result] : results_) out.push_back(result);
    return out;
  }

  void stop() override {
    avahi_threaded_poll_lock(poll_);
    if (group_) avahi_entry_group_free(group_);
    if (browser_) avahi_service_browser_free(browser_);
    group_ = nullptr;
    browser_ = nullptr;
    {
      std::lock_guard lock(mutex_);
      onChange_ = nullptr;
    }
    avahi_threaded_poll_unlock(poll_);
  }

 private:
  static void browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                      AvahiBrowserEvent event, const char* name, const char* type, const char* domain,
                      AvahiLookupResultFlags, void* data) {
    auto* self = static_cast<AvahiServiceDiscovery*>(data);
    if (event == AVAHI_BROWSER_NEW)
      avahi_service_resolver_new(self->client_, interface, protocol, name, type, domain, AVAHI_PROTO_UNSPEC,
                                 AvahiLookupFlags(0), &AvahiServiceDiscovery::resolved, self);
    else if (event == AVAHI_BROWSER_REMOVE)
      self->change([&](auto& results) { results.erase(name); });
  }

  static void resolved(AvahiServiceResolver* resolver, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event,
                       const char* name, const char*, const char*, const char*, const AvahiAddress*, uint16_t,
                       AvahiStringList* txt, AvahiLookupResultFlags, void* data) {
    auto* self = static_cast<AvahiServiceDiscovery*>(data);
    if (event == AVAHI_RESOLVER_FOUND) {
      Result result{name, readTXT(txt)};
      self->change([&](auto& results) { results.insert_or_assign(result.name, result); });
    }
    avahi_service_resolver_free(resolver);
  }

  template <class Change>
  void change(Change&& apply) {
    ResultsHandler handler;
    std::vector<Result> current;
    {
      std::lock_guard lock(mutex_);
      apply(results_);
      handler = onChange_;
      for (const auto& [name, result] : results_) current.push_back(result);
    }
    if (handler) handler(std::move(current));
  }

  AvahiThreadedPoll* poll_ = nullptr;
  AvahiClient* client_ = nullptr;
  AvahiEntryGroup* group_ = nullptr;
  AvahiServiceBrowser* browser_ = nullptr;
  mutable std::mutex mutex_;
  std::map<std::string, Result> results_;
  ResultsHandler onChange_;
};

}  // namespace

std::unique_ptr<ServiceDiscovery> makeAvahiServiceDiscovery() {
  auto service = std::make_unique<AvahiServiceDiscovery>();
  if (!service->open()) return nullptr;
  return service;
}

}  // namespace tavik
