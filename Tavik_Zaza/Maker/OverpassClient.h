#pragma once
// Queries to public Overpass API endpoints: tried in turn with growing waits,
// each raced against a time limit, replies that are errors dressed as data
// refused, good replies kept in a disk cache named by the query's SHA-256.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikFoundation/Web/HttpClient.h"
#include "Tavik_Zaza/Maker/OSMData.h"
#include "Tavik_Zaza/Maker/WebFetch.h"

namespace tavik {

struct OverpassClient {
  struct TookTooLong : std::runtime_error {
    TookTooLong() : std::runtime_error("it took too long") {}
  };
  // Every try failed; `reason` is the last try's.
  struct Failure : std::runtime_error {
    enum class Kind { gaveUp };
    Kind kind = Kind::gaveUp;
    std::string reason;
    explicit Failure(std::string reason)
        : std::runtime_error("OpenStreetMap's servers didn't answer (" + reason +
                             "). Check the computer is online and try again in a few minutes."),
          reason(std::move(reason)) {}
    std::string description() const { return what(); }
  };
  // A query the client will not send: bad endpoint settings or an unusable box.
  struct Refused : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
  };

  static constexpr std::int64_t replyCap = std::int64_t{512} * 1024 * 1024;
  static constexpr double tileDegrees = 0.06;
  static constexpr std::int64_t mostTiles = 2500;  // a box of about 3° by 3°

  std::optional<std::filesystem::path> cache;  // none turns the cache off
  std::vector<std::string> endpoints = {
      "https://overpass-api.de/api/interpreter",
      "https://overpass.kumi.systems/api/interpreter",
      "https://overpass.private.coffee/api/interpreter",
      "https://maps.mail.ru/osm/tools/overpass/api/interpreter",
  };
  int tries = 8;
  double firstWait = 5;      // seconds
  double longestWait = 60;   // seconds
  double replyWithin = 200;  // seconds for one whole request
  std::function<void(const std::string&)> onRetry;
  HttpClient session;
  RetryWait wait = waitOnClock;

  // The reply body. Throws Failure, Refused or TaskCancelled.
  Bytes query(const std::string& text, const std::optional<std::string>& mustHave = std::nullopt,
              const HttpCancel* cancel = nullptr) const;
  // The rideable road ways in the box, fetched in tiles of at most 0.06° a
  // side, each way once in order of first appearance.
  std::vector<OSMWay> highways(double south, double west, double north, double east,
                               const HttpCancel* cancel = nullptr) const;
  std::optional<std::filesystem::path> cacheFile(const std::string& text) const;

  // The reply within `within` seconds, or TookTooLong; HttpClient::Failure otherwise.
  HttpResponse fetch(const HttpRequest& request, double within, const HttpCancel* cancel) const;
  // Why a status-200 body is no usable answer, or nothing when it looks fine.
  static std::optional<std::string> problem(ByteView body);

  // "data=" and the query form-encoded.
  static std::string formBody(const std::string& text);
  static std::string highwaysQuery(double south, double west, double north, double east);

 private:
  // Why this reply can't be used, or nothing when it can.
  static std::optional<std::string> judge(const HttpResponse& response, const std::string& host,
                                          const std::optional<std::string>& mustHave);
};

}  // namespace tavik
