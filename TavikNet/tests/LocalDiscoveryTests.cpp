#include <gtest/gtest.h>

#include "TavikNet/Discovery/LocalDiscovery.h"

namespace tavik {
namespace {

using Result = ServiceDiscovery::Result;
using TXT = ServiceDiscovery::TXTRecord;

// A DNS-SD service that keeps what it is told and reports what a test sets.
struct FakeService final : ServiceDiscovery {
  struct Shared {
    std::vector<std::pair<std::string, TXT>> advertised;
    std::vector<Result> current;
    ResultsHandler handler;
    bool stopped = false;
  };
  std::shared_ptr<Shared> shared;
  explicit FakeService(std::shared_ptr<Shared> s) : shared(std::move(s)) {}
  bool advertise(const std::string& name, const std::string&, std::uint16_t, const TXT& txt) override {
    shared->advertised.emplace_back(name, txt);
    return true;
  }
  void browse(const std::string&, ResultsHandler onChange) override { shared->handler = std::move(onChange); }
  std::vector<Result> results() const override { return shared->current; }
  void stop() override { shared->stopped = true; }
};

Result result(TXT txt) {
  return Result{"x", std::move(txt)};
}

TEST(LocalDiscovery, TXTRecordKeepsTheEndpointsThatFit) {
  std::vector<Endpoint> many;
  for (std::uint16_t i = 0; i < 20; ++i)
    many.push_back(
        *Endpoint::parse("[2001:db8:1234:5678:9abc:def0:1234:" + std::to_string(1000 + i) + "]:40000"));
  many.insert(many.begin(), *Endpoint::parse("192.0.2.5:40000"));
  TXT txt = LocalDiscovery::txtRecord(40000, "net", many);
  EXPECT_EQ(txt.at("p"), "40000");
  EXPECT_EQ(txt.at("n"), "net");
  EXPECT_EQ(txt.at("v"), "2");
  EXPECT_LE(txt.at("e").size() + 2, ServiceDiscovery::maxTXTString);
  EXPECT_EQ(txt.at("e").rfind("192.0.2.5:40000,[2001:db8:1234:5678:9abc:def0:1234:1000]:40000,", 0), 0u);
  // Every piece that made it in reads back whole.
  auto found = LocalDiscovery::endpointsOf({result(txt)}, "net", {});
  EXPECT_GE(found.size(), 4u);
  EXPECT_LT(found.size(), many.size());
  for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i], many[i]);
}

TEST(LocalDiscovery, ReadsOnlyResultsOfItsNetworkAndVersion) {
  TXT good{{"p", "4000"}, {"e", "192.0.2.5:4000,,[2001:db8::1]:4000,nonsense"}, {"n", "net"}, {"v", "2"}};
  auto with = [&](std::string key, std::optional<std::string> value) {
    TXT t = good;
    if (value)
      t[key] = *value;
    else
      t.erase(key);
    return result(t);
  };
  EXPECT_EQ(
      LocalDiscovery::endpointsOf({result(good)}, "net", {}),
      (std::vector<Endpoint>{*Endpoint::parse("192.0.2.5:4000"), *Endpoint::parse("[2001:db8::1]:4000")}));
  for (const Result& bad :
       {with("n", "other"), with("v", "1"), with("v", std::nullopt), with("p", "70000"), with("p", ""),
        with("p", std::nullopt), with("e", std::nullopt), Result{"y", std::nullopt}})
    EXPECT_TRUE(LocalDiscovery::endpointsOf({bad}, "net", {}).empty());
  // An address of this machine comes with loopback at the advertised port.
  auto own = LocalDiscovery::endpointsOf({result(good)}, "net", {*Endpoint::parse("192.0.2.5:1")});
  EXPECT_EQ(own.front(), Endpoint::local(4000));
  EXPECT_EQ(own[1], *Endpoint::parse("192.0.2.5:4000"));
}

TEST(LocalDiscovery, AdvertisesBrowsesAndReportsAgainEveryTwentySeconds) {
  auto queue = NodeQueue::inlineQueue();
  for (bool advertise : {true, false}) {
    auto shared = std::make_shared<FakeService::Shared>();
    std::vector<std::vector<Endpoint>> found;
    LocalDiscovery::Settings settings;
    settings.name = LocalDiscovery::instanceName("1A2B");
    settings.port = 4000;
    settings.network = "net";
    settings.advertise = advertise;
    settings.addresses = [] { return std::vector<Endpoint>{*Endpoint::parse("192.0.2.9:4000")}; };
    settings.onFound = [&](const std::vector<Endpoint>& e) { found.push_back(e); };
    auto lan = std::make_shared<LocalDiscovery>(settings, queue, std::make_unique<FakeService>(shared));
    lan->start(100);
    ASSERT_EQ(shared->advertised.size(), advertise ? 1u : 0u);
    if (advertise) {
      EXPECT_EQ(shared->advertised[0].first.rfind("tavik-1A2B-", 0), 0u);
      EXPECT_EQ(shared->advertised[0].second.at("e"), "192.0.2.9:4000");
    }
    ASSERT_TRUE(shared->handler);
    shared->handler({result({{"n", "other"}, {"v", "2"}, {"p", "1"}, {"e", "192.0.2.1:1"}})});
    EXPECT_TRUE(found.empty());
    shared->current = {result({{"n", "net"}, {"v", "2"}, {"p", "5000"}, {"e", "192.0.2.7:5000"}})};
    shared->handler(shared->current);
    ASSERT_EQ(found.size(), 1u);
    lan->poll(120);
    EXPECT_EQ(found.size(), 1u);
    lan->poll(120.1);
    EXPECT_EQ(found.size(), 2u);
    lan->stop();
    EXPECT_TRUE(shared->stopped);
    shared->handler(shared->current);
    lan->poll(1000);
    EXPECT_EQ(found.size(), 2u);
  }
}

}  // namespace
}  // namespace tavik
