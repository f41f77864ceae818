#include <sys/stat.h>

#include "../Project/ProjectTestSupport.h"
#include "TavikCore/Check/MapValidation.h"
#include "TavikFoundation/Secrets/MemoryKeyring.h"
#include "Tavik_Zaza/Keys/AuthorKey.h"
#include "Tavik_Zaza/Settings/StudioSettings.h"

namespace tavik {
namespace {

struct Keys : ProjectTest {
  MemoryKeyring keyring;
  std::unique_ptr<SecretStore> store;
  std::unique_ptr<AuthorKey> author;
  int changes = 0;
  Subscription watch;
  void SetUp() override {
    ProjectTest::SetUp();
    store = std::make_unique<SecretStore>(keyring, root / "data" / "Tavik Zaza" / "Keys");
    author = std::make_unique<AuthorKey>(*store);
    watch = author->didChange.observe([this](std::int64_t) { ++changes; });
  }
  std::string message(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }
};

TEST_F(Keys, TheFirstKeyIsMadeOnceAndKeptInTheKeyring) {
  EXPECT_FALSE(author->exportText());  // asking makes none
  EXPECT_EQ(author->whereKept(), SecretStore::Place{});
  auto key = author->make();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(keyring.items[AuthorKey::account], AuthorKey::keyText(key));
  EXPECT_EQ(AuthorKey::keyText(key).size(), 64u);
  EXPECT_EQ(author->make(), key);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(author->exportText(), AuthorKey::keyText(key) + "\n");
  EXPECT_EQ(author->whereKept().kind, SecretStore::Place::Kind::keyring);
  author->forget();
  EXPECT_FALSE(author->current());
  EXPECT_NE(author->make(), key);
}

TEST_F(Keys, AStoredTextThatIsNoKeyIsReplaced) {
  keyring.items[AuthorKey::account] = std::string(63, 'a');
  EXPECT_FALSE(author->current());
  auto key = author->make();
  EXPECT_EQ(keyring.items[AuthorKey::account], AuthorKey::keyText(key));
}

TEST_F(Keys, ImportTakesAKeyFileInEitherCase) {
  std::string text = "9D61B19DEFFD5A60BA844AF492EC2CC44449C5697B326919703BAC031CAE7F60\n";
  auto key = author->importKey(text);
  EXPECT_EQ(keyring.items[AuthorKey::account],
            "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
  EXPECT_EQ(hex(key.publicKey()), "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
  EXPECT_EQ(changes, 1);
  for (std::string bad :
       {std::string(63, 'a') + "g", std::string(63, 'a'), std::string(""), std::string(66, 'a')})
    EXPECT_EQ(message([&] { author->importKey(bad); }),
              "That isn't a key file: it should hold 64 hex characters, as `tavik map keygen` writes.");
  EXPECT_EQ(author->current(), key);
  EXPECT_EQ(changes, 1);
}

TEST_F(Keys, WithoutAKeyringTheKeyLivesInAPrivateFileUntilOneAnswers) {
  keyring.unavailable = true;
  auto key = author->make();
  auto file = store->file(AuthorKey::account);
  EXPECT_EQ(author->whereKept(), (SecretStore::Place{SecretStore::Place::Kind::privateFile, file}));
  EXPECT_EQ(readText(file), AuthorKey::keyText(key));
  struct stat info;
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  keyring.unavailable = false;
  EXPECT_EQ(author->current(), key);
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(author->whereKept().kind, SecretStore::Place::Kind::keyring);
}

TEST_F(Keys, AFileThatCannotBeWrittenIsToldInPlainWords) {
  keyring.unavailable = true;
  fs::create_directories(store->file(AuthorKey::account));  // a folder where the file goes
  writeText(store->file(AuthorKey::account) / "x", "x");
  EXPECT_EQ(message([&] { author->make(); }),
            "Your key couldn't be kept: the app's private folder couldn't be written");
  EXPECT_EQ(changes, 0);
}

struct Signing : Keys {
  Identity key = *AuthorKey::keyFromText("9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60");
  Identity other = *AuthorKey::keyFromText(std::string(64, '1'));
  std::string publicKey = hex(key.publicKey());
  MapWad wad(const std::string& author) {
    return MapWad{{{"map.json", toBytes(R"({"format":2,"name":"Alps","author":)" + author + "}")}}};
  }
  JSONValue authorOf(const MapWad& signedWad) {
    return *JSONValue::parse(signedWad.files.at("map.json")).asObject()->find("author");
  }
};

TEST_F(Signing, AMapThatNamesTheKeyKeepsItsBytes) {
  auto before = wad(R"({"key":")" + publicKey + R"(","name":""})");
  auto signedWad = AuthorKey::signedMap(before, key, "Ann");
  EXPECT_EQ(signedWad.files.at("map.json"), before.files.at("map.json"));
  auto check = signedWad.signatureCheck();
  ASSERT_EQ(check.good.size(), 1u);
  EXPECT_EQ(check.good[0].key, key.publicKey());
}

TEST_F(Signing, AnotherKeyOrAnEmptyNameIsReplaced) {
  auto signedWad = AuthorKey::signedMap(wad(R"({"key":"abc","name":"","team":"Blue"})"), key, "Ann");
  EXPECT_EQ(authorOf(signedWad), JSONValue::object({{"key", JSONValue::string(publicKey)},
                                                    {"name", JSONValue::string("Ann")},
                                                    {"team", JSONValue::string("Blue")}}));
  EXPECT_EQ(signedWad.files.at("map.json"), JSONValue::parse(signedWad.files.at("map.json")).prettyData());
  auto fromText = AuthorKey::signedMap(wad(R"("Ann")"), key, "Bea");
  EXPECT_EQ(authorOf(fromText),
            JSONValue::object({{"key", JSONValue::string(publicKey)}, {"name", JSONValue::string("Bea")}}));
}

TEST_F(Signing, SigningTwiceLeavesOneSignatureByTheKey) {
  auto once = AuthorKey::signedMap(wad(R"({"name":"Ann"})"), other, "Ann");
  auto twice = AuthorKey::signedMap(AuthorKey::signedMap(once, key, "Ann"), key, "Ann");
  auto check = twice.signatureCheck();
  EXPECT_EQ(check.good.size(), 1u);  // map.json changed: the other key's signature no longer holds
  EXPECT_EQ(check.good[0].key, key.publicKey());
  EXPECT_EQ(twice.signatures().size(), 1u);
}

TEST_F(Signing, AMapWithoutAReadableMapJSONCannotBeSigned) {
  const std::string unreadable = "map.json isn't readable, so the map can't be signed";
  EXPECT_EQ(message([&] { AuthorKey::signedMap(MapWad{}, key, "Ann"); }), unreadable);
  EXPECT_EQ(message([&] {
              AuthorKey::signedMap(MapWad{{{"map.json", toBytes("[]")}}}, key, "Ann");
            }),
            unreadable);
  EXPECT_THROW(AuthorKey::signedMap(MapWad{{{"map.json", toBytes("{")}}}, key, "Ann"), JSONParseError);
}

TEST_F(Signing, SigningAProjectIsOneUndoStepThatTheCheckAccepts) {
  auto project = this->project();
  AuthorKey::sign(*project, key, "Ann");
  EXPECT_TRUE(project->isSigned());
  EXPECT_EQ(project->undo.undoMenuItemTitle(), "Undo Sign Map");
  auto report = MapValidation::check(MapWad{MapFiles::plain(*project->files)}, MapLimits::standard,
                                     MapWadLimits::standard, {});
  ASSERT_TRUE(report.signedBy.has_value());
  EXPECT_EQ(*report.signedBy, key.publicKey());
  project->undo.undo();
  EXPECT_FALSE(project->isSigned());
  EXPECT_EQ(text(project->data("map.json")), asText(mapJSON()));

  auto broken = this->project({{"map.json", share("[]")}});
  EXPECT_THROW(AuthorKey::sign(*broken, key, "Ann"), MapWadError);
  EXPECT_EQ(*broken->revision, 0);
  EXPECT_FALSE(broken->undo.canUndo());
  settle(project);
  settle(broken);
}

TEST_F(Keys, TheAuthorNameIsTheStoredOneWhenItIsSound) {
  UserDefaults defaults(root / "config" / UserDefaults::fileName);
  EXPECT_EQ(StudioSettings::authorName(defaults), "Your Name");
  defaults.set(StudioSettings::authorNameKey, JSONValue::string(""));
  EXPECT_EQ(StudioSettings::authorName(defaults), "Your Name");
  defaults.set(StudioSettings::authorNameKey, JSONValue::string("Ann Rider"));
  EXPECT_EQ(StudioSettings::authorName(defaults), "Ann Rider");
  defaults.set(StudioSettings::authorNameKey, JSONValue::string("see https://example.com"));
  EXPECT_EQ(StudioSettings::authorName(defaults), "Your Name");
}

}  // namespace
}  // namespace tavik
