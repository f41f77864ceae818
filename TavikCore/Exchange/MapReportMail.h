#pragma once
// Reporting a gallery map by e-mail to the maker's support address: the three
// reasons, and the subject, body and "mailto:" link of the report. Nothing is
// sent by the program itself.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

enum class MapReportReason { offensive, copied, broken };

struct MapReportReasons {
  static constexpr MapReportReason allCases[] = {MapReportReason::offensive, MapReportReason::copied,
                                                 MapReportReason::broken};
  static std::string_view id(MapReportReason reason);  // the raw value
  static std::optional<MapReportReason> fromRawValue(std::string_view raw);
  // The English name the maker receives, whatever the interface language.
  static std::string_view name(MapReportReason reason);
  // The report dialog's button, localised.
  static std::string title(MapReportReason reason);
};

struct MapReportMail {
  // "Map report: <name> (<reason>)", on one line: line breaks in the name become spaces.
  static std::string subject(std::string_view name, MapReportReason reason);
  static std::string body(std::string_view name, std::string_view author, std::string_view id,
                          MapReportReason reason);
  // "mailto:<address>?subject=…&body=…", both percent-encoded; nothing
  // without an address (the support address is a setting).
  static std::optional<std::string> url(std::string_view address, std::string_view name,
                                        std::string_view author, std::string_view id, MapReportReason reason);
  // Starts a program with these arguments (the program's name first), without
  // a shell; true when it started.
  using Launcher = std::function<bool(const std::vector<std::string>& arguments)>;
  // Hands a "mailto:" link to the desktop's mail program through
  // "xdg-email"; any other link is refused. False when nothing was opened,
  // so the caller can show the support address instead.
  static bool open(const std::string& link, const Launcher& launcher = {});
  // Every byte outside the unreserved set written as %XX.
  static std::string percentEncoded(std::string_view text);
};

}  // namespace tavik
