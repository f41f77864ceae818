#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {
namespace {

// A kept record padded to an exact length with body bytes.
Bytes recordOfLength(const Identity& id, std::size_t length) {
  Bytes probe = signedRecord(id, "", 1);
  return signedRecord(id, std::string(length - probe.size(), 'x'), 1);
}

TEST(ArchivePolicy, OpensKeptItemsIntoRecordSlotAndItem) {
  Identity writer = testWriter(1);
  ArchivePolicy policy = testPolicy();
  Bytes raw = signedRecord(writer, "lap:42", 1234);
  auto opened = policy.open(raw);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->record.raw, raw);
  EXPECT_EQ(opened->record.writer, writer.publicKey());
  EXPECT_EQ(opened->record.topic, keptTopic);
  EXPECT_EQ(opened->record.time, 1234u);
  auto digest = crypto::sha256(raw);
  EXPECT_EQ(opened->record.id, Bytes(digest.begin(), digest.begin() + 8));
  EXPECT_EQ(opened->slot, ArchiveSlot::of(writer.publicKey(), keptTopic, toBytes("lap")));
  EXPECT_EQ(opened->item.body, toBytes("lap:42"));
  EXPECT_FALSE(policy.exempt);

  // One slot per writer, topic and subject, whatever the body and time.
  EXPECT_EQ(policy.open(signedRecord(writer, "lap:43", 99))->slot, opened->slot);
  EXPECT_NE(policy.open(signedRecord(testWriter(2), "lap:42", 1234))->slot, opened->slot);
}

TEST(ArchivePolicy, RefusesWhatItDoesNotKeep) {
  Identity writer = testWriter(1);
  ArchivePolicy policy = testPolicy();
  EXPECT_TRUE(policy.open(recordOfLength(writer, 1100)));
  EXPECT_FALSE(policy.open(recordOfLength(writer, 1101)));
  EXPECT_FALSE(policy.open({}));
  EXPECT_FALSE(policy.open(Wire::seal(Wire::SignedKind::hello, toBytes("x"), writer, 1)));
  EXPECT_FALSE(policy.open(Wire::seal(Wire::SignedKind::item, Bytes{}, writer, 1)));  // no gossip item
  EXPECT_FALSE(policy.open(signedRecord(writer, "a", 1, 9)));                         // topic not kept

  int calls = 0;
  ArchivePolicy refusing({keptTopic}, [&](std::uint8_t, ByteView, ByteView) {
    ++calls;
    return std::optional<Bytes>();
  });
  EXPECT_FALSE(refusing.open(signedRecord(writer, "a", 1)));
  EXPECT_FALSE(refusing.open(signedRecord(writer, "a", 1, 9)));
  EXPECT_EQ(calls, 1);  // the rule is asked only for kept topics

  ArchivePolicy empty({keptTopic},
                      [](std::uint8_t, ByteView, ByteView) { return std::optional<Bytes>(Bytes{}); });
  EXPECT_EQ(empty.open(signedRecord(writer, "a", 1))->slot,
            ArchiveSlot::of(writer.publicKey(), keptTopic, {}));
}

TEST(ArchivePolicy, SignatureIsTheCallersDutyButOpenVerifiedChecksIt) {
  Identity writer = testWriter(1);
  ArchivePolicy policy = testPolicy();
  Bytes forged = signedRecord(writer, "a:1", 5);
  forged.back() ^= 1;
  EXPECT_TRUE(policy.open(forged));

  // Enough records to share among threads; the answer keeps the input order.
  std::vector<Bytes> raws;
  for (int i = 0; i < 2000; ++i)
    raws.push_back(signedRecord(i % 3 ? writer : testWriter(2), "r" + std::to_string(i), i));
  raws[777] = forged;
  raws[1500] = toBytes("junk");
  auto all = policy.openVerified(raws, std::nullopt);
  auto own = policy.openVerified(raws, writer.publicKey());
  ASSERT_EQ(all.size(), raws.size());
  for (std::size_t i = 0; i < raws.size(); ++i) {
    bool good = i != 777 && i != 1500;
    EXPECT_EQ(all[i].has_value(), good) << i;
    if (good) EXPECT_EQ(all[i]->record.raw, raws[i]);
    EXPECT_EQ(own[i].has_value(), good && i % 3 != 0) << i;
  }
}

}  // namespace
}  // namespace tavik
