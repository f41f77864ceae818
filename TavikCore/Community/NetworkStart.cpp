#include "TavikCore/Community/NetworkStart.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "TavikFoundation/JSON/MapDecodeError.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/TavikNetwork.h"

namespace tavik {
namespace {

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? "," : "") + texts[i];
  return out;
}

bool hostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

}  // namespace

bool NetworkStart::isHostPort(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return false;
  const std::string_view host = text.substr(0, colon);
  std::string_view port = text.substr(colon + 1);
  if (!port.empty() && port.front() == '+') port.remove_prefix(1);
  std::uint16_t number = 0;
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
  if (port.empty() || error != std::errc() || end != port.data() + port.size() || number == 0) return false;
  return !host.empty() && host.size() <= 253 && host.front() != '-' && host.front() != '.' &&
         std::all_of(host.begin(), host.end(), hostCharacter);
}

Bytes NetworkStart::signedBytes() const {
  const std::int64_t seconds =
      std::isfinite(issued) && std::fabs(issued) < 9e18 ? static_cast<std::int64_t>(issued) : 0;
  const std::string text = std::string(label) + std::string(TavikNetwork::main) + "|" +
                           std::to_string(version) + "|" + std::to_string(seconds) + "|" + joined(routers) +
                           "|" + joined(nodes);
  return Bytes(text.begin(), text.end());
}

bool NetworkStart::isValid(const std::vector<std::string>& trusting) const {
  if (!(issued >= 0 && issued <= 1e11) || version < 1 || version > 1'000'000'000) return false;
  if (routers.size() > maxEntries || nodes.size() > maxEntries) return false;
  if (!std::all_of(routers.begin(), routers.end(), [](const std::string& r) { return isHostPort(r); }) ||
      !std::all_of(nodes.begin(), nodes.end(), [](const std::string& n) { return isHostPort(n); }))
    return false;
  if (std::find(trusting.begin(), trusting.end(), maintainer) == trusting.end()) return false;
  const auto key = bytesFromHex(maintainer);
  const auto sig = bytesFromHex(signature);
  return key && sig && Identity::verify(*sig, signedBytes(), *key);
}

NetworkStart NetworkStart::signedBy(std::int64_t version, std::vector<std::string> routers,
                                    std::vector<std::string> nodes, const Identity& by, double issued) {
  NetworkStart out{version, std::round(issued), std::move(routers), std::move(nodes),
                   "",      hex(by.publicKey())};
  out.signature = hex(by.sign(out.signedBytes()));
  return out;
}

JSONValue NetworkStart::json() const {
  JSONWire::Writer w;
  w.whole("version", version).real("issued", issued).texts("routers", routers).texts("nodes", nodes);
  return w.text("signature", signature).text("maintainer", maintainer).done();
}

NetworkStart NetworkStart::read(const JSONValue& json) {
  const JSONWire::Reader r(json);
  auto list = [&](const char* key) {
    auto texts = r.optionalTexts(key);
    if (!texts) throw MapDecodeError(key, "is missing");
    return *texts;
  };
  return {r.whole("version"), r.real("issued"),    list("routers"),
          list("nodes"),      r.text("signature"), r.text("maintainer")};
}

}  // namespace tavik
