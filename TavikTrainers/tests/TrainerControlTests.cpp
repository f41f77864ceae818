#include <gtest/gtest.h>

#include "TavikTrainers/Codecs/FEC.h"
#include "TavikTrainers/Control/TrainerControl.h"
#include "TavikTrainers/Makers/BkoolTrainer.h"
#include "TavikTrainers/Makers/TacxFEC.h"
#include "TavikTrainers/Makers/WahooTrainer.h"
#include "TavikTrainers/Makers/WattbikeAtom.h"
#include "TavikTrainers/Vocabulary/StandardGATT.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

using testing::hex;
using Control = TrainerControl::Control;
}  // namespace

void PrintTo(const TrainerControl::Control& control, std::ostream* out) {
  static const char* const names[] = {"denied", "none", "requesting", "granted", "unsupported"};
  *out << names[static_cast<int>(control.kind)];
  if (!control.reason.empty()) *out << " (" << control.reason << ")";
}

namespace {
namespace GATT = StandardGATT;

class TrainerControlTest : public ::testing::Test {
 protected:
  TrainerControlTest() {
    control->onNote = [this](const std::string& text) { notes.push_back(text); };
    control->onBikeData = [this](const BikeData& sample) { samples.push_back(sample); };
    control->onBikeTargetChanged = [this](int watts) { trainerTargets.push_back(watts); };
    control->onChange = [this] { ++changes; };
  }

  // A fitness machine trainer with a control point; control is asked for
  // when the control point notifies.
  void connectFTMS(std::vector<BluetoothUUID> extraServices = {}, bool controlPoint = true) {
    std::vector<BluetoothUUID> services{GATT::ftms, GATT::cyclingPower};
    services.insert(services.end(), extraServices.begin(), extraServices.end());
    control->servicesFound(services);
    for (const auto& c : {GATT::indoorBikeData, GATT::machineStatus, GATT::powerRange}) control->found(c);
    if (controlPoint) control->found(GATT::controlPoint);
    control->serviceFound(GATT::ftms);
    for (const auto& service : extraServices) {
      if (service == WattbikeAtom::service) {
        control->found(WattbikeAtom::fromBike);
        control->found(WattbikeAtom::toBike);
      }
      control->serviceFound(service);
    }
    if (controlPoint) control->notifying(GATT::controlPoint);
  }
  void reply(const char* bytes) { control->received(hex(bytes), GATT::controlPoint); }
  void status(const char* bytes) { control->received(hex(bytes), GATT::machineStatus); }
  // Connected and granted, with the start command answered.
  void grant() {
    connectFTMS();
    reply("80 00 01");
    reply("80 07 01");
    link.writes.clear();
    notes.clear();
  }
  std::vector<Bytes> controlPointWrites() {
    std::vector<Bytes> result;
    for (const auto& w : link.writes) {
      EXPECT_EQ(w.characteristic, GATT::controlPoint);
      EXPECT_TRUE(w.withResponse);
      result.push_back(w.bytes);
    }
    link.writes.clear();
    return result;
  }

  testing::FakeLink link;
  std::unique_ptr<TrainerControl> control = std::make_unique<TrainerControl>(link);
  std::vector<std::string> notes;
  std::vector<BikeData> samples;
  std::vector<int> trainerTargets;
  int changes = 0;
};

TEST_F(TrainerControlTest, GrantStartsTheTrainerAndSendsTheWantedTarget) {
  control->setTargetPower(180);  // no control point yet: only remembered
  EXPECT_TRUE(link.writes.empty());
  connectFTMS();
  EXPECT_TRUE(control->hasFTMS());
  EXPECT_EQ(control->control(), Control::requesting());
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("00")});
  reply("80 00 01");
  EXPECT_TRUE(control->ergReady());
  EXPECT_EQ(notes, std::vector<std::string>{"ERG control granted"});
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("07")});
  reply("80 07 01");
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("05 B4 00")});
  EXPECT_EQ(control->lastSentTarget(), std::nullopt);
  reply("80 05 01");
  EXPECT_EQ(control->lastSentTarget(), 180);
}

TEST_F(TrainerControlTest, RefusalsGiveTheirReasons) {
  struct Case {
    const char* reply;
    const char* reason;
    const char* note;
  };
  const Case cases[] = {
      {"80 00 02", "not supported", "Bike refused control: not supported"},
      {"80 00 03", "invalid parameter", "Bike refused control: invalid parameter"},
      {"80 00 04", "failed", "Bike refused control: failed"},
      {"80 00 05", "control not permitted", "Bike refused control: control not permitted"},
      {"80 00 09", "refused", "Bike refused control: unknown"},
      {"80 00 00", "refused", "Bike refused control: unknown"},
  };
  for (const auto& c : cases) {
    control->reset(true);
    notes.clear();
    connectFTMS();
    reply(c.reply);
    EXPECT_EQ(control->control(), Control::denied(c.reason)) << c.reply;
    EXPECT_EQ(notes, std::vector<std::string>{c.note}) << c.reply;
  }
}

TEST_F(TrainerControlTest, SilentTrainerGetsFourRequestsThenIsGivenUp) {
  connectFTMS();
  for (int i = 0; i < 3; ++i) link.clock.advance(2.5);
  EXPECT_EQ(control->control(), Control::requesting());
  link.clock.advance(2.5);
  EXPECT_EQ(control->control(), Control::denied("No reply from the bike"));
  EXPECT_EQ(controlPointWrites(), (std::vector<Bytes>(4, hex("00"))));
  EXPECT_EQ(notes, (std::vector<std::string>(4, "No reply to command 0x00")));
  link.clock.advance(100);
  EXPECT_TRUE(link.writes.empty());

  // A target asks again only more than 15 s after the last request.
  control->reset(false);
  connectFTMS();
  link.clock.advance(10);  // four time-outs
  controlPointWrites();
  control->setTargetPower(200);
  EXPECT_TRUE(link.writes.empty());
  link.clock.advance(13);  // 15.5 s after the last request
  control->setTargetPower(200);
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("00")});
  EXPECT_EQ(control->control(), Control::requesting());
}

TEST_F(TrainerControlTest, AReplyToAnotherCommandIsOnlyNoted) {
  connectFTMS();
  reply("80 05 01");
  EXPECT_EQ(notes, std::vector<std::string>{"Unexpected reply for 0x05"});
  link.clock.advance(2.5);
  EXPECT_EQ(notes.back(), "No reply to command 0x00");
  EXPECT_EQ(controlPointWrites(), (std::vector<Bytes>{hex("00"), hex("00")}));
}

TEST_F(TrainerControlTest, OneCommandInFlightAndOnlyTheLatestTargetWaits) {
  grant();
  control->setTargetPower(100);
  control->setTargetPower(110);
  control->setTargetPower(120);
  control->setTargetPower(130);
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("05 64 00")});
  reply("80 05 01");
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("05 82 00")});
  // A grade drops queued targets and grades alike.
  control->setTargetPower(140);
  EXPECT_TRUE(control->setSimulation(1));
  EXPECT_TRUE(control->setSimulation(2));
  reply("80 05 01");
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{FTMS::setSimulation(2)});
  EXPECT_EQ(control->desiredTarget(), std::nullopt);
  EXPECT_EQ(control->desiredGrade(), 2.0);
}

TEST_F(TrainerControlTest, TargetsAreClampedIntoThePowerRange) {
  grant();
  control->received(hex("00 00 D0 07 01 00"), GATT::powerRange);
  EXPECT_EQ(control->powerRange(), (PowerRange{0, 2000}));
  EXPECT_EQ(notes, std::vector<std::string>{"Power range 0\u20132000 W"});
  control->setTargetPower(2500);
  EXPECT_EQ(control->desiredTarget(), 2000);
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("05 D0 07")});
  control->received(hex("00 00"), GATT::powerRange);
  EXPECT_EQ(control->powerRange(), std::nullopt);
}

TEST_F(TrainerControlTest, ControlLostIsAskedForAgain) {
  grant();
  control->setTargetPower(200);
  reply("80 05 05");
  EXPECT_EQ(notes, std::vector<std::string>{"Control lost, asking again"});
  EXPECT_EQ(control->control(), Control::requesting());
  EXPECT_EQ(controlPointWrites(), (std::vector<Bytes>{hex("05 C8 00"), hex("00")}));
  reply("80 00 01");
  reply("80 07 01");
  EXPECT_EQ(controlPointWrites(), (std::vector<Bytes>{hex("07"), hex("05 C8 00")}));

  notes.clear();
  reply("80 05 01");
  status("FF");
  EXPECT_EQ(notes, std::vector<std::string>{"Bike says another app took control"});
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("00")});
  reply("80 00 01");
  status("01");  // the trainer was reset
  EXPECT_EQ(control->control(), Control::requesting());
}

TEST_F(TrainerControlTest, StatusWithoutAWantedTargetOnlyDropsControl) {
  grant();
  status("FF");
  EXPECT_EQ(control->control(), Control::none());
  EXPECT_TRUE(link.writes.empty());
  status("02");
  status("04");
  status("08");
  EXPECT_EQ(control->control(), Control::none());
}

TEST_F(TrainerControlTest, RefusedTargetsAndSimulationsAreNoted) {
  grant();
  control->setTargetPower(200);
  reply("80 05 03");
  EXPECT_EQ(notes, std::vector<std::string>{"Target power: invalid parameter"});
  EXPECT_TRUE(control->setSimulation(1));
  reply("80 11 05");  // not permitted: ask again, no note
  EXPECT_EQ(control->control(), Control::requesting());
  reply("80 00 01");
  reply("80 07 01");
  controlPointWrites();
  reply("80 11 02");
  EXPECT_EQ(notes.back(), "Simulation mode: not supported");
  EXPECT_TRUE(control->simulationUnsupported());
  EXPECT_EQ(control->desiredGrade(), std::nullopt);
  EXPECT_FALSE(control->setSimulation(2));
  EXPECT_TRUE(link.writes.empty());
  control->reset(false);
  EXPECT_FALSE(control->simulationUnsupported());
}

TEST_F(TrainerControlTest, GradesNeedControl) {
  connectFTMS();
  controlPointWrites();
  EXPECT_FALSE(control->setSimulation(3));
  EXPECT_EQ(control->desiredGrade(), std::nullopt);
  EXPECT_TRUE(link.writes.empty());
  reply("80 00 01");
  reply("80 07 01");
  EXPECT_TRUE(control->setSimulation(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(control->desiredGrade(), 0.0);
  EXPECT_EQ(controlPointWrites(), (std::vector<Bytes>{hex("07"), hex("11 00 00 00 00 28 33")}));
}

TEST_F(TrainerControlTest, TrainerSideTargetChanges) {
  grant();
  status("08 C8 00");  // nothing sent yet: ignored
  EXPECT_TRUE(trainerTargets.empty());
  control->setTargetPower(200);
  reply("80 05 01");
  status("08 CC 00");  // 204 W within 4 s of our 200 W: an echo
  EXPECT_TRUE(trainerTargets.empty());
  status("08 DC 00");  // 220 W
  EXPECT_EQ(trainerTargets, std::vector<int>{220});
  EXPECT_EQ(control->lastSentTarget(), 220);
  EXPECT_EQ(control->desiredTarget(), 220);
  status("08 DF 00");  // within 5 W of what it adopted
  EXPECT_EQ(trainerTargets, std::vector<int>{220});
  link.clock.advance(5);
  status("08 C8 00");  // our 200 W is no longer recent
  EXPECT_EQ(trainerTargets, (std::vector<int>{220, 200}));
}

TEST_F(TrainerControlTest, CyclingPowerStandsInOnlyWhenBikeDataBringsNoPower) {
  grant();
  control->received(hex("40 00 64 00 96 00"), GATT::indoorBikeData);  // speed 1 km/h, 150 W
  control->received(hex("00 00 C8 00"), GATT::powerMeasurement);
  link.clock.advance(3);
  control->received(hex("00 00 C8 00"), GATT::powerMeasurement);
  link.clock.advance(0.1);
  control->received(hex("00 00 C8 00"), GATT::powerMeasurement);
  ASSERT_EQ(samples.size(), 2u);
  EXPECT_EQ(samples[0].power, 150);
  EXPECT_EQ(samples[1], (BikeData{200}));
}

TEST_F(TrainerControlTest, ReleaseWhileNotGrantedOnlyClearsTheWishes) {
  connectFTMS();
  control->setTargetPower(200);
  controlPointWrites();
  control->releaseControl();
  EXPECT_EQ(control->desiredTarget(), std::nullopt);
  EXPECT_EQ(control->control(), Control::requesting());
  EXPECT_TRUE(link.writes.empty());
}

TEST_F(TrainerControlTest, ReleaseResetsTheTrainer) {
  grant();
  control->setTargetPower(200);
  control->setTargetPower(210);
  control->releaseControl();
  EXPECT_EQ(control->control(), Control::none());
  reply("80 05 01");
  EXPECT_EQ(controlPointWrites(), (std::vector<Bytes>{hex("05 C8 00"), hex("01")}));
  reply("80 01 01");
  EXPECT_EQ(control->control(), Control::none());
  EXPECT_EQ(control->lastSentTarget(), 200);
}

TEST_F(TrainerControlTest, AReconnectionSendsTheTargetAgainButNotTheGrade) {
  grant();
  control->setTargetPower(200);
  control->reset(false);
  EXPECT_EQ(control->control(), Control::none());
  EXPECT_FALSE(control->hasFTMS());
  link.writes.clear();
  link.clock.advance(10);  // the old command's time-out is gone
  EXPECT_TRUE(notes.empty());
  connectFTMS();
  reply("80 00 01");
  reply("80 07 01");
  EXPECT_EQ(controlPointWrites(), (std::vector<Bytes>{hex("00"), hex("07"), hex("05 C8 00")}));

  control->setSimulation(4);
  control->reset(false);
  connectFTMS();
  reply("80 00 01");
  reply("80 07 01");
  EXPECT_EQ(control->desiredGrade(), std::nullopt);
  EXPECT_EQ(controlPointWrites().back(), hex("07"));
}

TEST_F(TrainerControlTest, WithoutAControlPointTheTrainerIsUnsupported) {
  connectFTMS({}, false);
  EXPECT_EQ(control->control(), Control::unsupported());
  control->setTargetPower(200);
  EXPECT_FALSE(control->setSimulation(1));
  link.clock.advance(30);
  EXPECT_TRUE(link.writes.empty());
}

TEST_F(TrainerControlTest, AFailedWriteDeniesARequest) {
  connectFTMS();
  control->controlPointWriteFailed("Not permitted");
  EXPECT_EQ(control->control(), Control::denied("Not permitted"));
  EXPECT_EQ(notes, std::vector<std::string>{"Write failed: Not permitted"});
  link.clock.advance(10);
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("00")});
}

TEST_F(TrainerControlTest, ObserversHearOnlyRealChanges) {
  control->setMass(83);
  EXPECT_EQ(changes, 0);
  control->setMass(90);
  EXPECT_EQ(changes, 1);
  control->reset(true);
  EXPECT_EQ(changes, 1);
  connectFTMS();
  EXPECT_EQ(changes, 3);  // hasFTMS, then requesting
}

TEST_F(TrainerControlTest, AGoneMachineIsNeverCalledBack) {
  connectFTMS();
  control.reset();
  link.clock.advance(10);
  EXPECT_EQ(link.clock.pendingCount(), 0u);
}

// A trainer without the fitness machine service, driven by a maker control.
TEST_F(TrainerControlTest, TacxTrainerIsControlledThroughFEC) {
  control->setMass(90);
  control->setTargetPower(220);
  control->servicesFound({GATT::cyclingPower, TacxFEC::service});
  EXPECT_TRUE(control->driverNotifies(TacxFEC::fromTrainer));
  EXPECT_FALSE(control->driverNotifies(GATT::indoorBikeData));
  control->found(TacxFEC::fromTrainer);
  EXPECT_EQ(control->makerName(), std::nullopt);
  control->found(TacxFEC::toTrainer);
  EXPECT_EQ(control->makerName(), "Tacx FE-C");
  EXPECT_EQ(notes, (std::vector<std::string>{"No FTMS: using the trainer's own control",
                                             "ERG control granted (the trainer's own control)"}));
  EXPECT_TRUE(control->ergReady());
  EXPECT_EQ(control->lastSentTarget(), 220);
  ASSERT_EQ(link.writes.size(), 3u);
  EXPECT_EQ(*TacxFEC::page(link.writes[0].bytes), FEC::userConfiguration(82, 8, 0.7));
  EXPECT_EQ(*TacxFEC::page(link.writes[2].bytes), FEC::targetPower(220, 0xFF));

  control->received(TacxFEC::message(hex("19 00 5A 00 00 2C 01 00")), TacxFEC::fromTrainer);
  control->received(hex("00 00 C8 00"), GATT::powerMeasurement);  // FE-C brings power
  EXPECT_EQ(samples, std::vector<BikeData>{(BikeData{300, 90})});

  control->releaseControl();
  EXPECT_EQ(control->lastSentTarget(), std::nullopt);
  EXPECT_TRUE(control->ergReady());
  control->reset(false);
  EXPECT_EQ(control->makerName(), std::nullopt);
}

TEST_F(TrainerControlTest, TheFirstTriggerFoundChoosesTheMakerControl) {
  control->servicesFound({BkoolTrainer::service, TacxFEC::service});
  control->found(TacxFEC::toTrainer);
  control->found(BkoolTrainer::control);
  EXPECT_EQ(control->makerName(), "Tacx FE-C");
}

TEST_F(TrainerControlTest, NoMakerControlBesideTheFitnessMachineService) {
  connectFTMS();
  control->found(WahooTrainer::command);
  EXPECT_EQ(control->makerName(), std::nullopt);
  EXPECT_FALSE(control->driverNotifies(WahooTrainer::command));
}

TEST_F(TrainerControlTest, WahooRefusalIsRetriedOnlyAfterAWhile) {
  control->servicesFound({});
  control->found(WahooTrainer::command);
  control->notifying(WahooTrainer::command);
  EXPECT_EQ(control->control(), Control::requesting());
  link.clock.advance(2);
  control->received(hex("02"), WahooTrainer::command);
  EXPECT_EQ(control->control(), Control::denied("The trainer refused"));
  EXPECT_EQ(notes.back(), "The trainer's own control: The trainer refused");
  link.takeWrites();
  link.clock.advance(1);
  control->setTargetPower(200);
  EXPECT_TRUE(link.writes.empty());
  link.clock.advance(15);
  control->setTargetPower(200);
  EXPECT_EQ(control->control(), Control::requesting());
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{WahooTrainer::unlockMessage()});
  control->received(hex("01"), WahooTrainer::command);
  EXPECT_TRUE(control->ergReady());
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{WahooTrainer::ergMessage(200)});
}

// The Wattbike Atom: fitness machine control plus its own gears.
class AtomControlTest : public TrainerControlTest {
 protected:
  void connectAtom() { connectFTMS({WattbikeAtom::service}); }
  std::vector<Bytes> gearWrites() {
    std::vector<Bytes> result;
    for (const auto& w : link.writes)
      if (w.characteristic == WattbikeAtom::toBike) result.push_back(w.bytes);
    return result;
  }
};

TEST_F(AtomControlTest, AsksForControlOnlyWhenATargetIsWanted) {
  connectAtom();
  EXPECT_TRUE(control->hasOwnGears());
  EXPECT_TRUE(control->driverNotifies(WattbikeAtom::fromBike));
  EXPECT_FALSE(control->driverNotifies(TacxFEC::fromTrainer));
  EXPECT_EQ(control->control(), Control::none());
  EXPECT_EQ(gearWrites().size(), 2u);  // the set-up messages
  link.writes.clear();
  control->setTargetPower(200);
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("00")});
}

TEST_F(AtomControlTest, RidingOwnGearsResetsTheTrainerAndSetsTheGear) {
  connectAtom();
  control->setTargetPower(200);
  reply("80 00 01");
  reply("80 07 01");
  link.writes.clear();
  control->rideOwnGears(5);
  EXPECT_EQ(control->control(), Control::none());
  EXPECT_EQ(control->desiredTarget(), std::nullopt);
  EXPECT_TRUE(link.writes.empty());  // the reset waits for the target in flight
  reply("80 05 01");
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("01")});
  link.clock.advance(0.7);
  EXPECT_EQ(gearWrites(), std::vector<Bytes>{hex("43 03 B5 05")});
  control->received(hex("00 03 B6 05 01"), WattbikeAtom::fromBike);
  EXPECT_EQ(link.reports, std::vector<TrainerEvent>{TrainerEvent::gear(5, false)});
  link.writes.clear();
  control->setOwnGear(6);
  EXPECT_EQ(gearWrites(), std::vector<Bytes>{hex("44 03 B5 06")});
}

TEST_F(AtomControlTest, AGrantThatArrivesWhileOnOwnGearsIsHandedBack) {
  connectAtom();
  control->setTargetPower(200);  // Request Control in flight
  control->rideOwnGears(3);
  EXPECT_EQ(control->control(), Control::requesting());
  link.writes.clear();
  link.clock.runDue();
  EXPECT_EQ(gearWrites(), std::vector<Bytes>{hex("43 03 B5 03")});
  link.writes.clear();
  reply("80 00 01");
  EXPECT_EQ(control->control(), Control::none());
  EXPECT_EQ(notes.back(), "Control granted after the switch to GEARS: handed back");
  EXPECT_EQ(controlPointWrites(), std::vector<Bytes>{hex("01")});
  link.clock.advance(0.7);
  EXPECT_EQ(gearWrites(), std::vector<Bytes>{hex("44 03 B5 03")});
}

TEST_F(AtomControlTest, OwnGearsSurviveADropAndTheDriverIsKept) {
  connectAtom();
  TrainerDriver* driver = control->driver();
  control->rideOwnGears(4);
  control->reset(false);
  EXPECT_TRUE(control->hasOwnGears());  // while away
  EXPECT_TRUE(control->ridingOwnGears());
  connectAtom();
  EXPECT_EQ(control->driver(), driver);
  EXPECT_EQ(control->control(), Control::none());  // riding own gears: no request
  control->reset(true);
  EXPECT_FALSE(control->hasOwnGears());
  EXPECT_FALSE(control->ridingOwnGears());
}

TEST_F(AtomControlTest, ATargetLeavesOwnGears) {
  connectAtom();
  control->rideOwnGears(4);
  control->setTargetPower(150);
  EXPECT_FALSE(control->ridingOwnGears());
  link.writes.clear();
  link.clock.advance(1);
  EXPECT_TRUE(gearWrites().empty());  // the pending gear was cancelled
}

}  // namespace
}  // namespace tavik
