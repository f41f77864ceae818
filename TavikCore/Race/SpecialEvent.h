#pragma once
// Special events published for everyone; an event carries a small tag of the
// special it is.
#include <optional>
#include <string>

#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct SpecialEvent {
  struct Tag {
    std::string id;
    std::string title;
    std::string about;
    std::optional<std::string> link;  // an absolute URL

    // {"id", "title", "about", "link" (left out when absent)}.
    JSONValue json() const;
    static Tag read(const JSONValue& json, const std::string& path);

    friend bool operator==(const Tag&, const Tag&) = default;
  };
};

}  // namespace tavik
