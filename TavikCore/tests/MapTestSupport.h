#pragma once
// Helpers shared by the map model tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikCore/Model/MapIssue.h"

namespace tavik {

inline JSONValue parseJSON(std::string_view text) {
  return JSONValue::parse(text);
}

// Runs `read` and checks that it fails with exactly this path and message.
template <class Read>
void expectDecodeError(Read&& read, const std::string& path, const std::string& message) {
  try {
    read();
    ADD_FAILURE() << "expected " << path << ": " << message;
  } catch (const MapDecodeError& e) {
    EXPECT_EQ(e.path, path);
    EXPECT_EQ(e.message, message);
  }
}

inline std::vector<std::string> paths(const std::vector<MapIssue>& issues) {
  std::vector<std::string> out;
  for (const auto& i : issues) out.push_back(i.path);
  return out;
}

inline const std::string unknownKeyMessage = "isn't a field this version of Tavik knows; it's ignored";

}  // namespace tavik
