#pragma once
// The mail that sends a map to the gallery by hand, for maps too big for the
// in-app submission: its subject, its plain-text body and the mailto link
// that opens it in the author's mail program.
#include <cstdint>
#include <string>

#include "TavikCore/Check/MapReport.h"

namespace tavik {

struct GalleryEmail {
  // "Map for the gallery: <name> (version <n>)", on one line.
  static std::string subject(const std::string& name, std::int64_t version);
  // Lines joined by line feeds; without a report (or its map file) the name
  // and author read "?" and the version 1.
  static std::string body(const MapReport* report, const std::string& mapID);
  // A mailto link to `address` carrying the subject and body, every part
  // percent-encoded so that no text of the map can add fields or recipients.
  static std::string url(const std::string& address, const std::string& subject, const std::string& body);
};

}  // namespace tavik
