#include "TavikCore/Race/SpecialsFeed.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>

#include "TavikCore/Race/EventCalendar.h"
#include "TavikCore/Race/Lenient.h"
#include "TavikFoundation/Files/UserFolders.h"
#include "TavikFoundation/JSON/JSONFields.h"
#include "TavikFoundation/Web/WebAddress.h"

namespace tavik {

namespace {

// Bytes of the file, at most one more than a status file may have.
struct FileRead {
  std::string bytes;
  std::optional<std::string> error;
};

FileRead readCapped(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {{}, std::string(std::strerror(errno ? errno : ENOENT))};
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return {{}, std::string(std::strerror(EISDIR))};
  std::string bytes(SpecialsFeed::maxBytes + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return {{}, std::string(std::strerror(EIO))};
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return {std::move(bytes), std::nullopt};
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path of a "file://" address: after the host, before any query, decoded.
std::filesystem::path filePath(std::string_view url) {
  std::string_view rest = url.substr(url.find("://") + 3);
  rest = rest.substr(std::min(rest.find('/'), rest.size()));
  rest = rest.substr(0, std::min(rest.find_first_of("?#"), rest.size()));
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hexDigit(rest[i + 1]) >= 0 && hexDigit(rest[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(rest[i + 1]) * 16 + hexDigit(rest[i + 2]));
      i += 2;
    } else {
      out += rest[i];
    }
  }
  return out;
}

std::string fileURL(const std::filesystem::path& path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : std::filesystem::absolute(path).lexically_normal().string()) {
    if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

double systemNow() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

FileRead fetch(const std::string& url, const SpecialsFeed::Options& options) {
  HttpRequest request;
  request.url = url;
  request.timeout = options.timeout;
  request.headers = {{"User-Agent", "Tavik"}, {"Cache-Control", "no-cache"}};
  std::string body;
  HttpClient::Stream stream;
  // The status code is not looked at: whatever body arrives is read, and only
  // one byte more than a status file may hold is kept.
  stream.onData = [&](std::string_view piece) {
    body.append(piece.substr(0, std::min(piece.size(), SpecialsFeed::maxBytes + 1 - body.size())));
    return body.size() <= SpecialsFeed::maxBytes;
  };
  try {
    HttpClient(options.reach).stream(request, stream);
  } catch (const HttpClient::Failure& failure) {
    return {{}, std::string(failure.what())};
  }
  return {std::move(body), std::nullopt};
}

std::string report(const SpecialEvent::Reading& reading) {
  const std::size_t n = reading.specials.size();
  std::string out = std::to_string(n) + " special" + (n == 1 ? "" : "s");
  for (const auto& problem : reading.problems) out += "; " + problem;
  return out;
}

}  // namespace

std::optional<std::string> SpecialsFeed::liveURL(std::string_view webHost) {
  if (webHost.empty()) return std::nullopt;
  return "https://" + std::string(webHost) + std::string(livePath);
}

std::optional<SpecialEvent::Reading> SpecialsFeed::read(ByteView bytes) {
  if (bytes.size() > maxBytes) return std::nullopt;
  try {
    const JSONValue json = JSONValue::parse(bytes);
    JSONFields fields(json, "");
    if (fields.string("format") != "tavik-status" || fields.integer("version") != 1) return std::nullopt;
    std::vector<std::optional<SpecialEvent::Raw>> entries;
    if (const JSONValue* list = fields.find("specials")) {
      for (const JSONValue& element : JSONValue::array(*list, "specials"))
        entries.push_back(Lenient<SpecialEvent::Raw>::read(element, SpecialEvent::Raw::read).value);
    }
    return SpecialEvent::read(entries);
  } catch (const JSONParseError&) {
  } catch (const MapDecodeError&) {
  }
  return std::nullopt;
}

std::string SpecialsFeed::refresh(const std::string& source, const Options& options) {
  std::string address;
  bool isFile = false;
  if (source == "live") {
    const auto live = liveURL(options.webHost);
    if (!live) return "can't read " + source;
    const double now = options.now ? options.now() : systemNow();
    address = *live + "?t=" + std::to_string(static_cast<long long>(std::floor(now / 900)));
  } else if (source.find("://") != std::string::npos) {
    const auto parsed = WebAddress::parse(source);
    if (!parsed) return "can't read " + source;
    address = source;
    isFile = parsed->scheme == "file";
  } else {
    std::string path = source;
    if (!path.empty() && path[0] == '~')
      path = (options.home ? *options.home : UserFolders::home()).string() + path.substr(1);
    address = fileURL(path);
    isFile = true;
  }
  const FileRead got = isFile ? readCapped(filePath(address)) : fetch(address, options);
  if (got.error) return "couldn't read " + address + ": " + *got.error;
  const auto reading = read(asBytes(got.bytes));
  if (!reading) return address + " isn't a status file";
  EventCalendar::setSpecials(reading->specials);
  return report(*reading);
}

}  // namespace tavik
