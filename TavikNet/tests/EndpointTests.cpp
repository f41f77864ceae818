#include <gtest/gtest.h>

#include <algorithm>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Address/HostLookup.h"
#include "TavikNet/Address/NAT64Prefix.h"
#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"

namespace tavik {
namespace {

Endpoint at(std::string_view text) {
  return Endpoint::parse(text).value();
}

TEST(Endpoint, LoopbackV4HoldsTheMappedForm) {
  Endpoint e = Endpoint::v4(0x7F000001, 9);
  EXPECT_EQ(e, Endpoint::local(9));
  EXPECT_EQ(e.high, 0u);
  EXPECT_EQ(e.low, 0x0000FFFF7F000001u);
  EXPECT_EQ(e.description(), "127.0.0.1:9");
  EXPECT_TRUE(e.isV4());
  EXPECT_EQ(e.family(), Endpoint::Family::v4);
  EXPECT_TRUE(e.isLoopback());
  EXPECT_TRUE(e.isPrivate());
  EXPECT_TRUE(e.isUsable());
  EXPECT_FALSE(e.isGlobal());
  Endpoint v6compat{0, 0x0A000001, 1};  // ::10.0.0.1 is IPv6
  EXPECT_FALSE(v6compat.isV4());
  EXPECT_FALSE(v6compat.v4());
}

TEST(Endpoint, ParsesTheTwoTextForms) {
  EXPECT_EQ(at("[::ffff:10.0.0.1]:80"), at("10.0.0.1:80"));
  EXPECT_TRUE(at("[::ffff:10.0.0.1]:80").isV4());
  for (const char* same : {"10.0.0.1::80", ":10.0.0.1:80", "+10.0.0.1:+80"})
    EXPECT_EQ(at(same), Endpoint::v4(0x0A000001, 80)) << same;
  Endpoint v6 = at("[2001:db8::1]:4100");
  EXPECT_EQ(v6.description(), "[2001:db8::1]:4100");
  EXPECT_EQ(v6.host(), "2001:db8::1");
  EXPECT_EQ(at(v6.description()), v6);
  EXPECT_EQ(at("[::1]:0").description(), "[::1]:0");
  for (const char* bad : {"10.0.0.1", "10.0.0:80", "10.0.0.256:80", "10..0.1:80", "1.2.3.4.5:80",
                          "10.0.x.0.1:80", "[::1]80", "[::1]:", "[::1]:65536", "host.example:80", "[::1]",
                          "2001:db8::1:80", "[fe80::1%en0]:80", "", "[::1]: 80", "10.0.0.1:-1"})
    EXPECT_FALSE(Endpoint::parse(bad)) << bad;
}

TEST(Endpoint, AddressTests) {
  struct Case {
    const char* text;
    bool isPrivate, isUsable, isGlobal;
  };
  const Case cases[] = {
      {"100.63.255.255:1", false, true, true},
      {"100.64.0.0:1", true, true, false},
      {"100.127.255.255:1", true, true, false},
      {"172.15.0.1:1", false, true, true},
      {"172.31.255.255:1", true, true, false},
      {"169.254.0.1:1", true, true, false},
      {"169.253.0.1:1", false, true, true},
      {"10.1.2.3:1", true, true, false},
      {"192.168.0.1:1", true, true, false},
      {"0.1.2.3:1", false, false, false},
      {"255.255.255.255:1", false, false, false},
      {"224.0.0.1:1", false, false, false},
      {"240.0.0.1:1", false, true, true},
      {"255.255.255.254:1", false, true, true},
      {"[fe80::1]:1", true, true, false},
      {"[fd00::1]:1", true, true, false},
      {"[fec0::1]:1", false, true, true},
      {"[ff02::1]:1", false, false, false},
      {"[::]:1", false, false, false},
      {"[::1]:1", true, true, false},
      {"[2001:db8::1]:1", false, true, true},
      {"[64:ff9b::1.2.3.4]:1", false, true, true},
      {"8.8.8.8:0", false, false, false},
      {"[2001:db8::1]:0", false, false, false},
  };
  for (const Case& c : cases) {
    Endpoint e = at(c.text);
    EXPECT_EQ(e.isPrivate(), c.isPrivate) << c.text;
    EXPECT_EQ(e.isUsable(), c.isUsable) << c.text;
    EXPECT_EQ(e.isGlobal(), c.isGlobal) << c.text;
  }
  EXPECT_TRUE(at("[::1]:0").isLoopback());
  EXPECT_FALSE(at("[::2]:0").isLoopback());
}

TEST(Endpoint, SitesGroupAddresses) {
  EXPECT_EQ(at("203.0.113.7:5000").site(), at("203.0.113.7:0"));
  EXPECT_EQ(at("[2001:db8:1:2:3:4:5:6]:5000").site(), at("[2001:db8:1:2::]:0"));
}

TEST(Endpoint, ByteAndCompactForms) {
  Endpoint e = at("1.2.3.4:258");
  EXPECT_EQ(hex(e.compact()), "010203040102");
  ByteWriter w;
  e.write(w);
  EXPECT_EQ(hex(w.data()), "04010203040102");
  Endpoint v6 = at("[2001:db8::1]:4100");
  EXPECT_EQ(hex(v6.compact()),
            "20010db8000000000000000000000001"
            "1004");
  ByteWriter w6;
  v6.write(w6);
  EXPECT_EQ(hex(w6.data()),
            "06"
            "20010db8000000000000000000000001"
            "1004");
  EXPECT_EQ(Endpoint::fromCompact(e.compact()), e);
  EXPECT_EQ(Endpoint::fromCompact(v6.compact()), v6);
  EXPECT_FALSE(Endpoint::fromCompact(Bytes(7, 1)));
  EXPECT_FALSE(Endpoint::fromBytes(Bytes(4, 1), 1));

  ByteReader back(w6.data());
  EXPECT_EQ(Endpoint::read(back), v6);
  EXPECT_TRUE(back.isAtEnd());
  // A family-6 record of a mapped address reads back as IPv4.
  auto mappedBytes = bytesFromHex("0600000000000000000000ffff010203040102").value();
  ByteReader mappedReader(mappedBytes);
  EXPECT_EQ(Endpoint::read(mappedReader), e);
  for (const char* bad : {"", "05010203040102", "040102030401", "06000000"}) {
    auto bytes = bytesFromHex(bad).value();
    ByteReader r(bytes);
    EXPECT_FALSE(Endpoint::read(r)) << bad;
  }
}

TEST(Endpoint, SortsByHighLowPort) {
  std::vector<Endpoint> list = {at("10.0.0.2:1"), at("10.0.0.1:2"), at("[2001:db8::1]:1")};
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<Endpoint>{at("10.0.0.1:2"), at("10.0.0.2:1"), at("[2001:db8::1]:1")}));
}

TEST(Endpoint, SocketAddressHoldsTheMappedBytes) {
  sockaddr_in6 a = at("127.0.0.1:4100").sockaddr6();
  EXPECT_EQ(a.sin6_family, AF_INET6);
  EXPECT_EQ(ntohs(a.sin6_port), 4100);
  EXPECT_EQ(hex(ByteView(a.sin6_addr.s6_addr, 16)), "00000000000000000000ffff7f000001");
}

TEST(Endpoint, StoredFormIsTheDescription) {
  Endpoint e = at("[2001:db8::1]:4100");
  EXPECT_EQ(Endpoint::fromJSON(e.json(), "anchors[0]"), e);
  try {
    Endpoint::fromJSON(JSONValue::string("nowhere"), "anchors[1]");
    FAIL();
  } catch (const MapDecodeError& error) {
    EXPECT_EQ(error.path, "anchors[1]");
    EXPECT_EQ(error.message, "not an address: nowhere");
  }
}

TEST(NAT64Prefix, RevealsSynthesizesAndExtracts) {
  EXPECT_EQ(NAT64Prefix::from(at("[64:ff9b::c000:aa]:0")), NAT64Prefix::wellKnown());
  EXPECT_EQ(NAT64Prefix::from(at("[2001:db8:1:2:3:4:c000:ab]:0")),
            (NAT64Prefix{0x20010DB800010002, 0x00030004}));
  EXPECT_FALSE(NAT64Prefix::from(at("[2001:db8::c000:ac]:0")));
  EXPECT_FALSE(NAT64Prefix::from(at("192.0.0.170:0")));

  NAT64Prefix prefix = NAT64Prefix::wellKnown();
  Endpoint v4 = at("192.0.2.33:4100");
  Endpoint synthesized = prefix.synthesize(v4).value();
  EXPECT_EQ(synthesized, at("[64:ff9b::c000:221]:4100"));
  EXPECT_EQ(prefix.extract(synthesized), v4);
  EXPECT_FALSE(prefix.extract(at("[64:ff9b:1::c000:221]:4100")));
  EXPECT_FALSE(prefix.synthesize(synthesized));
  EXPECT_FALSE(prefix.extract(v4));
}

TEST(HostLookup, NumericTextsResolveToThemselves) {
  using F = Endpoint::Family;
  EXPECT_EQ(HostLookup::resolve("127.0.0.1", 7, {F::v4, F::v6}), std::vector<Endpoint>{Endpoint::local(7)});
  EXPECT_EQ(HostLookup::resolve("::1", 7, {F::v6}), std::vector<Endpoint>{at("[::1]:7")});
  EXPECT_TRUE(HostLookup::resolve("::1", 7, {F::v4}).empty());
  for (const Endpoint& e : HostLookup::localEndpoints(0)) EXPECT_TRUE(e.isV4()) << e.description();
  EXPECT_TRUE(HostLookup::isLocalNetworkInterface("eth0"));
  EXPECT_TRUE(HostLookup::isLocalNetworkInterface("enp3s0"));
  EXPECT_TRUE(HostLookup::isLocalNetworkInterface("bridge0"));
  EXPECT_FALSE(HostLookup::isLocalNetworkInterface("tun0"));
  EXPECT_FALSE(HostLookup::isLocalNetworkInterface("lo"));
}

}  // namespace
}  // namespace tavik
