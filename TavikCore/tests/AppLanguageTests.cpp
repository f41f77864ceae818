#include "TavikCore/Settings/AppLanguage.h"

#include <gtest/gtest.h>

#include <set>

namespace tavik {
namespace {

TEST(AppLanguageTests, OffersThirtyLanguagesEnglishFirst) {
  ASSERT_EQ(AppLanguage::all().size(), 30u);
  EXPECT_EQ(AppLanguage::english().code, "en");
  EXPECT_EQ(AppLanguage::all()[1].nativeName, "中文（简体）");
  EXPECT_EQ(AppLanguage::all().back().code, "fil");
}

TEST(AppLanguageTests, BestPicksTheFirstOfferedPreference) {
  struct Case {
    std::vector<std::string> preferred;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "en"},
      {{"sv"}, "en"},
      {{"sv", "de-AT", "fr"}, "de"},
      {{"en-GB"}, "en"},
      {{"es-419"}, "es"},
      {{"zh-Hant-TW"}, "zh-Hant"},
      {{"zh-HK"}, "zh-Hant"},
      {{"zh-TW"}, "zh-Hant"},
      {{"zh-Hant"}, "zh-Hant"},
      {{"zh-Hans-HK"}, "zh-Hans"},
      {{"zh"}, "zh-Hans"},
      {{"zh-SG"}, "zh-Hans"},
      {{"tl-PH"}, "fil"},
      {{"pt-PT"}, "pt-BR"},
      {{"pt"}, "pt-BR"},
      {{"de_CH"}, "de"},
      {{"", "xx", "ja-JP"}, "ja"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AppLanguage::best(c.preferred).code, c.expected) << ::testing::PrintToString(c.preferred);
  }
}

TEST(AppLanguageTests, NamedIgnoresCaseButNotRegions) {
  EXPECT_EQ(AppLanguage::named("ZH-HANS")->code, "zh-Hans");
  EXPECT_EQ(AppLanguage::named("pt-br")->code, "pt-BR");
  EXPECT_FALSE(AppLanguage::named("zh"));
  EXPECT_FALSE(AppLanguage::named(""));
}

TEST(AppLanguageTests, ScriptProperties) {
  std::set<std::string> rightToLeft;
  for (const AppLanguage& language : AppLanguage::all()) {
    if (language.isRightToLeft()) rightToLeft.insert(language.code);
  }
  EXPECT_EQ(rightToLeft, (std::set<std::string>{"ar", "ur", "fa"}));
  EXPECT_FALSE(AppLanguage::named("ja")->spacesLetters());
  EXPECT_FALSE(AppLanguage::named("zh-Hant")->spacesLetters());
  EXPECT_TRUE(AppLanguage::named("ru")->spacesLetters());
  EXPECT_EQ(AppLanguage::named("zh-Hans")->locale(), "zh_Hans");
  EXPECT_EQ(AppLanguage::named("pt-BR")->locale(), "pt_BR");
}

}  // namespace
}  // namespace tavik
