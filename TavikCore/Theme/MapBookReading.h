#pragma once
// The frame the skin and cast readers share: a size cap, strict parsing
// under limits, the book's own reading, warnings for keys nobody read, and
// one error at the first fault after the warnings gathered so far.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikCore/Model/MapIssue.h"
#include "TavikFoundation/Text/DigitGrouping.h"
#include "TavikCore/Theme/ThemeReading.h"

namespace tavik {

struct MapBookReading {
  static std::string quoted(std::string_view text) { return ThemeReading::quoted(text); }

  // Warns, at "<file> <path>", about every key of the object no read used.
  static void warnUnknown(const JSONFields& fields, const std::string& file, std::vector<MapIssue>& issues) {
    for (const auto& key : fields.unknownKeys())
      issues.push_back(MapIssue::warning(file + " " + fields.at(key), ThemeReading::unknownField));
  }

  // Runs `body` over the book's top object; the value it gives, or nothing
  // after an error. Never throws.
  template <class Body>
  static auto read(ByteView bytes, const std::string& file, std::int64_t maxBytes,
                   const JSONValue::ParseLimits& limits, std::vector<MapIssue>& issues, Body&& body)
      -> std::optional<decltype(body(std::declval<JSONFields&>()))> {
    if (bytes.size() > static_cast<std::size_t>(maxBytes)) {
      issues.push_back(
          MapIssue::error(file, "is " + DigitGrouping::format(static_cast<std::int64_t>(bytes.size())) +
                                    " bytes; at most " + DigitGrouping::format(maxBytes)));
      return std::nullopt;
    }
    try {
      const JSONValue root = JSONValue::parse(bytes, limits);
      JSONFields fields(root, "");
      auto value = body(fields);
      warnUnknown(fields, file, issues);
      return value;
    } catch (const JSONParseError& e) {
      issues.push_back(MapIssue::error(file, "isn't valid JSON (" + e.description() + ")"));
    } catch (const MapDecodeError& e) {
      issues.push_back(MapIssue::error(e.path.empty() ? file : file + " " + e.path, e.message));
    } catch (const std::exception& e) {
      issues.push_back(MapIssue::error(file, e.what()));
    }
    return std::nullopt;
  }
};

}  // namespace tavik
