#include <gtest/gtest.h>

#include "TavikTrainers/Hub/PairingHint.h"

namespace tavik {
namespace {

using Kind = PairingHint::Kind;
using Control = TrainerControl::Control;
using Situation = PairingHint::Situation;

std::vector<PairingHint> hints(Situation situation) {
  return PairingHint::hints(situation);
}

TEST(PairingHint, TheRadioAndTheDemo) {
  Situation s;
  s.bluetooth = BleCentralState::unsupported;
  s.demo = true;
  EXPECT_TRUE(hints(s).empty());
  s.demo = false;
  EXPECT_EQ(hints(s), std::vector<PairingHint>{{Kind::noBluetooth}});
  s.bluetooth = BleCentralState::poweredOff;
  s.demo = true;
  s.silentShifters = {"Clicker"};
  EXPECT_EQ(hints(s), std::vector<PairingHint>{{Kind::bluetoothOff}});
  s.demo = false;
  s.silentShifters.clear();
  s.localNetworkDenied = true;
  EXPECT_EQ(hints(s), (std::vector<PairingHint>{{Kind::bluetoothOff}, {Kind::localNetworkDenied}}));
  s.bluetooth = BleCentralState::unauthorized;
  s.localNetworkDenied = false;
  EXPECT_EQ(hints(s), std::vector<PairingHint>{{Kind::bluetoothDenied}});
}

TEST(PairingHint, TheTrainerInUse) {
  Situation s;
  s.bluetooth = BleCentralState::poweredOn;
  s.trainerConnected = true;
  s.control = Control::denied("control not permitted");
  s.quietFor = 25.9;
  EXPECT_EQ(hints(s), (std::vector<PairingHint>{{Kind::controlElsewhere}, PairingHint::quietFor(25)}));
  s.quietFor.reset();
  s.control = Control::unsupported();
  EXPECT_EQ(hints(s), std::vector<PairingHint>{{Kind::powerOnly}});
  for (auto control : {Control::requesting(), Control::granted(), Control::none()}) {
    s.control = control;
    EXPECT_TRUE(hints(s).empty());
  }
  s.trainerConnected = false;
  s.quietFor = 30;
  EXPECT_TRUE(hints(s).empty());
}

TEST(PairingHint, NothingFoundNeedsARadioThatLookedAWhile) {
  Situation s;
  s.lookedAWhile = true;
  s.bluetooth = BleCentralState::poweredOn;
  EXPECT_EQ(hints(s), std::vector<PairingHint>{{Kind::nothingFound}});
  s.trainersFound = 1;
  EXPECT_TRUE(hints(s).empty());
  s.trainersFound = 0;
  for (auto state : {BleCentralState::unknown, BleCentralState::resetting}) {
    s.bluetooth = state;
    EXPECT_TRUE(hints(s).empty());
  }
}

TEST(PairingHint, SilentShiftersInTheOrderGiven) {
  Situation s;
  s.silentShifters = {"a", "b", ""};
  EXPECT_EQ(hints(s),
            (std::vector<PairingHint>{PairingHint::shifterSilent("a"), PairingHint::shifterSilent("b"),
                                      PairingHint::shifterSilent("")}));
}

TEST(PairingHint, Texts) {
  EXPECT_EQ(PairingHint::quietFor(25).text(),
            "Nothing from the trainer for 25 s. Check it's on and pedal: in a ride, Tavik reconnects it "
            "after a minute.");
  EXPECT_EQ(PairingHint::shifterSilent("Click").text().substr(0, 31), "Click is connected but sends no");
}

}  // namespace
}  // namespace tavik
