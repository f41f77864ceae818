#include "TavikCore/Exchange/ExchangeSettings.h"

#include <cctype>

#include "TavikCore/Exchange/MapSubmission.h"

namespace tavik {

namespace {

bool isLabel(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (unsigned char c : label)
    if (!std::isalnum(c) && c != '-') return false;
  return true;
}

bool isPort(std::string_view text) {
  if (text.empty() || text.size() > 5 || text.front() == '0') return false;
  long port = 0;
  for (unsigned char c : text) {
    if (!std::isdigit(c)) return false;
    port = port * 10 + (c - '0');
  }
  return port >= 1 && port <= 65535;
}

const std::string* stringMember(const JSONObject& object, std::string_view key) {
  const JSONValue* value = object.find(key);
  return value ? value->asString() : nullptr;
}

}  // namespace

bool ExchangeSettings::isBareHost(std::string_view text) {
  auto colon = text.rfind(':');
  std::string_view host = text.substr(0, colon);
  if (colon != std::string_view::npos && !isPort(text.substr(colon + 1))) return false;
  if (host.empty() || host.size() > 253) return false;
  std::size_t start = 0;
  while (start <= host.size()) {
    auto dot = host.find('.', start);
    if (dot == std::string_view::npos) dot = host.size();
    if (!isLabel(host.substr(start, dot - start))) return false;
    start = dot + 1;
  }
  return true;
}

bool ExchangeSettings::isMaintainerKey(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<std::string> ExchangeSettings::submissionAddress() const {
  if (!isBareHost(webHost)) return std::nullopt;
  return MapSubmission::defaultHelper(webHost);
}

JSONValue ExchangeSettings::toJSON() const {
  return JSONValue::object({{"webHost", JSONValue::string(webHost)},
                            {"supportEmail", JSONValue::string(supportEmail)},
                            {"maintainerKeys", JSONValue::strs(maintainerKeys)}});
}

ExchangeSettings ExchangeSettings::fromJSON(const JSONValue& json) {
  ExchangeSettings out;
  const JSONObject* object = json.asObject();
  if (!object) return out;
  if (auto* host = stringMember(*object, "webHost"); host && isBareHost(*host)) out.webHost = *host;
  if (auto* email = stringMember(*object, "supportEmail"); email && email->find('@') != std::string::npos)
    out.supportEmail = *email;
  if (const JSONValue* keys = object->find("maintainerKeys"))
    if (const JSONArray* list = keys->asArray())
      for (const auto& key : *list)
        if (const std::string* text = key.asString(); text && isMaintainerKey(*text))
          out.maintainerKeys.push_back(*text);
  return out;
}

}  // namespace tavik
