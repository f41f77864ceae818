#pragma once
// One thing that happened on the game network, as a peer node tells its host:
// a checked message from a peer, a peer linked or gone, or a record the
// archive stored or an archive peer confirmed. Keys are 32-byte Ed25519
// public keys; "raw" is a whole signed item frame as it was received.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "TavikCore/Community/RideProof.h"
#include "TavikFoundation/Bytes/Bytes.h"
#include "TavikNet/Wire/GossipItem.h"
#include "TavikWire/Messages/CrossingMsg.h"
#include "TavikWire/Messages/HideList.h"
#include "TavikWire/Messages/LapMsg.h"
#include "TavikWire/Messages/ReportMsg.h"
#include "TavikWire/Messages/ResultMsg.h"
#include "TavikWire/Messages/StartMsg.h"
#include "TavikWire/Messages/ThumbsMsg.h"

namespace tavik {

struct NetEvent {
  enum class Kind {
    thumbs,
    crossing,
    result,
    lap,
    report,
    start,
    hideList,
    rating,
    joined,
    left,
    archived,
    delivered
  };

  struct Thumbs {
    Bytes from;
    ThumbsMsg msg;
    friend bool operator==(const Thumbs&, const Thumbs&) = default;
  };
  struct Crossing {
    Bytes from;
    CrossingMsg msg;
    friend bool operator==(const Crossing&, const Crossing&) = default;
  };
  struct Result {
    Bytes from;
    ResultMsg msg;
    friend bool operator==(const Result&, const Result&) = default;
  };
  // A lap record, with its frame so that it can be kept and shared again.
  struct Lap {
    Bytes from;
    LapMsg msg;
    Bytes raw;
    friend bool operator==(const Lap&, const Lap&) = default;
  };
  struct Report {
    Bytes from;
    ReportMsg msg;
    friend bool operator==(const Report&, const Report&) = default;
  };
  struct Start {
    Bytes from;
    StartMsg msg;
    friend bool operator==(const Start&, const Start&) = default;
  };
  // A maintainers' hide list; its own signature is the host's to check, and
  // whoever passed it on is not told.
  struct HideList {
    tavik::HideList list;
    friend bool operator==(const HideList&, const HideList&) = default;
  };
  struct Rating {
    Bytes from;
    RatingMsg msg;
    Bytes raw;
    double time = 0;  // signing time, seconds since 1970
    friend bool operator==(const Rating&, const Rating&) = default;
  };
  struct Joined {
    Bytes key;
    friend bool operator==(const Joined&, const Joined&) = default;
  };
  struct Left {
    Bytes key;
    friend bool operator==(const Left&, const Left&) = default;
  };
  struct Archived {
    Bytes writer;
    GossipItem item;
    Bytes raw;
    double time = 0;  // seconds since 1970
    friend bool operator==(const Archived&, const Archived&) = default;
  };
  struct Delivered {
    std::vector<Bytes> ids;
    Bytes by;
    friend bool operator==(const Delivered&, const Delivered&) = default;
  };

  // The alternatives in the order of Kind.
  using Value = std::variant<Thumbs, Crossing, Result, Lap, Report, Start, HideList, Rating, Joined, Left,
                             Archived, Delivered>;
  Value value;

  Kind kind() const { return static_cast<Kind>(value.index()); }
  template <class Case>
  const Case* as() const {
    return std::get_if<Case>(&value);
  }
  // The sender of a peer's message; none for the hide list and the link and
  // archive events.
  std::optional<Bytes> sender() const;
  // The race a start, crossing or result is about; none for other events.
  std::optional<std::uint64_t> race() const;

  friend bool operator==(const NetEvent&, const NetEvent&) = default;
};

}  // namespace tavik
