// Our DHT client against a real DHT node (libtorrent's) in a private network
// namespace: the client's address filters want public-looking addresses,
// which only a namespace of our own can give without touching the outside.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <libtorrent/session.hpp>
#include <libtorrent/settings_pack.hpp>

#include "TavikNet/Discovery/MainlineDHT.h"

namespace tavik {
namespace {

constexpr const char* ltHost = "198.18.0.1";
constexpr const char* ourHost = "198.18.0.2";

enum Outcome { passed = 0, failed = 1, skipped = 2 };

double seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool privateNetwork() {
  if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  std::string setup = std::string("ip link set lo up && ip addr add ") + ltHost +
                      "/32 dev lo && ip addr add " + ourHost + "/32 dev lo";
  return std::system(setup.c_str()) == 0;
}

// Runs in the child: everything here lives and dies in the namespace.
Outcome exchange(std::string& why) {
  if (!privateNetwork()) {
    why = "network namespaces are not allowed here";
    return skipped;
  }
  lt::settings_pack pack;
  pack.set_str(lt::settings_pack::listen_interfaces, std::string(ltHost) + ":0");
  pack.set_bool(lt::settings_pack::enable_dht, true);
  pack.set_str(lt::settings_pack::dht_bootstrap_nodes, "");
  pack.set_bool(lt::settings_pack::enable_lsd, false);
  pack.set_bool(lt::settings_pack::enable_upnp, false);
  pack.set_bool(lt::settings_pack::enable_natpmp, false);
  lt::session session(pack);

  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in ours{};
  ours.sin_family = AF_INET;
  inet_pton(AF_INET, ourHost, &ours.sin_addr);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&ours), sizeof ours) != 0) {
    why = "no socket";
    return failed;
  }
  socklen_t length = sizeof ours;
  getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &length);

  double start = seconds();
  MainlineDHT dht(Endpoint::Family::v4, seconds, [fd](ByteView data, const Endpoint& to) {
    sockaddr_in6 address = to.sockaddr6();
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = address.sin6_port;
    std::memcpy(&v4.sin_addr, &address.sin6_addr.s6_addr[12], 4);
    sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&v4), sizeof v4);
  });
  dht.announcePort = ntohs(ours.sin_port);
  std::vector<Endpoint> found;
  dht.onPeers = [&](const Bytes&, const std::vector<Endpoint>& peers) {
    found.insert(found.end(), peers.begin(), peers.end());
  };
  Endpoint ourEndpoint = *Endpoint::parse(std::string(ourHost) + ":" + std::to_string(ntohs(ours.sin_port)));
  Bytes hash(20, 0x5A);
  // Wait for libtorrent's socket before the first query.
  while (session.listen_port() == 0 && seconds() - start < 5) poll(nullptr, 0, 20);
  Endpoint lt = *Endpoint::parse(std::string(ltHost) + ":" + std::to_string(session.listen_port()));
  dht.bootstrap({lt}, {});
  bool announced = false;
  while (seconds() - start < 20) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      std::uint8_t buffer[2048];
      sockaddr_in from{};
      socklen_t fromLength = sizeof from;
      auto n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (n > 0) {
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        auto sender = Endpoint::parse(std::string(text) + ":" + std::to_string(ntohs(from.sin_port)));
        if (sender) dht.handle(ByteView(buffer, static_cast<std::size_t>(n)), *sender);
      }
    }
    dht.tick();
    if (dht.stats().bootstrapped && !dht.isLookingUp(hash)) {
      if (!announced) {
        dht.lookup(hash, true);
        announced = true;
      } else if (dht.stats().announces > 0) {
        dht.lookup(hash, false);
      }
    }
    if (std::find(found.begin(), found.end(), ourEndpoint) != found.end()) break;
  }
  close(fd);
  const auto& s = dht.stats();
  if (!s.bootstrapped || s.announces < 1 ||
      std::find(found.begin(), found.end(), ourEndpoint) == found.end()) {
    why = "bootstrapped " + std::to_string(s.bootstrapped) + ", responses " + std::to_string(s.responses) +
          ", announces " + std::to_string(s.announces) + ", peers " + std::to_string(found.size());
    return failed;
  }
  return passed;
}

TEST(DHTInterop, FindsNodesAnnouncesAndGetsPeersFromARealDHTNode) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    std::string why;
    Outcome outcome = exchange(why);
    [[maybe_unused]] auto written = write(pipeEnds[1], why.data(), why.size());
    _exit(outcome);
  }
  close(pipeEnds[1]);
  std::string why;
  char buffer[256];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    why.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the exchange crashed";
  if (WEXITSTATUS(status) == skipped) GTEST_SKIP() << why;
  EXPECT_EQ(WEXITSTATUS(status), passed) << why;
}

}  // namespace
}  // namespace tavik
