// The roster file, its secrets, proof of work and the matching of records to a fleet.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <numeric>

#include "TavikCore/Bots/BotRoster.h"
#include "TavikCore/Bots/FleetSettings.h"
#include "TavikFoundation/Bytes/Base64.h"
#include "TavikFoundation/Secrets/MemoryKeyring.h"

namespace tavik {
namespace {

constexpr int bits = 8;

class BotRosterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("tavik-bots-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    folder = root / "fleet";
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  std::string fileText() const {
    std::ifstream in(folder / BotRoster::fileName);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path root;
  std::filesystem::path folder;
  MemoryKeyring keyring;
  SecretStore secrets{keyring, root / "secrets"};
};

TEST_F(BotRosterTest, MakesSavesAndReusesAFleet) {
  const FleetSettings fleet;
  BotRoster roster;
  std::mutex lock;
  std::vector<std::int64_t> made;
  const auto first =
      roster.assign(fleet.styles(), fleet.women(), bits, {}, [&](std::int64_t n, std::int64_t total) {
        std::lock_guard guard(lock);
        EXPECT_EQ(total, 24);
        made.push_back(n);
      });
  ASSERT_EQ(first.size(), 24u);
  std::sort(made.begin(), made.end());
  std::vector<std::int64_t> counts(24);
  std::iota(counts.begin(), counts.end(), 1);
  EXPECT_EQ(made, counts);
  for (std::size_t j = 0; j < first.size(); ++j) {
    EXPECT_EQ(first[j].style, fleet.styles()[j]);
    EXPECT_EQ(first[j].resolvedGender() == RiderGender::woman, fleet.women()[j]) << first[j].name;
    EXPECT_TRUE(first[j].identity()->meetsWork(bits));
  }
  roster.save(folder, secrets);

  struct stat info {};
  ASSERT_EQ(::stat((folder / BotRoster::fileName).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string text = fileText();
  for (const BotRecord& r : first)
    EXPECT_EQ(text.find(r.key), std::string::npos) << "a private key in the file";

  BotRoster again = BotRoster::load(folder, secrets);
  EXPECT_EQ(again.bots, roster.bots);
  const auto second = again.assign(fleet.styles(), fleet.women(), bits, {}, [](auto, auto) { FAIL(); });
  EXPECT_EQ(second, first);
  again.save(folder, secrets);
  EXPECT_EQ(fileText(), text);
}

TEST_F(BotRosterTest, ShrinkingKeepsTheRestForLater) {
  FleetSettings fleet;
  BotRoster roster;
  const auto full = roster.assign(fleet.styles(), fleet.women(), bits, {});
  fleet.count = 10;
  const auto few = roster.assign(fleet.styles(), fleet.women(), bits, {});
  EXPECT_EQ(few, std::vector<BotRecord>(full.begin(), full.begin() + 10));
  EXPECT_EQ(roster.bots.size(), 24u);
  roster.save(folder, secrets);
  BotRoster loaded = BotRoster::load(folder, secrets);
  fleet.count = 24;
  std::atomic<int> fresh{0};
  const auto back = loaded.assign(fleet.styles(), fleet.women(), bits, {}, [&](auto, auto) { ++fresh; });
  EXPECT_EQ(fresh, 0);
  EXPECT_EQ(back, full);
}

TEST_F(BotRosterTest, GenderChangesSparesAndTheSpareLimit) {
  BotRoster roster;
  const std::vector<BotStyle> styles(4, BotStyle::rouleur);
  const auto men = roster.assign(styles, std::vector<bool>(4, false), bits, {});
  const Identity ready = Identity::generate(bits);
  const std::vector<Identity> spares{*men[0].identity(), ready};
  std::vector<bool> women(4, false);
  women[3] = true;
  const auto mixed = roster.assign(styles, women, bits, spares);
  EXPECT_EQ(mixed[3].resolvedGender(), RiderGender::woman);
  EXPECT_EQ(mixed[3].gender, RiderGender::woman);
  EXPECT_EQ(mixed[3].identity()->publicKey(), ready.publicKey())
      << "a spare already in the roster is skipped";
  EXPECT_EQ(roster.bots.size(), 5u);

  BotRoster crowd;
  for (int i = 0; i < 400; ++i)
    crowd.bots.push_back({"not base64!", "Nobody " + std::to_string(i), "GB", BotStyle::climber, 0.5});
  EXPECT_TRUE(crowd.assign({}, std::nullopt, bits, {}).empty());
  ASSERT_EQ(crowd.bots.size(), BotRoster::keepSpare);
  EXPECT_EQ(crowd.bots.back().name, "Nobody 299");
  const auto made = crowd.assign({BotStyle::climber}, std::nullopt, bits, {});
  EXPECT_TRUE(made[0].identity()) << "a record whose key doesn't decode never fills a slot";
}

TEST_F(BotRosterTest, ProofOfWorkIsRaisedInPlaceAndBounded) {
  BotRoster roster;
  roster.assign(std::vector<BotStyle>(3, BotStyle::climber), std::nullopt, 0, {});
  const auto before = roster.bots;
  bool anyShort = false;
  for (const auto& r : before) anyShort |= !r.identity()->meetsWork(10);
  EXPECT_EQ(roster.meetWork(10), anyShort);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(roster.bots[i].identity()->publicKey(), before[i].identity()->publicKey());
    EXPECT_TRUE(roster.bots[i].identity()->meetsWork(10));
    EXPECT_EQ(roster.bots[i].name, before[i].name);
  }
  EXPECT_FALSE(roster.meetWork(10));
  EXPECT_THROW(roster.meetWork(65), Identity::WorkTooHard);
  EXPECT_THROW(
      roster.assign({BotStyle::pace, BotStyle::pace, BotStyle::pace, BotStyle::pace}, std::nullopt, 200, {}),
      Identity::WorkTooHard);
}

TEST_F(BotRosterTest, FilesWithExportedKeysAndBrokenFiles) {
  const Identity identity = Identity::generate(bits);
  std::filesystem::create_directories(folder);
  {
    std::ofstream out(folder / BotRoster::fileName);
    out << R"({"bots":[{"flag":"GB","key":")" << base64(identity.exported())
        << R"(","name":"Ava Bot","seed":0.25,"style":"pace","extra":1}]})";
  }
  BotRoster roster = BotRoster::load(folder, secrets);
  ASSERT_EQ(roster.bots.size(), 1u);
  EXPECT_EQ(roster.bots[0].identity(), identity);
  roster.save(folder, secrets);
  EXPECT_NE(fileText().find(hex(identity.publicKey())), std::string::npos);
  EXPECT_EQ(BotRoster::load(folder, secrets).bots[0].identity(), identity);

  // The secret store can't be written: the old file stays.
  keyring.refuses = true;
  const std::string kept = fileText();
  BotRoster other;
  other.bots.push_back({base64(Identity::generate(bits).exported()), "Ben Bot", "GB", BotStyle::pace, 0.1});
  other.save(folder, secrets);
  EXPECT_EQ(fileText(), kept);

  for (const char* broken :
       {R"({"bots":[{"flag":"GB","key":"x","name":"A","style":"pace"}]})",
        R"({"bots":[{"flag":"GB","key":"x","name":"A","seed":1,"style":"walker"}]})",
        R"({"bots":[{"flag":"GB","key":"x","name":"A","seed":1,"style":"pace","gender":"X"}]})",
        "not json"}) {
    std::ofstream(folder / BotRoster::fileName) << broken;
    EXPECT_TRUE(BotRoster::load(folder, secrets).bots.empty()) << broken;
  }
  // A public key the secret store doesn't hold gives a record without an identity.
  std::ofstream(folder / BotRoster::fileName) << R"({"bots":[{"flag":"GB","key":")" << std::string(64, 'a')
                                              << R"(","name":"A","seed":1,"style":"pace"}]})";
  const auto orphan = BotRoster::load(folder, secrets);
  ASSERT_EQ(orphan.bots.size(), 1u);
  EXPECT_FALSE(orphan.bots[0].identity());
}

}  // namespace
}  // namespace tavik
