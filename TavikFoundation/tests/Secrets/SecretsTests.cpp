#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TavikFoundation/Secrets/MemoryKeyring.h"
#include "TavikFoundation/Secrets/SecretServiceKeyring.h"
#include "TavikFoundation/Secrets/SecretStore.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

struct Secrets : ::testing::Test {
  fs::path root;
  MemoryKeyring keyring;
  std::unique_ptr<SecretStore> store;
  const std::string account = "map-author.key";
  void SetUp() override {
    char pattern[] = "/tmp/tavik-secrets-XXXXXX";
    root = ::mkdtemp(pattern);
    store = std::make_unique<SecretStore>(keyring, root / "Tavik Zaza" / "Keys");
  }
  void TearDown() override { fs::remove_all(root); }
  unsigned mode(const fs::path& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
  }
  std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(Secrets, AKeyringKeepsTheSecretAndNoFileIsMade) {
  store->set("secret", account);
  EXPECT_EQ(keyring.items[account], "secret");
  EXPECT_EQ(store->get(account), "secret");
  EXPECT_EQ(store->place(account), SecretStore::Place{SecretStore::Place::Kind::keyring});
  EXPECT_FALSE(fs::exists(store->file(account)));
  store->set(std::nullopt, account);
  EXPECT_FALSE(store->get(account));
  EXPECT_EQ(store->place(account), SecretStore::Place{});
}

TEST_F(Secrets, WithoutAKeyringThePrivateFileKeepsItUntilOneTakesIt) {
  keyring.unavailable = true;
  store->set("secret", account);
  auto file = store->file(account);
  EXPECT_EQ(read(file), "secret");
  EXPECT_EQ(mode(file), 0600u);
  EXPECT_EQ(mode(file.parent_path()), 0700u);
  EXPECT_EQ(store->place(account), (SecretStore::Place{SecretStore::Place::Kind::privateFile, file}));
  EXPECT_EQ(store->get(account), "secret");
  EXPECT_TRUE(fs::exists(file));
  keyring.unavailable = false;
  EXPECT_EQ(store->get(account), "secret");  // moved into the keyring
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(keyring.items[account], "secret");
}

TEST_F(Secrets, AKeyringThatRefusesIsReportedNotWorkedAround) {
  keyring.refuses = true;
  try {
    store->set("secret", account);
    FAIL();
  } catch (const Keyring::Failure& failure) {
    EXPECT_FALSE(failure.unavailable);
    EXPECT_STREQ(failure.what(), "The keyring refused: the item is locked");
  }
  EXPECT_FALSE(fs::exists(store->file(account)));
}

TEST_F(Secrets, TheFileIsNeverWrittenThroughALinkOrIntoAForeignFolder) {
  keyring.unavailable = true;
  fs::create_directories(root / "elsewhere");
  fs::create_directories(root / "Tavik Zaza");
  fs::create_directory_symlink(root / "elsewhere", root / "Tavik Zaza" / "Keys");
  EXPECT_THROW(store->set("secret", account), std::system_error);
  EXPECT_FALSE(fs::exists(root / "elsewhere" / account));
  fs::remove(root / "Tavik Zaza" / "Keys");
  fs::create_directories(root / "Tavik Zaza" / "Keys");
  fs::create_symlink(root / "elsewhere" / "target", store->file(account));
  store->set("secret", account);  // the link itself is replaced
  EXPECT_FALSE(fs::exists(root / "elsewhere" / "target"));
  EXPECT_FALSE(fs::is_symlink(store->file(account)));
  EXPECT_EQ(mode(root / "Tavik Zaza" / "Keys"), 0700u);
}

TEST_F(Secrets, AFileThatIsNotTextIsNoSecret) {
  keyring.unavailable = true;
  store->set("x", account);
  std::ofstream(store->file(account), std::ios::binary) << std::string("\xff\xfe", 2);
  EXPECT_FALSE(store->get(account));
}

// The real Secret Service: run by its own CTest entry on a private D-Bus
// session with GNOME Keyring, skipped anywhere no Secret Service answers.
TEST(SecretServiceKeyring, StoresReadsAndDeletesAnItem) {
  if (!SecretServiceKeyring::answers())
    GTEST_SKIP() << "no Secret Service answers on this session; the CTest entry "
                    "TavikFoundation.SecretServiceOnPrivateSession runs this against GNOME Keyring";
  SecretServiceKeyring keyring("org.tavik.Zaza.test.keys", "Tavik Zaza test item");
  keyring.remove("map-author.key");
  EXPECT_FALSE(keyring.get("map-author.key"));
  keyring.set("0123abcd", "map-author.key");
  EXPECT_EQ(keyring.get("map-author.key"), "0123abcd");
  keyring.set("4567ef", "map-author.key");  // replaces, never adds a second item
  EXPECT_EQ(keyring.get("map-author.key"), "4567ef");
  EXPECT_FALSE(SecretServiceKeyring("org.tavik.Zaza.other.keys", "x").get("map-author.key"));
  keyring.remove("map-author.key");
  EXPECT_FALSE(keyring.get("map-author.key"));
}

TEST(SecretServiceKeyring, WithoutASessionBusNothingAnswers) {
  const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  std::string keep = saved ? saved : "";
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  SecretServiceKeyring keyring("org.tavik.Zaza.test.keys", "x");
  EXPECT_FALSE(keyring.get("map-author.key"));
  try {
    keyring.set("x", "map-author.key");
    FAIL();
  } catch (const Keyring::Failure& failure) {
    EXPECT_TRUE(failure.unavailable);
  }
  if (saved) ::setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
}

}  // namespace
}  // namespace tavik
