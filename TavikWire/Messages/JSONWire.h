#pragma once
// The one JSON form of every game message a peer sends: compact, keys
// sorted, absent optional fields left out, "/" written as "\/", whole
// numbers in plain digits (also past 2^53). Readers take keys in any order,
// ignore unknown keys and refuse a message that lacks a required field or
// holds a value that doesn't fit it; a refused message gives nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/JSON/JSONValue.h"

namespace tavik {

struct JSONWire {
  // Empty bytes when the value can't be made (a number that isn't finite).
  template <class Message>
  static Bytes encode(const Message& message) {
    try {
      return message.json().canonicalDataEscapingSlashes();
    } catch (const std::exception&) {
      return {};
    }
  }
  template <class Message>
  static std::optional<Message> decode(ByteView bytes) {
    try {
      return Message::read(JSONValue::parse(bytes));
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }

  // Typed reading of one message object; every failure throws, and decode
  // turns it into nothing.
  class Reader {
   public:
    explicit Reader(const JSONValue& json);
    std::string text(std::string_view key) const;
    std::optional<std::string> optionalText(std::string_view key) const;
    double real(std::string_view key) const;
    std::optional<double> optionalReal(std::string_view key) const;
    bool flag(std::string_view key) const;
    std::optional<bool> optionalFlag(std::string_view key) const;
    std::int64_t whole(std::string_view key) const;
    std::optional<std::int64_t> optionalWhole(std::string_view key) const;
    std::uint64_t u64(std::string_view key) const;
    std::uint32_t u32(std::string_view key) const;
    std::optional<std::uint32_t> optionalU32(std::string_view key) const;
    std::optional<std::vector<std::string>> optionalTexts(std::string_view key) const;

   private:
    const JSONValue& required(std::string_view key) const;
    const JSONValue* present(std::string_view key) const;
    const JSONObject* object_;
  };

  // Writing one message object.
  class Writer {
   public:
    Writer& text(std::string key, const std::string& value);
    Writer& text(std::string key, const std::optional<std::string>& value);
    Writer& real(std::string key, double value);  // throws for a value that isn't finite
    Writer& real(std::string key, const std::optional<double>& value);
    Writer& flag(std::string key, bool value);
    Writer& flag(std::string key, const std::optional<bool>& value);
    Writer& whole(std::string key, std::int64_t value);
    Writer& whole(std::string key, const std::optional<std::int64_t>& value);
    Writer& u64(std::string key, std::uint64_t value);
    Writer& u32(std::string key, const std::optional<std::uint32_t>& value);
    Writer& texts(std::string key, const std::optional<std::vector<std::string>>& value);
    JSONValue done() { return JSONValue::object(std::move(object_)); }

   private:
    JSONObject object_;
  };
};

// UTF-8 length bounds of the plausibility tests.
inline bool fitsBytes(const std::string& text, std::size_t most) {
  return text.size() <= most;
}
inline bool fitsBytes(const std::optional<std::string>& text, std::size_t most) {
  return !text || text->size() <= most;
}
// A finite value within [low, high]; negative zero counts as 0.
inline bool within(double x, double low, double high) {
  return x >= low && x <= high;
}

// Watts a message may carry.
inline bool plausibleWatts(std::int64_t w) {
  return w >= 0 && w <= 5000;
}

}  // namespace tavik
