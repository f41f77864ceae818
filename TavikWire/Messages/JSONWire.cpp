#include "TavikWire/Messages/JSONWire.h"

#include <limits>

#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

JSONWire::Reader::Reader(const JSONValue& json) : object_(json.asObject()) {
  if (!object_) throw MapDecodeError("", "expected an object");
}

const JSONValue* JSONWire::Reader::present(std::string_view key) const {
  const JSONValue* v = object_->find(key);
  return v && !v->isNull() ? v : nullptr;
}

const JSONValue& JSONWire::Reader::required(std::string_view key) const {
  if (const JSONValue* v = present(key)) return *v;
  throw MapDecodeError(std::string(key), "is missing");
}

std::string JSONWire::Reader::text(std::string_view key) const {
  return JSONValue::string(required(key), std::string(key));
}
std::optional<std::string> JSONWire::Reader::optionalText(std::string_view key) const {
  if (!present(key)) return std::nullopt;
  return text(key);
}
double JSONWire::Reader::real(std::string_view key) const {
  return JSONValue::number(required(key), std::string(key));
}
std::optional<double> JSONWire::Reader::optionalReal(std::string_view key) const {
  if (!present(key)) return std::nullopt;
  return real(key);
}
bool JSONWire::Reader::flag(std::string_view key) const {
  return JSONValue::boolean(required(key), std::string(key));
}
std::optional<bool> JSONWire::Reader::optionalFlag(std::string_view key) const {
  if (!present(key)) return std::nullopt;
  return flag(key);
}
std::int64_t JSONWire::Reader::whole(std::string_view key) const {
  return JSONValue::signed64(required(key), std::string(key));
}
std::optional<std::int64_t> JSONWire::Reader::optionalWhole(std::string_view key) const {
  if (!present(key)) return std::nullopt;
  return whole(key);
}
std::uint64_t JSONWire::Reader::u64(std::string_view key) const {
  return JSONValue::unsigned64(required(key), std::string(key));
}
std::uint32_t JSONWire::Reader::u32(std::string_view key) const {
  const std::uint64_t n = u64(key);
  if (n > std::numeric_limits<std::uint32_t>::max())
    throw MapDecodeError(std::string(key), "too large for 32 bits");
  return static_cast<std::uint32_t>(n);
}
std::optional<std::uint32_t> JSONWire::Reader::optionalU32(std::string_view key) const {
  if (!present(key)) return std::nullopt;
  return u32(key);
}
std::optional<std::vector<std::string>> JSONWire::Reader::optionalTexts(std::string_view key) const {
  const JSONValue* v = present(key);
  if (!v) return std::nullopt;
  return JSONValue::list(*v, std::string(key),
                         [](const JSONValue& e, const std::string& at) { return JSONValue::string(e, at); });
}

JSONWire::Writer& JSONWire::Writer::text(std::string key, const std::string& value) {
  object_.set(std::move(key), JSONValue::string(value));
  return *this;
}
JSONWire::Writer& JSONWire::Writer::text(std::string key, const std::optional<std::string>& value) {
  return value ? text(std::move(key), *value) : *this;
}
JSONWire::Writer& JSONWire::Writer::real(std::string key, double value) {
  object_.set(std::move(key), JSONValue::number(value));
  return *this;
}
JSONWire::Writer& JSONWire::Writer::real(std::string key, const std::optional<double>& value) {
  return value ? real(std::move(key), *value) : *this;
}
JSONWire::Writer& JSONWire::Writer::flag(std::string key, bool value) {
  object_.set(std::move(key), JSONValue::boolean(value));
  return *this;
}
JSONWire::Writer& JSONWire::Writer::flag(std::string key, const std::optional<bool>& value) {
  return value ? flag(std::move(key), *value) : *this;
}
JSONWire::Writer& JSONWire::Writer::whole(std::string key, std::int64_t value) {
  object_.set(std::move(key), JSONValue::signedInteger(value));
  return *this;
}
JSONWire::Writer& JSONWire::Writer::whole(std::string key, const std::optional<std::int64_t>& value) {
  return value ? whole(std::move(key), *value) : *this;
}
JSONWire::Writer& JSONWire::Writer::u64(std::string key, std::uint64_t value) {
  object_.set(std::move(key), JSONValue::unsignedInteger(value));
  return *this;
}
JSONWire::Writer& JSONWire::Writer::u32(std::string key, const std::optional<std::uint32_t>& value) {
  return value ? u64(std::move(key), *value) : *this;
}
JSONWire::Writer& JSONWire::Writer::texts(std::string key,
                                          const std::optional<std::vector<std::string>>& value) {
  if (value) object_.set(std::move(key), JSONValue::strs(*value));
  return *this;
}

}  // namespace tavik
