#include "TavikCore/Container/MapPackage.h"
#include "TavikFoundation/JSON/JSONFields.h"

namespace tavik {

namespace {

// The document is tiny; these limits keep a hostile one from costing more.
constexpr JSONValue::ParseLimits signatureLimits{4, 1000, 256};

Bytes hexMember(JSONFields& fields, std::string_view key, std::size_t length, const char* message) {
  std::string text = fields.string(key);
  auto bytes = bytesFromHex(text);
  if (!bytes || bytes->size() != length) throw MapDecodeError(fields.at(key), message);
  return *bytes;
}

MapPackage::Signature readSignature(const JSONValue& value, const std::string& path) {
  JSONFields fields(value, path);
  Bytes key = hexMember(fields, "key", 32, "expected 64 hex characters");
  Bytes signature = hexMember(fields, "signature", 64, "expected 128 hex characters");
  return {std::move(key), std::move(signature)};
}

std::vector<MapPackage::Signature> readDocument(const JSONValue& document) {
  JSONFields top(document, MapPackage::signaturesEntry);
  auto signatures = top.list("signatures", readSignature);
  if (signatures.size() > MapPackage::maxSignatures)
    throw MapDecodeError(MapPackage::signaturesEntry, "more than 16 signatures");
  return signatures;
}

}  // namespace

std::vector<MapPackage::Signature> MapPackage::parseSignatures(ByteView bytes) {
  JSONValue document;
  try {
    document = JSONValue::parse(bytes, signatureLimits);
  } catch (const JSONParseError& e) {
    throw MapPackageError("signatures.json isn't valid JSON (" + e.description() + ")");
  }
  try {
    return readDocument(document);
  } catch (const MapDecodeError& e) {
    throw MapPackageError(e.description());
  }
}

Bytes MapPackage::signaturesJSON(const std::vector<Signature>& signatures) {
  JSONArray list;
  list.reserve(signatures.size());
  for (const auto& s : signatures)
    list.push_back(JSONValue::object(
        {{"key", JSONValue::string(hex(s.key))}, {"signature", JSONValue::string(hex(s.signature))}}));
  return JSONValue::object({{"signatures", JSONValue::array(std::move(list))}}).canonicalData();
}

}  // namespace tavik
