// fuzz-links: TavikCore
// The ledger's readers of peers' bytes: a signed record opened for counting
// and surveyed, a tally body, a ridden body and a day name. None throws; a
// tally that reads writes back to bytes that read to the same tally.
#include <cstdint>
#include <cstdlib>

#include "TavikCore/Ledger/LedgerDay.h"
#include "TavikCore/Ledger/LedgerRecord.h"
#include "TavikCore/Ledger/LedgerSurvey.h"
#include "TavikCore/Ledger/RiddenMsg.h"
#include "TavikCore/Ledger/TallyMsg.h"
#include "TavikWire/Messages/JSONWire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  const ByteView bytes(data, size);
  if (auto record = LedgerRecord::open(bytes, false, 0)) (void)record->entry();
  LedgerSurvey survey({Bytes(bytes.begin(), bytes.end())}, TallyTrust(), false);
  (void)survey.chains();
  if (auto tally = TallyMsg::from(bytes)) {
    const Bytes again = JSONWire::encode(*tally);
    if (again.empty() || TallyMsg::from(again) != tally) std::abort();
    (void)tally->subject().description();
  }
  if (auto ridden = JSONWire::decode<RiddenMsg>(bytes)) (void)ridden->isPlausible();
  (void)LedgerDay::parse(asText(bytes));
  return 0;
}
