#include "TavikCore/Settings/Localizer.h"

#include <string>
#include <vector>

namespace tavik {

namespace {

std::string plainText(const PortableLocalizationValue::Argument& argument) {
  return std::visit(
      [](const auto& v) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
          return v;
        else
          return std::to_string(v);
      },
      argument.payload);
}

}  // namespace

std::string PortableLocalizationValue::resolved(const StringsTable*, std::string_view) const {
  if (arguments.empty()) return key;
  std::vector<std::string> texts;
  for (const auto& a : arguments) texts.push_back(plainText(a));
  return format(key, texts);
}

std::string tr(const PortableLocalizationValue& value, const char*) {
  return value.resolved(nullptr, "en");
}

std::string trData(std::string_view text) {
  return std::string(text);
}

std::string inSentence(std::string_view text) {
  return std::string(text);
}

}  // namespace tavik
