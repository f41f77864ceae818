#pragma once
// A yes-or-no launch flag of the wizards. From the command line it arrives
// as text, so "YES", "yes", "true" and "1" count as yes beside a stored
// true or a non-zero number; an absent key is no.
#include <string_view>

#include "TavikFoundation/Defaults/UserDefaults.h"

namespace tavik {

struct WizardFlag {
  static bool on(const UserDefaults& defaults, std::string_view key) {
    auto value = defaults.value(key);
    if (!value) return false;
    if (const auto* b = value->asBool()) return *b;
    if (const auto* n = value->asNumber()) return *n != 0;
    if (const auto* s = value->asString()) return *s == "YES" || *s == "yes" || *s == "true" || *s == "1";
    return false;
  }
};

}  // namespace tavik
