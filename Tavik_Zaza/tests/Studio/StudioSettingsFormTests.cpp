#include "Tavik_Zaza/Studio/StudioSettingsForm.h"

#include <sys/stat.h>

#include <algorithm>

#include "../Project/ProjectTestSupport.h"
#include "TavikFoundation/Secrets/MemoryKeyring.h"
#include "Tavik_Zaza/Settings/StudioSettings.h"

namespace tavik {
namespace {

// A keyring that keeps its items whatever it is told: a delete that fails.
struct StickyKeyring final : Keyring {
  MemoryKeyring inner;
  std::optional<std::string> get(const std::string& account) const override { return inner.get(account); }
  void set(const std::string& text, const std::string& account) override { inner.set(text, account); }
  void remove(const std::string&) noexcept override {}
};

struct SettingsForm : ProjectTest {
  MemoryKeyring keyring;
  std::unique_ptr<SecretStore> store;
  std::unique_ptr<AuthorKey> author;
  std::unique_ptr<UserDefaults> defaults;

  void SetUp() override {
    ProjectTest::SetUp();
    store = std::make_unique<SecretStore>(keyring, root / "keys");
    author = std::make_unique<AuthorKey>(*store);
    defaults = std::make_unique<UserDefaults>(root / "defaults.json");
  }
  StudioSettingsForm form() { return StudioSettingsForm(*author, *defaults); }
  fs::path keyFile(const std::string& text) {
    auto file = root / "chosen.key";
    writeText(file, text);
    return file;
  }
};

const std::string upperKey = "9D61B19DEFFD5A60BA844AF492EC2CC44449C5697B326919703BAC031CAE7F60";

TEST_F(SettingsForm, TheNameIsStoredAsTypedAndJudged) {
  defaults->set(StudioSettings::authorNameKey, JSONValue::string("A"));
  auto f = form();
  EXPECT_EQ(f.name, "A");  // the raw text, not the substitute
  EXPECT_TRUE(f.nameProblem());
  f.setName("Ann ");
  EXPECT_EQ(defaults->string(StudioSettings::authorNameKey), "Ann");
  EXPECT_FALSE(f.nameProblem());
  f.setName("B");
  EXPECT_TRUE(f.nameProblem());
  EXPECT_EQ(StudioSettings::authorName(*defaults), "Your Name");
}

TEST_F(SettingsForm, AKeyFileImportsInAnyCaseAndExportsLowerCaseOwnerOnly) {
  auto f = form();
  EXPECT_FALSE(f.key);
  f.chose(keyFile(upperKey + "\n"));
  ASSERT_TRUE(f.key);
  EXPECT_FALSE(f.problem);
  EXPECT_EQ(f.shortName().size(), 4u);
  EXPECT_EQ(f.publicKey().size(), 64u);
  EXPECT_EQ(f.publicKey().find_first_not_of("0123456789abcdef"), std::string::npos);

  f.startExport();
  ASSERT_TRUE(f.exportingKey);
  auto out = root / "out" / "map-author.key";
  fs::create_directories(out.parent_path());
  writeText(out, "old");
  ::chmod(out.c_str(), 0644);
  EXPECT_TRUE(f.exportTo(out));
  EXPECT_FALSE(f.exportingKey);
  std::string lower = upperKey;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  EXPECT_EQ(readText(out), lower + "\n");
  struct stat info {};
  ASSERT_EQ(::stat(out.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A failed export shows nothing and closes the panel.
  f.startExport();
  EXPECT_FALSE(f.exportTo(root / "missing-folder" / "k.key"));
  EXPECT_FALSE(f.exportingKey);
  EXPECT_FALSE(f.problem);
}

TEST_F(SettingsForm, ABadKeyFileIsRefusedAndTheOldKeyStays) {
  auto f = form();
  f.make();
  auto kept = f.key;
  ASSERT_TRUE(kept);
  for (const auto& text : {upperKey.substr(1), upperKey + "0", upperKey.substr(1) + "g"}) {
    f.importKey(text);
    EXPECT_EQ(f.problem,
              "That isn't a key file: it should hold 64 hex characters, as `tavik map keygen` writes.");
    EXPECT_EQ(f.key, kept);
    EXPECT_EQ(author->current(), kept);
  }
  f.chose(root / "nothing-here.key");
  EXPECT_EQ(f.problem, StudioSettingsForm::unreadableFile);
  f.chose(keyFile("\xff\xfe"));
  EXPECT_EQ(f.problem, StudioSettingsForm::unreadableFile);
  f.make();  // a success clears the problem
  EXPECT_FALSE(f.problem);
  f.chose(std::nullopt);  // a cancelled panel does nothing
  EXPECT_EQ(f.key, kept);
}

TEST_F(SettingsForm, AChosenFileReplacesAKeptKeyOnlyOnReplace) {
  auto f = form();
  f.make();
  auto kept = f.key;
  f.chose(keyFile(upperKey));
  EXPECT_TRUE(f.confirmingReplace);
  EXPECT_EQ(f.pendingImport, upperKey);
  EXPECT_EQ(author->current(), kept);
  f.cancelReplace();
  EXPECT_FALSE(f.pendingImport);
  f.replace();  // nothing waits any more
  EXPECT_EQ(author->current(), kept);

  f.chose(keyFile(upperKey));
  f.replace();
  EXPECT_NE(f.key, kept);
  EXPECT_EQ(author->current(), f.key);
  EXPECT_FALSE(f.pendingImport);
}

TEST_F(SettingsForm, DeletingForgetsTheKeyAndALaterMakeIsNew) {
  auto f = form();
  f.make();
  auto old = f.key;
  f.deleteKey();
  EXPECT_FALSE(f.key);
  EXPECT_FALSE(author->current());
  EXPECT_FALSE(f.problem);
  f.make();
  ASSERT_TRUE(f.key);
  EXPECT_NE(f.key, old);
}

TEST_F(SettingsForm, AFailedDeleteKeepsShowingTheKeyAndSaysSo) {
  StickyKeyring sticky;
  SecretStore stickyStore(sticky, root / "sticky");
  AuthorKey stickyAuthor(stickyStore);
  StudioSettingsForm f(stickyAuthor, *defaults);
  f.make();
  auto kept = f.key;
  f.deleteKey();
  EXPECT_EQ(f.key, kept);
  EXPECT_EQ(f.problem, StudioSettingsForm::stillKept);
}

TEST_F(SettingsForm, TheFooterSaysWhereTheKeyIsKept) {
  keyring.unavailable = true;
  auto f = form();
  f.make();
  EXPECT_TRUE(f.footer().starts_with("Kept in this app's own private folder")) << f.footer();
  EXPECT_TRUE(fs::exists(store->file(AuthorKey::account)));
  keyring.unavailable = false;
  f.lookUp();  // the key moves into the keyring
  EXPECT_TRUE(f.key);
  EXPECT_FALSE(fs::exists(store->file(AuthorKey::account)));
  EXPECT_TRUE(f.footer().starts_with("Kept in your keyring, never in a map. Signing puts")) << f.footer();
}

}  // namespace
}  // namespace tavik
