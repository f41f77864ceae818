// Race links on the web and in the app's scheme, and custom map names.
#include <gtest/gtest.h>

#include "TavikCore/Events/CustomMapNet.h"
#include "TavikCore/Events/RaceLink.h"

namespace tavik {
namespace {

const std::string host(RaceLink::webHost);
const std::string mapID = std::string(32, 'a') + std::string(32, '0');

TEST(RaceLink, Writing) {
  EXPECT_EQ(RaceLink::web({"432G-581G-4HM", {}, {}}), "https://" + host + "/race?code=432G-581G-4HM");
  EXPECT_EQ(RaceLink::app({"432G-581G-4HM", {}, {}}), "tavik://race/432G-581G-4HM");
  const RaceLink::Parts full{"432G-581G-4HM", mapID, "https://files.example.invalid/a~b.zip"};
  EXPECT_EQ(RaceLink::web(full), "https://" + host + "/race?code=432G-581G-4HM&map=" + mapID +
                                     "&get=https%3A%2F%2Ffiles.example.invalid%2Fa~b.zip");
  EXPECT_EQ(RaceLink::app(full),
            "tavik://race/432G-581G-4HM?map=" + mapID + "&get=https%3A%2F%2Ffiles.example.invalid%2Fa~b.zip");
  EXPECT_EQ(RaceLink::parse(RaceLink::web(full)), full);
  EXPECT_EQ(RaceLink::parse(RaceLink::app(full)), full);
  EXPECT_EQ(RaceLink::app({"a/b?c", {}, {}}), "tavik://race/a%2Fb%3Fc");
}

TEST(RaceLink, Reading) {
  using P = RaceLink::Parts;
  const std::optional<P> none;
  struct Case {
    std::string link;
    std::optional<P> parts;
  };
  const std::string bare = host.substr(4);
  for (const auto& c : std::vector<Case>{
           {"tavik://RACE/ABC", P{"ABC", {}, {}}},
           {"TAVIK://race/ABC/more", P{"ABC", {}, {}}},
           {"tavik://other/ABC", none},
           {"tavik://race", none},
           {"tavik:///ABC", none},
           {"tavik://race/", none},
           {"https://" + host + "/Race?code=ABC", none},
           {"https://" + host + "/race//ABC", P{"ABC", {}, {}}},
           {"https://" + host + "/race/CODE1?code=CODE2", P{"CODE1", {}, {}}},
           {"https://" + host + "/race", none},
           {"https://" + host + "/race?code=", none},
           {"https://" + host + "/race?x=1&code=ABC", none},
           {"https://" + bare + "/race?code=ABC", P{"ABC", {}, {}}},
           {"https://" + host.substr(0, 4) + "x" + bare + "/race?code=ABC", none},
           {"https://evil.example/race?code=ABC", none},
           {"http://" + host + "/race?code=ABC", none},
           {"ftp://race/ABC", none},
           {"not a link", none},
           {"", none},
           {"tavik://race/ABC?map=" + std::string(32, 'A') + std::string(32, '0'), P{"ABC", mapID, {}}},
           {"tavik://race/ABC?map=" + mapID.substr(1), P{"ABC", {}, {}}},
           {"tavik://race/ABC?MAP=" + mapID, P{"ABC", {}, {}}},
           {"tavik://race/ABC?get=http%3A%2F%2Fx.example%2Fa", P{"ABC", {}, {}}},
           {"tavik://race/ABC?get=https%3A%2F%2Fme%40x.example%2Fa", P{"ABC", {}, {}}},
           {"tavik://race/ABC?get=https%3A%2F%2Fx.example%2Fa&get=https%3A%2F%2Fy.example",
            P{"ABC", {}, "https://x.example/a"}},
       })
    EXPECT_EQ(RaceLink::parse(c.link), c.parts) << c.link;
}

TEST(RaceLink, DownloadAddresses) {
  EXPECT_EQ(RaceLink::downloadAddress("  https://x.example/a.zip\n"), "https://x.example/a.zip");
  EXPECT_EQ(RaceLink::downloadAddress("HTTPS://x.example/a"), "HTTPS://x.example/a");
  for (const char* bad : {"http://x.example/a", "https://user@x.example/a", "https://u:p@x.example/a",
                          "https:///a", "https://", "x.example/a", "", "https://x.example/a b"})
    EXPECT_FALSE(RaceLink::downloadAddress(bad)) << bad;
  const std::string base = "https://x.example/";
  EXPECT_TRUE(RaceLink::downloadAddress(base + std::string(1024 - base.size(), 'a')));
  EXPECT_FALSE(RaceLink::downloadAddress(base + std::string(1025 - base.size(), 'a')));
}

TEST(CustomMapNet, ChannelsAndNames) {
  struct Case {
    std::string start;
    int channel;
  };
  for (const auto& c :
       std::vector<Case>{{"00", 64}, {"40", 64}, {"3f", 127}, {"7f", 127}, {"ff", 127}, {"zz", 64}, {"", 64}})
    EXPECT_EQ(CustomMapNet::channel(c.start + std::string(62, '0')), c.channel) << c.start;
  EXPECT_EQ(CustomMapNet::channel("a"), 64);
  EXPECT_TRUE(CustomMapNet::isMapID(mapID));
  EXPECT_FALSE(CustomMapNet::isMapID(std::string(64, 'A')));
  EXPECT_FALSE(CustomMapNet::isMapID(std::string(64, 'g')));
  EXPECT_EQ(CustomMapNet::name("hill", mapID), "hill@" + mapID);
  for (const std::string& bad :
       {"a@b@" + mapID, "@" + mapID, "Hill@" + mapID, "-hill@" + mapID, "hill@" + mapID.substr(1)})
    EXPECT_FALSE(CustomMapNet::parse(bad)) << bad;
}

}  // namespace
}  // namespace tavik
