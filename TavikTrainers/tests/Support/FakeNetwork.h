#pragma once
// A DNS-SD browser and TCP connections driven by the test.
#include <deque>
#include <vector>

#include "TavikTrainers/Platform/NetworkServices.h"

namespace tavik::testing {

class FakeBrowser : public ServiceBrowser {
 public:
  FakeBrowser(Handlers handlers, int& cancelled) : handlers(std::move(handlers)), cancelled(cancelled) {}
  void start() override { started = true; }
  void cancel() override { ++cancelled; }
  Handlers handlers;
  bool started = false;
  int& cancelled;
};

class FakeTcp : public TcpConnection {
 public:
  FakeTcp(NetworkEndpoint endpoint, StateHandler onState)
      : endpoint(std::move(endpoint)), onState(std::move(onState)) {}
  void start() override { started = true; }
  void cancel() override { cancelled = true; }
  void send(Bytes bytes) override { sent.push_back(std::move(bytes)); }
  void receive(std::size_t, std::size_t, ReceiveHandler then) override { receiver = std::move(then); }

  // Plays the trainer: bytes arriving on the stream.
  void deliver(const Bytes& bytes) {
    auto then = std::exchange(receiver, nullptr);
    then(bytes, false, std::nullopt);
  }
  void closeStream() {
    auto then = std::exchange(receiver, nullptr);
    then(std::nullopt, true, std::nullopt);
  }
  std::vector<Bytes> takeSent() { return std::exchange(sent, {}); }

  NetworkEndpoint endpoint;
  StateHandler onState;
  ReceiveHandler receiver;
  std::vector<Bytes> sent;
  bool started = false;
  bool cancelled = false;
};

// Hands out fake browsers and connections and keeps every one it made.
struct FakeNetwork {
  ServiceBrowserFactory browsers() {
    return [this](const std::string& type, ServiceBrowser::Handlers handlers) {
      browserTypes.push_back(type);
      auto browser = std::make_unique<FakeBrowser>(std::move(handlers), browsersCancelled);
      lastBrowser = browser.get();
      return browser;
    };
  }
  TcpConnector connector() {
    return [this](const NetworkEndpoint& endpoint, TcpConnection::StateHandler onState) {
      auto connection = std::make_unique<FakeTcp>(endpoint, std::move(onState));
      connections.push_back(connection.get());
      return connection;
    };
  }
  FakeTcp& last() { return *connections.back(); }

  std::vector<std::string> browserTypes;
  int browsersCancelled = 0;
  FakeBrowser* lastBrowser = nullptr;
  std::vector<FakeTcp*> connections;  // owned by the manager; only the last is alive
};

}  // namespace tavik::testing
