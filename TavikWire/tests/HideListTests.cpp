// Signed hide lists and the ledger's subjects.
#include <gtest/gtest.h>

#include "TavikWire/Messages/HideList.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/LedgerWire.h"

namespace tavik {
namespace {

using Action = HideList::Entry::Action;

std::string text(const Bytes& b) {
  return {b.begin(), b.end()};
}

const std::string mapA(64, 'a');

TEST(HideList, SignedBytesAndSigning) {
  HideList list;
  list.version = 3;
  list.issued = 1'700'000'000.2;
  list.entries = {{"k1", std::nullopt, Action::bar, "note"},
                  {"k2", "0123456789abcdef", Action::hideName, {}}};
  EXPECT_EQ(text(list.signedBytes()), "tavik-hidelist|3|1700000000|k1::bar|k2:0123456789abcdef:hideName");
  HideList later = list;
  later.issued = 1'700'000'000.9;
  later.entries[0].note = "another note";
  EXPECT_EQ(later.signedBytes(), list.signedBytes());
  EXPECT_EQ(text(HideList().signedBytes()), "tavik-hidelist|0|0");

  const Identity maintainer = Identity::generate(0);
  const std::vector<std::string> trusted{hex(maintainer.publicKey())};
  list.zaza = std::vector<std::string>{mapA, "not-a-map", std::string(64, 'B'), std::string(63, 'c')};
  list.sign(maintainer);
  EXPECT_TRUE(list.isValid(trusted));
  EXPECT_TRUE(list.zazaAreSigned());
  EXPECT_EQ(list.hiddenZaza(), std::set<std::string>{mapA});
  EXPECT_FALSE(list.isValid({}));
  std::string upper = trusted[0];
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  EXPECT_FALSE(list.isValid({upper}));

  HideList brokenMaps = list;
  brokenMaps.zaza->push_back(std::string(64, 'd'));
  EXPECT_TRUE(brokenMaps.isValid(trusted));
  EXPECT_FALSE(brokenMaps.zazaAreSigned());
  EXPECT_TRUE(brokenMaps.hiddenZaza().empty());

  HideList noMaps = list;
  noMaps.zaza = std::vector<std::string>{};
  noMaps.sign(maintainer);
  EXPECT_EQ(noMaps.zaza, std::nullopt);
  EXPECT_EQ(text(noMaps.json().canonicalData()).find("zaza"), std::string::npos);
  EXPECT_EQ(JSONWire::decode<HideList>(JSONWire::encode(list)), list);
}

TEST(HideList, NextVersionsAndPlausibility) {
  const Identity maintainer = Identity::generate(0);
  const std::vector<std::string> trusted{hex(maintainer.publicKey())};
  HideList list;
  list = list.next(HideList::Entry{"k1", std::nullopt, Action::hideName, {}}, {mapA}, 1000.5, maintainer);
  list = list.next(HideList::Entry{"k2", std::nullopt, Action::bar, {}}, {mapA}, 2000, maintainer);
  list = list.next(HideList::Entry{"k1", "h", Action::bar, {}}, {}, 3000, maintainer);
  EXPECT_EQ(list.version, 3);
  EXPECT_EQ(list.issued, 3000);
  ASSERT_EQ(list.entries.size(), 2u);
  EXPECT_EQ(list.entries[1].key, "k1") << "a replaced entry moves to the end";
  EXPECT_EQ(list.zaza, std::vector<std::string>{mapA});
  EXPECT_TRUE(list.isValid(trusted));
  const HideList again = list.next(std::nullopt, {}, 4000, maintainer);
  EXPECT_EQ(again.version, 4);
  EXPECT_TRUE(again.isValid(trusted));

  HideList far = list;
  far.issued = 2e11;
  EXPECT_FALSE(far.isPlausible());
  far.issued = -1;
  EXPECT_FALSE(far.isPlausible());
  far = list;
  far.version = -1;
  EXPECT_FALSE(far.isPlausible());
  EXPECT_TRUE(list.isPlausible());
  EXPECT_FALSE(JSONWire::decode<HideList>(asBytes(
      R"({"version":1,"issued":1,"entries":[{"key":"k","action":"mute"}],"signature":"","maintainer":""})")));
}

TEST(LedgerWire, Subjects) {
  const std::string lap =
      R"({"at":1700000000,"avgPower":240,"best":true,"category":"C","flag":"","lapTime":301,"map":"coast","name":"A"})";
  EXPECT_EQ(LedgerWire::subject(6, asBytes(lap)), Bytes({'c', 'o', 'a', 's', 't'}));
  std::string padded = lap + std::string(1024 - lap.size(), ' ');
  EXPECT_TRUE(LedgerWire::subject(6, asBytes(padded)));
  padded += " ";
  EXPECT_FALSE(LedgerWire::subject(6, asBytes(padded)));
  EXPECT_EQ(LedgerWire::subject(8, asBytes(R"({"map":")" + std::string(256, 'x') + R"("})"))->size(), 256u);
  EXPECT_FALSE(LedgerWire::subject(8, asBytes(R"({"map":")" + std::string(257, 'x') + R"("})")));
  EXPECT_FALSE(LedgerWire::subject(8, asBytes(R"({"map":""})")));
  EXPECT_EQ(LedgerWire::subject(9, asBytes(R"({"map":"a:b","course":"c","version":"d"})")),
            LedgerWire::subject(9, asBytes(R"({"map":"a","course":"b:c","version":"d"})")));
  EXPECT_FALSE(LedgerWire::subject(10, asBytes(R"({"subject":3})")));
  EXPECT_EQ(LedgerWire::subject(1), Bytes({0, 0, 0, 0, 0, 0, 0, 1}));
  for (std::uint8_t topic : {0, 1, 2, 3, 4, 7, 11, 255})
    EXPECT_FALSE(LedgerWire::subject(topic, asBytes("{}")));
  ResultMsg result{0, "coast", "scratch", "A", "", "", std::nullopt, 1, 1, 0, 0, 0, 0};
  EXPECT_TRUE(LedgerWire::subject(5, JSONWire::encode(result)));
  EXPECT_FALSE(LedgerWire::isLedgerRecord(result)) << "race 0";
  result.race = 9;
  EXPECT_TRUE(LedgerWire::isLedgerRecord(result));
  result.bot = true;
  EXPECT_FALSE(LedgerWire::isLedgerRecord(result));
  LapMsg best{"coast", 30, 1.7e9, "A", "", "", 200, true};
  EXPECT_FALSE(LedgerWire::isLedgerRecord(best));
  best.lapTime = 30.5;
  EXPECT_TRUE(LedgerWire::isLedgerRecord(best));
  best.best.reset();
  EXPECT_FALSE(LedgerWire::isLedgerRecord(best));
}

}  // namespace
}  // namespace tavik
