#include "TavikCore/Settings/StringsTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TavikCore/Settings/StringsEncoding.h"

namespace tavik {
namespace {

using Entries = std::map<std::string, std::string>;

TEST(StringsTableTests, ParsesTheClassicSyntax) {
  struct Case {
    const char* name;
    std::string text;
    Entries expected;
  };
  const Case cases[] = {
      {"only filler", "/* a */ // b\n  \t\xEF\xBB\xBF\n/* unclosed", {}},
      {"missing semicolon", "\"a\" = \"b\"\n\"c\" = \"d\";", {{"a", "b"}, {"c", "d"}}},
      {"two on a line", "\"a\" = \"1\"; \"b\" = \"2\";", {{"a", "1"}, {"b", "2"}}},
      {"duplicate keeps the last", "\"a\" = \"1\";\n\"a\" = \"2\";", {{"a", "2"}}},
      {"key without equals is dropped", "\"a\" \"x\";\n\"b\" = \"2\";", {{"b", "2"}}},
      {"key without value is dropped", "\"a\" = x;\n\"b\" = \"2\";", {{"b", "2"}}},
      {"comments between the parts", "\"a\" /* c */ = // d\n \"b\";", {{"a", "b"}}},
      {"lone slash spoils the line", "/ \"a\" = \"b\";\n\"c\" = \"d\";", {{"c", "d"}}},
      {"dangling key at the end", "\"a\" = \"b\";\n\"c\"", {{"a", "b"}}},
      {"unclosed value ends the table", "\"a\" = \"b\";\n\"c\" = \"d", {{"a", "b"}}},
      {"backslash last leaves it unclosed", "\"a\" = \"b\\", {}},
      {"escapes", R"("k" = "q\"n\nt\tr\rs\\x\y";)", {{"k", "q\"n\nt\tr\rs\\xy"}}},
      {"u escape", R"("k" = "caf\u00E9 \U00e9";)", {{"k", "café é"}}},
      {"short u escape keeps the digits", R"("k" = "a\u12";)", {{"k", "a12"}}},
      {"u escape naming a surrogate", R"("k" = "\uD800";)", {{"k", "D800"}}},
      {"u escape with a sign",
       R"("k" = "\u+0E9\u-000\u-001";)",
       {{"k", std::string("\xC3\xA9") + '\0' + "-001"}}},
      {"non-ASCII keys", "\"Größe\" = \"サイズ\";", {{"Größe", "サイズ"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringsTable::fromStrings(c.text).entries, c.expected) << c.name;
  }
}

class StringsFileTests : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& bytes) {
    std::filesystem::path file = folder_ / ("f" + std::to_string(count_++) + ".strings");
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("strings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
  int count_ = 0;
};

std::string utf16(std::string_view utf8, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  std::u32string scalars = utf::decodeUTF8(utf8).value();
  for (char32_t c : scalars) {
    auto put = [&](char16_t unit) {
      char hi = static_cast<char>(unit >> 8), lo = static_cast<char>(unit & 0xFF);
      out += bigEndian ? hi : lo;
      out += bigEndian ? lo : hi;
    };
    if (c >= 0x10000) {
      put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      put(static_cast<char16_t>(c));
    }
  }
  return out;
}

TEST_F(StringsFileTests, UTF16WithEitherMarkReadsLikeUTF8) {
  const std::string text = "/* é */\n\"Ride\" = \"Fahrt 🚲\";\n";
  StringsTable expected = StringsTable::fromContentsOf(write(text));
  EXPECT_EQ(expected.entries, (Entries{{"Ride", "Fahrt 🚲"}}));
  EXPECT_EQ(StringsTable::fromContentsOf(write(utf16(text, false))), expected);
  EXPECT_EQ(StringsTable::fromContentsOf(write(utf16(text, true))), expected);
}

TEST_F(StringsFileTests, UndecodableOrMissingFilesThrow) {
  EXPECT_THROW(StringsTable::fromContentsOf(write("\"a\" = \"\xC3\x28\";")),
               StringsTable::InapplicableStringEncoding);
  EXPECT_THROW(StringsTable::fromContentsOf(write("\xFF\xFE\x41")), StringsTable::InapplicableStringEncoding);
  EXPECT_THROW(StringsTable::fromContentsOf(write(std::string("\xFF\xFE\x00\xDC", 4))),
               StringsTable::InapplicableStringEncoding);
  EXPECT_THROW(StringsTable::fromContentsOf(folder_ / "absent.strings"), StringsTable::FileReadError);
}

}  // namespace
}  // namespace tavik
