#include <gtest/gtest.h>

#include "TavikCore/Ledger/TallySubject.h"

namespace tavik {
namespace {

const std::string hex16 = "0123456789abcdef";
const std::string hex64 = hex16 + hex16 + hex16 + hex16;

TEST(TallySubject, AcceptedTextsGiveTheirPayloadsAndWriteBackExactly) {
  struct Case {
    std::string text;
    TallySubject subject;
  };
  const std::vector<Case> cases{
      {"map:ab", TallySubject::ofMap("ab")},
      {"map:ab-", TallySubject::ofMap("ab-")},
      {"map:" + hex64, TallySubject::ofMap(hex64)},
      {"course:m1:c1:" + hex16, TallySubject::ofCourse("m1", "c1", hex16)},
      {"course:" + hex64 + ":c1:" + hex16, TallySubject::ofCourse(hex64, "c1", hex16)},
      {"rider:" + hex16, TallySubject::ofRider(hex16)},
      {"day:2024-02-29", TallySubject::ofDay(19782)},
      {"day:1970-01-01", TallySubject::ofDay(0)},
      {"day:1969-12-31", TallySubject::ofDay(-1)},
      {"attest:2024-01-05:" + hex16, TallySubject::ofAttest(19727, hex16)},
  };
  for (const Case& c : cases) {
    const auto parsed = TallySubject::parse(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, c.subject) << c.text;
    EXPECT_EQ(parsed->description(), c.text);
    EXPECT_EQ(std::hash<TallySubject>()(*parsed), std::hash<TallySubject>()(c.subject));
  }
}

TEST(TallySubject, RefusesEveryTextOutsideTheForm) {
  const std::string long41(41, 'a');
  for (const std::string& bad : std::vector<std::string>{"map:a",
                                                         "map:-ab",
                                                         "map:Ab",
                                                         "map:" + long41,
                                                         "map:" + hex64.substr(1),
                                                         "map:" + hex64 + "0",
                                                         "map:",
                                                         "map:ab:",
                                                         "course:m1:c1:" + hex16.substr(1),
                                                         "course:m1:c1:" + hex16 + "0",
                                                         "course:m1:c1:0123456789ABCDEF",
                                                         "course:m1:c1",
                                                         "course:m1:c1:" + hex16 + ":x",
                                                         "course:m1:" + hex64 + ":" + hex16,
                                                         "rider:0123456789ABCDEF",
                                                         "rider:0123",
                                                         "day:2023-02-29",
                                                         "day:2024-2-29",
                                                         "day:2024-02-29x",
                                                         "attest:2024-01-05",
                                                         "attest:2024-01-05:" + hex16 + ":",
                                                         "Map:ab",
                                                         " map:ab",
                                                         "lap:ab",
                                                         ""})
    EXPECT_FALSE(TallySubject::parse(bad)) << bad;
  EXPECT_FALSE(TallySubject::parse("map:ab" + std::string(251, 'a')));  // 257 bytes
}

TEST(TallySubject, KeysNameRidersAndAttestedSignersByTheirFirstEightBytes) {
  Bytes key(32);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(0xa0 + i);
  const TallySubject r = TallySubject::riderOf(key);
  EXPECT_EQ(r.description(), "rider:a0a1a2a3a4a5a6a7");
  EXPECT_EQ(TallySubject::parse(r.description()), r);
  EXPECT_EQ(TallySubject::attest(0, key).description(), "attest:1970-01-01:a0a1a2a3a4a5a6a7");
  EXPECT_EQ(TallySubject::riderOf(Bytes{0x01, 0x02}).rider, "0102");
  // Equal kinds with other payloads differ; payloads outside the kind don't count.
  TallySubject day = TallySubject::ofDay(3);
  day.map = "ignored";
  EXPECT_EQ(day, TallySubject::ofDay(3));
  EXPECT_NE(TallySubject::ofDay(3), TallySubject::ofDay(4));
}

}  // namespace
}  // namespace tavik
