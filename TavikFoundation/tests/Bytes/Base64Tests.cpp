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

}  // namespace
}  // namespace tavik
