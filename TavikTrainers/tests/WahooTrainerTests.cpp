#include <gtest/gtest.h>

#include "TavikTrainers/Makers/WahooTrainer.h"
#include "TavikTrainers/tests/Support/FakeLink.h"

namespace tavik {
namespace {

using testing::hex;

TEST(WahooTrainer, Messages) {
  EXPECT_EQ(WahooTrainer::unlockMessage(), hex("20 EE FC"));
  EXPECT_EQ(WahooTrainer::ergMessage(200), hex("42 C8 00"));
  EXPECT_EQ(WahooTrainer::ergMessage(-40000), hex("42 00 80"));
  EXPECT_EQ(WahooTrainer::simulationMessage(83), hex("43 6C 20 28 00 FE 01"));
  EXPECT_EQ(WahooTrainer::simulationMessage(1e9), hex("43 FF 7F 28 00 FE 01"));
  EXPECT_EQ(WahooTrainer::gradeMessage(0), hex("46 00 80"));
  EXPECT_EQ(WahooTrainer::gradeMessage(-100), hex("46 00 00"));
  EXPECT_EQ(WahooTrainer::gradeMessage(-150), hex("46 00 00"));
  EXPECT_EQ(WahooTrainer::gradeMessage(100), hex("46 FF FF"));
  EXPECT_EQ(WahooTrainer::gradeMessage(250), hex("46 FF FF"));
  EXPECT_EQ(WahooTrainer::gradeMessage(std::numeric_limits<double>::quiet_NaN()), hex("46 00 80"));
  EXPECT_EQ(WahooTrainer::gradeMessage(std::numeric_limits<double>::infinity()), hex("46 FF FF"));
  EXPECT_EQ(WahooTrainer::gradeMessage(-std::numeric_limits<double>::infinity()), hex("46 00 00"));
}

class WahooControl : public ::testing::Test {
 protected:
  WahooControl() {
    MakerControlEvents events;
    events.ready = [this] { log.push_back("ready"); };
    events.refused = [this](const std::string& why) { log.push_back("refused: " + why); };
    events.note = [this](const std::string& text) { log.push_back("note: " + text); };
    events.sentTarget = [this](int watts) { targets.push_back(watts); };
    control->setEvents(events);
  }
  void answer(const char* bytes) { control->received(hex(bytes), WahooTrainer::command); }
  // Starts and unlocks the trainer.
  void unlock() {
    control->start();
    control->notifying(WahooTrainer::command);
    answer("01 20");
    link.writes.clear();
    log.clear();
  }

  testing::FakeLink link;
  std::unique_ptr<WahooTrainer> control = std::make_unique<WahooTrainer>(link);
  std::vector<std::string> log;
  std::vector<int> targets;
};

TEST_F(WahooControl, UnlocksOnceWhenNotificationsComeOn) {
  control->start();
  EXPECT_TRUE(link.writes.empty());
  control->notifying(WahooTrainer::command);
  control->notifying(WahooTrainer::command);
  ASSERT_EQ(link.writes.size(), 1u);
  EXPECT_EQ(link.writes[0], (testing::Written{hex("20 EE FC"), WahooTrainer::command, true}));
  answer("01 20");
  EXPECT_EQ(log, (std::vector<std::string>{"note: Unlocked", "ready"}));
  link.clock.advance(2);
  EXPECT_EQ(link.writes.size(), 1u);
}

TEST_F(WahooControl, UnlocksAfterAMomentWithoutNotifications) {
  control->start();
  link.clock.advance(1.4);
  EXPECT_TRUE(link.writes.empty());
  link.clock.advance(0.1);
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("20 EE FC")});
}

TEST_F(WahooControl, RefusedUnlockIsSentAgainAtTheDelayedMoment) {
  control->start();
  control->notifying(WahooTrainer::command);
  answer("02");
  EXPECT_EQ(log, std::vector<std::string>{"refused: The trainer refused"});
  link.takeWrites();
  link.clock.advance(1.5);
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("20 EE FC")});
}

TEST_F(WahooControl, UnansweredUnlockTimesOutAndRetries) {
  control->start();
  control->notifying(WahooTrainer::command);
  link.takeWrites();
  link.clock.advance(9.9);
  EXPECT_TRUE(log.empty());
  link.clock.advance(0.1);
  EXPECT_EQ(log, std::vector<std::string>{"refused: No reply from the trainer"});
  control->retry();
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("20 EE FC")});
}

TEST_F(WahooControl, TakesNothingBeforeItIsUnlocked) {
  control->start();
  control->setTargetPower(200);
  EXPECT_FALSE(control->setSimulation(2));
  control->release();
  EXPECT_TRUE(link.writes.empty());
  EXPECT_TRUE(targets.empty());
}

TEST_F(WahooControl, CommandsGoOneAtATime) {
  unlock();
  control->setTargetPower(200);
  EXPECT_EQ(targets, std::vector<int>{200});
  EXPECT_TRUE(control->setSimulation(1));
  // The ERG message is in flight; the simulation and grade wait.
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("42 C8 00")});
  answer("01 42");
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("43 6C 20 28 00 FE 01")});
  link.clock.advance(0.8);  // no answer to the simulation message
  EXPECT_EQ(log, std::vector<std::string>{"note: No reply to 0x43"});
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{WahooTrainer::gradeMessage(1)});
}

TEST_F(WahooControl, ErgTargetsAreSpacedAndTheNewestWins) {
  unlock();
  control->setTargetPower(140);
  answer("01");
  link.takeWrites();
  link.clock.advance(0.5);
  control->setTargetPower(150);
  control->setTargetPower(160);
  control->setTargetPower(170);
  EXPECT_TRUE(link.writes.empty());
  link.clock.advance(1.4);
  EXPECT_TRUE(link.writes.empty());
  link.clock.advance(0.1);
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("42 AA 00")});
  EXPECT_EQ(targets, (std::vector<int>{140, 170}));
}

TEST_F(WahooControl, AGradeDropsWaitingTargetsAndEntersSimulationOnce) {
  unlock();
  control->setTargetPower(200);  // in flight
  control->setTargetPower(210);  // held for the spacing
  control->setSimulation(2);
  control->setSimulation(3);
  answer("01");
  answer("01");
  answer("01");
  link.clock.advance(5);
  EXPECT_EQ(link.takeWrites(), (std::vector<Bytes>{hex("42 C8 00"), hex("43 6C 20 28 00 FE 01"),
                                                   WahooTrainer::gradeMessage(3)}));
  EXPECT_EQ(targets, std::vector<int>{200});
}

TEST_F(WahooControl, SimulationIsEnteredAgainAfterAMassChangeOrAFailure) {
  unlock();
  control->setSimulation(1);
  answer("01");
  answer("01");
  control->setMass(90);
  control->setSimulation(2);
  answer("05");  // the simulation message fails
  answer("01");
  control->setSimulation(3);
  EXPECT_EQ(link.takeWrites(), (std::vector<Bytes>{hex("43 6C 20 28 00 FE 01"), WahooTrainer::gradeMessage(1),
                                                   hex("43 28 23 28 00 FE 01"), WahooTrainer::gradeMessage(2),
                                                   hex("43 28 23 28 00 FE 01")}));
  EXPECT_TRUE(log.empty());  // failures other than time-outs are not noted
}

TEST_F(WahooControl, ReleaseIsAFlatRoad) {
  unlock();
  control->release();
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("43 6C 20 28 00 FE 01")});
  answer("01");
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("46 00 80")});
}

TEST_F(WahooControl, DisconnectionForgetsEverythingAndLateEventsChangeNothing) {
  unlock();
  control->setTargetPower(200);
  control->setTargetPower(220);
  link.takeWrites();
  control->disconnected();
  answer("01");
  link.clock.advance(20);
  EXPECT_TRUE(link.writes.empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(targets, std::vector<int>{200});
  EXPECT_FALSE(control->setSimulation(1));
  control->start();
  control->notifying(WahooTrainer::command);
  EXPECT_EQ(link.takeWrites(), std::vector<Bytes>{hex("20 EE FC")});
}

TEST_F(WahooControl, AGoneControlIsNeverCalledBack) {
  unlock();
  control->setTargetPower(200);
  control->setTargetPower(210);
  control.reset();
  link.clock.advance(20);
  EXPECT_EQ(link.clock.pendingCount(), 0u);
}

}  // namespace
}  // namespace tavik
