#include "TavikCore/Settings/Localizer.h"

#include "TavikCore/Settings/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace tavik {
namespace {

const std::filesystem::path testStrings = std::filesystem::path(TAVIK_TEST_DATA) / "Strings";

LocalizerEnvironment environment(std::map<std::string, std::string> variables) {
  return LocalizerEnvironment([variables](std::string_view name) -> std::optional<std::string> {
    auto found = variables.find(std::string(name));
    return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
  });
}

AppLanguage language(std::string_view code) {
  return AppLanguage::named(code).value();
}

TEST(LocalizerTests, TrWithoutTablePutsValuesIntoTheEnglishKey) {
  EXPECT_EQ(tr("Settings", "Title of the settings screen"), "Settings");
  EXPECT_EQ(tr("100% done"), "100% done");
  EXPECT_EQ(tr("%@ rode %lld km, %lld%% of the plan", "Ride summary", std::string("Ana"), 12, 40),
            "Ana rode 12 km, 40% of the plan");
}

TEST(LocalizerTests, EnvironmentGivesPreferredLanguagesAndRegion) {
  LocalizerEnvironment env =
      environment({{"LANGUAGE", "sv:de_AT.UTF-8::C"}, {"LC_ALL", ""}, {"LANG", "fr_CH.UTF-8@euro"}});
  EXPECT_EQ(env.preferredLanguages(), (std::vector<std::string>{"sv", "de-AT", "fr-CH"}));
  EXPECT_EQ(env.currentLocale(), "fr_CH");
  EXPECT_EQ(env.region(), "CH");
  EXPECT_EQ(AppLanguage::best(env.preferredLanguages()).code, "de");

  LocalizerEnvironment posix = environment({{"LC_ALL", "C.UTF-8"}, {"LANG", "de_DE"}});
  EXPECT_TRUE(posix.preferredLanguages().empty());
  EXPECT_EQ(posix.region(), std::nullopt);
}

TEST(LocalizerTests, LocaleAddsTheDeviceRegionWhereICUHasThePair) {
  struct Case {
    const char* deviceLocale;
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      {"de_CH.UTF-8", "de", "de_CH"}, {"de_CH.UTF-8", "pt-BR", "pt_BR"},
      {"en_GB", "en", "en_GB"},       {"en_CN", "zh-Hans", "zh_Hans_CN"},
      {"ja_JP", "sw", "sw"},          {"C", "fr", "fr"},
  };
  for (const Case& c : cases) {
    Localizer localizer(environment({{"LANG", c.deviceLocale}}), std::nullopt);
    localizer.setLanguage(language(c.code));
    EXPECT_EQ(localizer.locale(), c.expected) << c.deviceLocale << " " << c.code;
  }
}

TEST(LocalizerTests, FormatLocaleAppearsOnceALanguageIsChosen) {
  Localizer localizer(environment({{"LANG", "de_DE"}}), std::nullopt);
  EXPECT_EQ(localizer.language().code, "en");
  EXPECT_EQ(localizer.formatLocale(), std::nullopt);
  int changes = 0;
  Localizer::ObserverID id = localizer.observe([&] { ++changes; });
  localizer.setLanguage(AppLanguage::english());
  EXPECT_EQ(localizer.formatLocale(), "en_DE");
  EXPECT_EQ(changes, 1);
  localizer.stopObserving(id);
  localizer.setLanguage(AppLanguage::english());
  EXPECT_EQ(changes, 1);
}

TEST(LocalizerTests, InstalledTablesServeTextAndDataLookups) {
  Localizer localizer(environment({}), testStrings);
  EXPECT_EQ(localizer.text(PortableLocalizationValue("Ride")), "Ride");
  localizer.setLanguage(language("de"));
  EXPECT_EQ(localizer.text(PortableLocalizationValue("Ride")), "Fahrt");
  EXPECT_EQ(localizer.text(PortableLocalizationValue("%lld riders", {1200})), "1.200 Fahrer");
  EXPECT_EQ(localizer.text(PortableLocalizationValue("Not translated %@", {"x"})), "Not translated x");
  EXPECT_EQ(localizer.dataText("Ready"), "Bereit");
  EXPECT_EQ(localizer.dataText("Ready 100%"), "Ready 100%");
  EXPECT_EQ(localizer.dataText(""), "");
  localizer.setLanguage(language("ja"));
  EXPECT_EQ(localizer.text(PortableLocalizationValue("Ride")), "Ride");
}

TEST(LocalizerTests, InSentenceLowersExceptInGerman) {
  Localizer localizer(environment({}), std::nullopt);
  localizer.setLanguage(language("fr"));
  EXPECT_EQ(localizer.inSentence("Sortie Longue"), "sortie longue");
  localizer.setLanguage(language("de"));
  EXPECT_EQ(localizer.inSentence("Lange Fahrt"), "Lange Fahrt");
  localizer.setLanguage(language("tr"));
  EXPECT_EQ(localizer.inSentence("IŞIK"), "ışık");
}

class PortableStringsTests : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("localizer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_ / "de.lproj");
    writeGerman("\"Ride\" = \"Fahrt\";");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  void writeGerman(const std::string& text) {
    std::ofstream(folder_ / "de.lproj" / "Localizable.strings", std::ios::binary | std::ios::trunc) << text;
  }
  std::filesystem::path folder_;
};

TEST_F(PortableStringsTests, TablesAreCachedUntilTheFolderIsSetAgain) {
  Localizer localizer(environment({}), std::nullopt);
  localizer.setLanguage(language("de"));
  EXPECT_EQ(localizer.portable("Ride"), "Ride");
  localizer.setStringsFolder(folder_);
  EXPECT_EQ(localizer.stringsFolder(), folder_);
  EXPECT_EQ(localizer.portable("Ride"), "Fahrt");
  writeGerman("\"Ride\" = \"Radfahrt\";");
  EXPECT_EQ(localizer.portable("Ride"), "Fahrt");
  localizer.setStringsFolder(folder_);
  EXPECT_EQ(localizer.portable("Ride"), "Radfahrt");
}

TEST_F(PortableStringsTests, SetStringsInstallsAndForgetsTables) {
  Localizer localizer(environment({}), std::nullopt);
  localizer.setStringsFolder(folder_);
  localizer.setLanguage(language("de"));
  localizer.setStrings(StringsTable(std::map<std::string, std::string>{{"Ride", "Tour"}}), "de");
  EXPECT_EQ(localizer.portable("Ride"), "Tour");
  localizer.setStrings(std::nullopt, "de");
  EXPECT_EQ(localizer.portable("Ride"), "Fahrt");
  writeGerman("\"Ride\" = \"\xC3\x28\";");
  localizer.setStrings(std::nullopt, "de");
  EXPECT_EQ(localizer.portable("Ride"), "Ride");
}

TEST(LocalizerTests, OrdinalsFollowTheLocaleRules) {
  Localizer localizer(environment({}), std::nullopt);
  EXPECT_EQ(localizer.ordinal(1, "en"), "1st");
  EXPECT_EQ(localizer.ordinal(2, "de"), "2.");
  EXPECT_EQ(localizer.ordinal(1, "fr"), "1er");
  EXPECT_EQ(localizer.ordinal(22, "en_GB"), "22nd");
}

TEST(LocalizerTests, ConcurrentLookupsAndChangesAreSafe) {
  Localizer localizer(environment({}), testStrings);
  std::atomic<bool> stop = false;
  std::thread writer([&] {
    for (int i = 0; i < 200; ++i) localizer.setLanguage(language(i % 2 ? "de" : "fr"));
    stop = true;
  });
  while (!stop) {
    std::string text = localizer.text(PortableLocalizationValue("Ride"));
    EXPECT_TRUE(text == "Fahrt" || text == "Sortie" || text == "Ride") << text;
    localizer.ordinal(3, localizer.locale());
  }
  writer.join();
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

// The argument markers a format puts in, sorted: a translation must use each
// of its key's arguments exactly as often as the key does.
std::string argumentsUsed(std::string_view format, std::size_t count) {
  std::vector<std::string> markers;
  for (std::size_t i = 0; i < count; ++i) markers.push_back({'\x01', static_cast<char>('A' + i)});
  std::string out = PortableLocalizationValue::format(format, markers);
  std::string used;
  for (std::size_t at = out.find('\x01'); at != std::string::npos; at = out.find('\x01', at + 1))
    used += out[at + 1];
  std::sort(used.begin(), used.end());
  return used;
}

TEST(InstalledStringsTests, EveryTableReadsAndKeepsItsKeysArguments) {
  std::optional<std::filesystem::path> folder = Localizer::installedStrings();
  ASSERT_TRUE(folder);
  int tables = 0;
  for (const AppLanguage& language : AppLanguage::all()) {
    std::filesystem::path file = *folder / (language.code + ".lproj") / "Localizable.strings";
    if (!std::filesystem::exists(file)) continue;
    ++tables;
    StringsTable table = StringsTable::fromContentsOf(file);
    EXPECT_FALSE(table.entries.empty()) << language.code;
    for (const auto& [key, translation] : table.entries) {
      std::size_t count = argumentsUsed(key, 26).size();
      EXPECT_EQ(argumentsUsed(translation, count), argumentsUsed(key, count)) << language.code << ": " << key;
    }
  }
  EXPECT_GE(tables, 1);
}

TEST(InstalledStringsTests, FormatSpeaksTheChosenLanguage) {
  Localizer localizer(LocalizerEnvironment([](std::string_view) { return std::nullopt; }),
                      Localizer::installedStrings());
  localizer.setLanguage(AppLanguage::named("de").value());
  EXPECT_EQ(Format::shortDistance(12345, Units::metric, localizer), "12,3 km");
  EXPECT_EQ(Format::gap(-3, localizer), "\u22123 s");
  EXPECT_EQ(Format::speedUnit(Units::metric, localizer), "km/h");
  localizer.setLanguage(AppLanguage::named("nl").value());
  EXPECT_EQ(Format::speedUnit(Units::metric, localizer), "km/u");
  EXPECT_EQ(localizer.text(PortableLocalizationValue("Detailed")), "Gedetailleerd");
}

}  // namespace
}  // namespace tavik
