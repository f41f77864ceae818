#include "Tavik_Zaza/Check/GalleryEmail.h"

#include <cmath>

#include "TavikCore/Check/IssueNumbers.h"
#include "TavikCore/Events/Url.h"
#include "TavikFoundation/Text/TextFold.h"

namespace tavik {

namespace {

bool isLineBreak(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Every line break (a CR LF pair counting once) becomes one space: a header
// line must stay one line.
std::string oneLine(std::string_view text) {
  std::u32string out;
  char32_t last = 0;
  for (char32_t c : TextFold::scalars(text)) {
    if (!(c == U'\n' && last == U'\r')) out.push_back(isLineBreak(c) ? U' ' : c);
    last = c;
  }
  return TextFold::utf8(out);
}

std::string routeLine(const MapRouteSummary& route) {
  double ascent = std::round(route.ascent) + 0.0;  // no "-0"
  return "Route: " + route.name + ", " + IssueNumbers::format("%.1f km", route.lapLength / 1000) +
         " a lap, " + IssueNumbers::format("%.0f", ascent) + " m climbed";
}

// Mail bodies break lines with CR LF: a lone CR or LF, or a CR LF pair,
// becomes one CR LF.
std::string crlf(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string GalleryEmail::subject(const std::string& name, std::int64_t version) {
  return oneLine("Map for the gallery: " + name + " (version " + std::to_string(version) + ")");
}

std::string GalleryEmail::body(const MapReport* report, const std::string& mapID) {
  const MapFile* file = report && report->file ? &*report->file : nullptr;
  std::string out = "Hello,\n\nHere's a map I'd like in Tavik's Map gallery. Its file is attached.\n\n";
  out += "Name: " + (file ? file->name : "?") + "\n";
  out += "Author: " + (file ? file->author.name : "?") + "\n";
  out += "Version: " + std::to_string(file ? file->version : 1) + "\n";
  out += "Map ID: " + mapID + "\n";
  if (report)
    for (const auto& route : report->routes) out += routeLine(route) + "\n";
  return out + "\nThank you!";
}

std::string GalleryEmail::url(const std::string& address, const std::string& subject,
                              const std::string& body) {
  auto at = address.rfind('@');
  std::string to = at == std::string::npos ? Url::percentEncode(address)
                                           : Url::percentEncode(address.substr(0, at)) + "@" +
                                                 Url::percentEncode(address.substr(at + 1));
  return "mailto:" + to + "?subject=" + Url::percentEncode(oneLine(subject)) +
         "&body=" + Url::percentEncode(crlf(body));
}

}  // namespace tavik
