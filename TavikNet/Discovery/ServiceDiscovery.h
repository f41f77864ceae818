#pragma once
// The platform's DNS-SD service: registering one instance of a service type
// with its TXT record, and browsing the instances of a type with theirs.
// Handlers may run on any thread; the caller moves them where it works.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavik {

class ServiceDiscovery {
 public:
  using TXTRecord = std::map<std::string, std::string>;
  // One browse result: its TXT record, or nothing when the instance has
  // none that could be read.
  struct Result {
    std::string name;
    std::optional<TXTRecord> txt;
  };
  using ResultsHandler = std::function<void(std::vector<Result> current)>;

  // A TXT record holds strings of "key=value" of at most this many bytes.
  static constexpr std::size_t maxTXTString = 255;

  virtual ~ServiceDiscovery() = default;
  // False when the instance can't be registered; browsing is unaffected.
  virtual bool advertise(const std::string& name, const std::string& type, std::uint16_t port,
                         const TXTRecord& txt) = 0;
  // `onChange` gets the whole current set after each change.
  virtual void browse(const std::string& type, ResultsHandler onChange) = 0;
  virtual std::vector<Result> results() const = 0;
  virtual void stop() = 0;
};

// The system's DNS-SD through the Avahi daemon; nothing when no daemon answers.
std::unique_ptr<ServiceDiscovery> makeAvahiServiceDiscovery();

}  // namespace tavik
