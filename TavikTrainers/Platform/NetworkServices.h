#pragma once
// The local network as the Direct Connect link needs it: a DNS-SD browser
// that reports resolved services with their TXT records, and TCP streams.
// Every callback arrives on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TavikTrainers/Vocabulary/TrainerBytes.h"

namespace tavik {

struct NetworkEndpoint {
  std::string host;
  std::uint16_t port = 0;
  bool operator==(const NetworkEndpoint&) const = default;
};

// One service the browser sees. A result that is no advertised service (a
// bare address) carries no service name.
struct BrowseResult {
  std::optional<std::string> serviceName;
  NetworkEndpoint endpoint;
  std::optional<std::map<std::string, std::string>> txt;
};

class ServiceBrowser {
 public:
  enum class State { setup, ready, waiting, failed, cancelled };
  struct Handlers {
    // With the DNS-SD error code when waiting or failed.
    std::function<void(State, std::optional<int> dnsError)> onState;
    // The whole current result set, each time it changes.
    std::function<void(const std::vector<BrowseResult>&)> onResults;
  };
  virtual ~ServiceBrowser() = default;
  virtual void start() = 0;
  virtual void cancel() = 0;
};

using ServiceBrowserFactory = std::function<std::unique_ptr<ServiceBrowser>(
    const std::string& serviceType, ServiceBrowser::Handlers handlers)>;

// One TCP stream with no-delay set. After `cancel()` no callback arrives.
class TcpConnection {
 public:
  enum class State { setup, preparing, waiting, ready, failed, cancelled };
  using StateHandler = std::function<void(State, const std::optional<std::string>& error)>;
  // Bytes (absent or empty when none came), whether the stream is complete,
  // and an error.
  using ReceiveHandler =
      std::function<void(std::optional<Bytes> bytes, bool complete, const std::optional<std::string>& error)>;

  virtual ~TcpConnection() = default;
  virtual void start() = 0;
  virtual void cancel() = 0;
  // Sends the bytes as one message; completion is not reported.
  virtual void send(Bytes bytes) = 0;
  // One receive of at least `minimum` and at most `maximum` bytes.
  virtual void receive(std::size_t minimum, std::size_t maximum, ReceiveHandler then) = 0;
};

using TcpConnector = std::function<std::unique_ptr<TcpConnection>(const NetworkEndpoint& endpoint,
                                                                  TcpConnection::StateHandler onState)>;

}  // namespace tavik
