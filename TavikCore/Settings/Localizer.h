#pragma once
// Text lookup in the chosen interface language.
#include <string>
#include <string_view>

#include "TavikCore/Settings/PortableLocalizationValue.h"

namespace tavik {

// The game's own user-facing texts. The key is the English text exactly as the
// table holds it: with values, each value stands as "%@" (text), "%lld" (signed),
// "%llu" (unsigned) or "%lf" (real) in order and a literal percent sign is "%%";
// without values the key is taken as it is. The comment is for translators only.
//   tr("Settings", "Title of the settings screen")
//   tr("%lld riders", "Count of riders in a race", count)
std::string tr(const PortableLocalizationValue& value, const char* comment = nullptr);

template <typename... Values>
std::string tr(std::string_view key, const char* comment, const Values&... values) {
  return tr(PortableLocalizationValue(std::string(key), {PortableLocalizationValue::Argument(values)...}),
            comment);
}

// Texts that come from data files (names and descriptions of workouts, plans,
// kit): looked up with the text as its own key; empty text and text holding a
// "%" come back unchanged.
std::string trData(std::string_view text);

// A capitalised label placed inside a sentence: lower-cased by the chosen
// language's rules, kept as it is in German.
std::string inSentence(std::string_view text);

}  // namespace tavik
