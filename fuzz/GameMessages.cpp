// fuzz-links: TavikCore
// Every reader of a game message from a peer over any bytes. The first byte
// picks the reader, the rest is the body. A reader never throws; a message
// that reads writes back to bytes that read to the same message.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Community/ModerationBook.h"
#include "TavikCore/Community/NetworkStart.h"
#include "TavikCore/Community/RatingBook.h"
#include "TavikCore/Community/RatingWitness.h"
#include "TavikCore/Community/RideProof.h"
#include "TavikWire/Messages/CrossingMsg.h"
#include "TavikWire/Messages/HideList.h"
#include "TavikWire/Messages/JSONWire.h"
#include "TavikWire/Messages/LapMsg.h"
#include "TavikWire/Messages/LedgerWire.h"
#include "TavikWire/Messages/PeerCard.h"
#include "TavikWire/Messages/ReportMsg.h"
#include "TavikWire/Messages/ResultMsg.h"
#include "TavikWire/Messages/RiderState.h"
#include "TavikWire/Messages/StartMsg.h"
#include "TavikWire/Messages/ThumbsMsg.h"

namespace {

template <class Message>
void roundTrip(tavik::ByteView bytes) {
  const auto message = tavik::JSONWire::decode<Message>(bytes);
  if (!message) return;
  if constexpr (requires { message->isPlausible(); }) message->isPlausible();
  const tavik::Bytes again = tavik::JSONWire::encode(*message);
  if (again.empty()) return;  // a value no writer can hold (a number past the double range)
  if (tavik::JSONWire::decode<Message>(again) != message) std::abort();
}

template <class Book>
void readLeniently(tavik::ByteView bytes) {
  try {
    Book::read(tavik::JSONValue::parse(bytes)).json();
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tavik;
  if (size == 0) return 0;
  const ByteView bytes(data + 1, size - 1);
  switch (data[0] % 14) {
    case 0:
      roundTrip<PeerCard>(bytes);
      break;
    case 1:
      roundTrip<CrossingMsg>(bytes);
      break;
    case 2:
      roundTrip<ThumbsMsg>(bytes);
      break;
    case 3:
      roundTrip<StartMsg>(bytes);
      break;
    case 4:
      roundTrip<ResultMsg>(bytes);
      break;
    case 5:
      roundTrip<LapMsg>(bytes);
      break;
    case 6:
      roundTrip<ReportMsg>(bytes);
      break;
    case 7: {
      roundTrip<HideList>(bytes);
      if (auto list = JSONWire::decode<HideList>(bytes)) list->hiddenZaza();
      break;
    }
    case 8:
      roundTrip<NetworkStart>(bytes);
      break;
    case 9:
      roundTrip<RatingMsg>(bytes);
      break;
    case 10: {
      if (auto state = RiderState::read(bytes); state && RiderState::read(state->encoded()) != state)
        std::abort();
      break;
    }
    case 11:
      LedgerWire::subject(data[0], bytes);
      break;
    case 12:
      readLeniently<ModerationBook>(bytes);
      break;
    case 13: {
      readLeniently<RatingWitness>(bytes);
      readLeniently<RatingBook>(bytes);
      break;
    }
  }
  return 0;
}
