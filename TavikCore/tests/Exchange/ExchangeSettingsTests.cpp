#include <gtest/gtest.h>

#include "TavikCore/Exchange/ExchangeSettings.h"

namespace tavik {
namespace {

TEST(ExchangeSettings, HostsAreBareHostsWithAnOptionalPort) {
  for (std::string_view good : {"tavik.example", "localhost", "a-b.example.org:8443", "127.0.0.1:80", "x"})
    EXPECT_TRUE(ExchangeSettings::isBareHost(good)) << good;
  for (std::string_view bad : {"", "https://tavik.example", "tavik.example/path", "user@tavik.example",
                               "tavik.example:0", "tavik.example:65536", "tavik.example:", "-bad.example",
                               "two..dots", "sp ace.example", "tavik.example:08"})
    EXPECT_FALSE(ExchangeSettings::isBareHost(bad)) << bad;
}

TEST(ExchangeSettings, NothingIsBuiltInAndBadValuesAreDropped) {
  ExchangeSettings none;
  EXPECT_FALSE(none.submissionAddress().has_value());
  EXPECT_TRUE(none.maintainerKeys.empty());

  const std::string key(64, 'a');
  auto json = JSONValue::parse(R"({"webHost":"maps.example:8443","supportEmail":"maps@example.org",)"
                               R"("maintainerKeys":[")" +
                               key + R"(","ABC",7,")" + std::string(64, 'A') + R"("]})");
  auto settings = ExchangeSettings::fromJSON(json);
  EXPECT_EQ(settings.webHost, "maps.example:8443");
  EXPECT_EQ(settings.supportEmail, "maps@example.org");
  EXPECT_EQ(settings.maintainerKeys, std::vector<std::string>{key});
  EXPECT_EQ(settings.submissionAddress(), "https://maps.example:8443/hs/serverless/tavik-gallery-submit");
  EXPECT_EQ(ExchangeSettings::fromJSON(settings.toJSON()), settings);

  auto hostile =
      ExchangeSettings::fromJSON(JSONValue::parse(R"({"webHost":"evil.example/x?y=","supportEmail":7})"));
  EXPECT_EQ(hostile, ExchangeSettings{});
}

}  // namespace
}  // namespace tavik
