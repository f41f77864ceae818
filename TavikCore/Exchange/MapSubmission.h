#pragma once
// Sending a finished map to the public gallery's review queue: the limits,
// the reasons a map may not be sent, the note's cleaning, the request body
// and the reading of the endpoint's reply. The transport is the caller's.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TavikCore/Check/MapReport.h"
#include "TavikFoundation/Bytes/Bytes.h"

namespace tavik {

struct MapSubmission {
  static constexpr std::string_view helperPath = "/hs/serverless/tavik-gallery-submit";
  static constexpr std::int64_t maxBytes = 4'000'000;
  static constexpr std::size_t maxNote = 500;

  struct Receipt {
    std::string ticket;
    bool already = false;  // the queue already held this map
    friend bool operator==(const Receipt&, const Receipt&) = default;
  };

  struct Failure : std::runtime_error {
    Failure(std::string message, bool tryEmail) : std::runtime_error(message), tryEmail(tryEmail) {}
    std::string message() const { return what(); }
    bool tryEmail;
    friend bool operator==(const Failure& a, const Failure& b) {
      return a.message() == b.message() && a.tryEmail == b.tryEmail;
    }
  };

  using Outcome = std::variant<Receipt, Failure>;

  // The endpoint's address on a web host: "https://<host>" and the helper path.
  static std::string defaultHelper(std::string_view host);
  // A replacement address from the status file is used only when it is https with a host.
  static bool acceptableHelper(std::string_view address);

  static std::vector<std::string> problems(const MapReport& report, std::int64_t bytes);
  static std::string cleanNote(std::string_view note);
  static Bytes body(ByteView file, const std::string& id, const std::string& name, const std::string& author,
                    std::int64_t version, std::string_view note, const std::string& app);
  static Outcome read(long status, ByteView body);
};

}  // namespace tavik
