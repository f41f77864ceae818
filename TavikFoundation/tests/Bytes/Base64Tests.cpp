#include <gtest/gtest.h>

#include "TavikFoundation/Bytes/Base64.h"

namespace tavik {
namespace {

TEST(Base64, EncodesWithPaddingOnOneLine) {
  struct Case {
    std::string in, out;
  };
  for (const auto& c : std::vector<Case>{{"", ""},
                                         {"f", "Zg=="},
                                         {"fo", "Zm8="},
                                         {"foo", "Zm9v"},
                                         {"foobar", "Zm9vYmFy"},
                                         {"\xff\xfe", "//4="}})
    EXPECT_EQ(base64(asBytes(c.in)), c.out) << c.in;
  EXPECT_EQ(base64(Bytes(100, 0)).find('\n'), std::string::npos);
}

TEST(Base64, DecodesOnlyPaddedStandardText) {
  for (const std::string in : {"", "f", "fo", "foo", "foobar", "\xff\xfe"}) {
    const auto back = bytesFromBase64(base64(asBytes(in)));
    ASSERT_TRUE(back) << in;
    EXPECT_EQ(std::string(back->begin(), back->end()), in);
  }
  for (const char* bad : {"Zg", "Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "=Zg=", "Zm 9", "Zm9v\n"})
    EXPECT_EQ(bytesFromBase64(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace tavik
