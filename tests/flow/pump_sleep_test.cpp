// The pump timer that sleeps at an idle table, on virtual time: every scenario runs on two tables side
// by side, one whose pump timer goes off every 50 ms and one whose timer the pump clock sets and
// stops as the front end does, and after every millisecond the two must look the same: every task's
// switch and counter, the stall count, everything sent, posted, shown and played, the clock, the
// buttons. The sleeping one must also really sleep while nothing is due.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "automation/automation.h"
#include "flow/chat.h"
#include "flow/round_fixture.h"

namespace zandorel::testing {
namespace {

// What a person, the server or the lobby could tell apart, read after every millisecond.
std::string Look(FakeTable& t) {
  const TableState& st = t.c.st;
  const MainForm& m = t.c.forms.main;
  std::ostringstream o;
  for (int k = 0; k < kPumpSlots; ++k) o << st.link.TaskArmed[std::size_t(k)] << st.link.TaskTicks[std::size_t(k)] << ',';
  o << " stall " << st.link.StallTicks << " sent " << t.socket.sent.size() << " socket " << t.socket.events.size()
    << " lobby " << t.windows.log.size() << " dialogs " << t.dialogs.shown.size() << " sounds " << t.sound.plays.size()
    << " seconds " << t.c.rules.CountdownSeconds << " minimized " << m.minimized << " logged in " << st.link.LoggedIn
    << " round " << st.round.RoundInProgress << " pump " << m.TimerBong.enabled << " clock " << m.Time_Img.visible
    << " bubbles " << m.Speak[1].visible << m.Speak[2].visible << " chat "
    << m.AnNiu[kButtonChat].picture.value_or(-1) << " reconnect " << t.c.forms.frmReconnect.loaded;
  return o.str();
}

struct Scenario {
  std::string name;
  int ms;
  // Whether the table spends most of the scenario waiting between rounds (in a round the stall watch
  // keeps the pump awake).
  bool waits;
  // Schedules the scenario's events on a started table (the same on both).
  std::function<void(FakeTable&)> events;
};

Packet Enter() { return MakeEnterResult(1, 20); }
template <class M>
std::function<void()> Deliver(FakeTable& t, const M& m) {
  return [&t, p = wire::from_server::Encode(m)] { t.Deliver(p); };
}
void SeatAt(FakeTable& t, int at) {
  t.At(at, Deliver(t, Seat(2, 2, "alice", "w3", 25000)));
  t.At(at + 150, Deliver(t, Seat(2, 4, "bob", "m10", 19999)));
  t.At(at + 300, Deliver(t, Seat(2, 1, "carol", "m11", 60000)));
}
void DealAt(FakeTable& t, int at) {
  SeatAt(t, at);
  t.At(at + 450, Deliver(t, DealOf(true)));
}

std::vector<Scenario> Scenarios() {
  using wire::from_server::BidEvent;
  using wire::from_server::BidUpdate;
  using wire::from_server::ChatLine;
  return {
      {"idle between rounds: the keep-alive, a notice and a packet cut in two arrive in the sleep", 40000, true,
       [](FakeTable& t) {
         t.At(250, [&t] { t.Deliver(Enter()); });
         t.At(17333, Deliver(t, ChatLine{0, "公告"}));
         const Packet p = wire::from_server::Encode(ChatLine{0, "两半"});
         t.At(23111, [&t, p] { t.Deliver(std::vector<std::uint8_t>(p.bytes.begin(), p.bytes.begin() + 100)); });
         t.At(23177, [&t, p] { t.Deliver(std::vector<std::uint8_t>(p.bytes.begin() + 100, p.bytes.end())); });
       }},
      {"a chat line from a side seat blinks the chat button, then the table sleeps", 20000, true,
       [](FakeTable& t) {
         t.At(250, [&t] { t.Deliver(Enter()); });
         SeatAt(t, 1000);
         t.At(5003, Deliver(t, ChatLine{4, "你好"}));
       }},
      {"the own bid clock runs out and bids nothing", 30000, false,
       [](FakeTable& t) {
         t.At(250, [&t] { t.Deliver(Enter()); });
         DealAt(t, 1000);
         t.At(2001, Deliver(t, BidUpdate{kOwnMask, 0, BidEvent::AuctionOpen, {}}));
       }},
      {"another seat's clock, its bid bubble, and the bubble task left armed", 30000, false,
       [](FakeTable& t) {
         t.At(250, [&t] { t.Deliver(Enter()); });
         DealAt(t, 1000);
         t.At(2001, Deliver(t, BidUpdate{kLeftMask, 0, BidEvent::AuctionOpen, {}}));
         t.At(4567, Deliver(t, BidUpdate{kLeftMask, 10, BidEvent::SeatBid, {}}));
       }},
      {"the stall watch gives the table up after 5000 silent runs in a round", 505000, false,
       [](FakeTable& t) {
         t.At(250, [&t] { t.Deliver(Enter()); });
         DealAt(t, 1000);
       }},
      {"the link drops between rounds while the pump sleeps", 15000, true,
       [](FakeTable& t) {
         t.At(250, [&t] { t.Deliver(Enter()); });
         t.At(9876, [&t] { t.socket.state = sock::Closed; });
       }},
      {"the link drops in a round: the reconnect attempts", 20000, false,
       [](FakeTable& t) {
         t.At(250, [&t] { t.Deliver(Enter()); });
         DealAt(t, 1000);
         t.At(3333, [&t] {
           t.socket.connectSucceeds = false;
           t.socket.state = sock::Closed;
         });
       }},
      {"a slow connect and a packet queued before it", 5000, true,
       [](FakeTable& t) {
         t.connectDelayMs = 1234;
         t.At(10, [&t] { QueuePacket(t.c, Packet::OfType(msg::KeepAlive)); });
         t.At(2000, [&t] { t.Deliver(Enter()); });
       }},
  };
}

// Steps both tables to the end of the scenario, failing at the first millisecond they differ.
void RunSideBySide(const Scenario& s, FakeTable& plain, FakeTable& sleeping) {
  plain.pumpMode = PumpMode::EveryTick;
  sleeping.pumpMode = PumpMode::Sleeps;
  for (FakeTable* t : {&plain, &sleeping}) {
    ASSERT_TRUE(t->Start()) << s.name;
    s.events(*t);
  }
  bool plainEnded = false, sleepingEnded = false;
  for (int ms = 0; ms < s.ms && !plainEnded; ++ms) {
    try {
      plain.Step();
    } catch (const ProgramEnded&) {
      plainEnded = true;
    }
    try {
      sleeping.Step();
    } catch (const ProgramEnded&) {
      sleepingEnded = true;
    }
    ASSERT_EQ(plainEnded, sleepingEnded) << s.name << " at " << plain.now;
    ASSERT_EQ(Look(plain), Look(sleeping)) << s.name << " at " << plain.now;
    if (ms % 1000 == 0) ASSERT_EQ(StateJson(plain.c), StateJson(sleeping.c)) << s.name << " at " << plain.now;
  }
  EXPECT_EQ(StateJson(plain.c), StateJson(sleeping.c)) << s.name;
  EXPECT_EQ(plain.socket.sent, sleeping.socket.sent) << s.name;
  EXPECT_EQ(plain.socket.events, sleeping.socket.events) << s.name;
  EXPECT_EQ(plain.windows.Posts(), sleeping.windows.Posts()) << s.name;
  EXPECT_EQ(plain.dialogs.shown, sleeping.dialogs.shown) << s.name;
  EXPECT_EQ(plain.sound.Files(), sleeping.sound.Files()) << s.name;
}

TEST(PumpSleep, EveryScenarioLooksTheSameWithAndWithoutSleeping) {
  for (const Scenario& s : Scenarios()) {
    FakeTable plain, sleeping;
    RunSideBySide(s, plain, sleeping);
    if (::testing::Test::HasFatalFailure()) return;
    // Sleeping must have saved most of the wake-ups wherever the table waited.
    if (s.waits) EXPECT_LT(sleeping.pumpWakeups * 4, plain.pumpWakeups) << s.name;
    std::printf("%s: %lld wake-ups instead of %lld\n", s.name.c_str(), static_cast<long long>(sleeping.pumpWakeups),
                static_cast<long long>(plain.pumpWakeups));
  }
}

// A logged-in table between rounds: after the login nothing is due but the keep-alive.
TEST(PumpSleep, AnIdleTableWakesOnlyForTheKeepAlive) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.Advance(250);
  t.Deliver(Enter());
  t.Advance(1000);
  ASSERT_TRUE(t.c.st.link.LoggedIn);
  ASSERT_TRUE(t.c.st.link.TaskArmed[ReceiveTask]);
  ASSERT_TRUE(t.c.st.link.TaskArmed[LinkWatchTask]);
  EXPECT_TRUE(t.c.forms.main.TimerBong.enabled) << "the model's pump timer stays on";
  EXPECT_FALSE(t.pumpWake) << "the front end's timer is stopped";

  const std::int64_t before = t.pumpWakeups;
  const std::size_t sent = t.socket.sent.size();
  t.Advance(20000);
  // Four keep-alives, each waking the pump once to send it: the tick after, which finds the ring
  // empty and only switches the send task off, is counted as it falls, not woken for.
  EXPECT_EQ(t.socket.sent.size() - sent, 4u);
  EXPECT_EQ(t.pumpWakeups - before, 4);
  EXPECT_FALSE(t.c.st.link.TaskArmed[SendTask]);
  EXPECT_FALSE(t.pumpWake);

  // A packet wakes it: dispatched two ticks later, as on a timer that never slept.
  t.Advance(1234);
  ASSERT_TRUE(t.pumpWake == std::nullopt);
  std::vector<std::int64_t> lines;
  t.c.messages.chatLine = [&](const wire::from_server::ChatLine&) { lines.push_back(t.now); };
  t.Deliver(wire::from_server::Encode(wire::from_server::ChatLine{0, "x"}));
  ASSERT_TRUE(t.pumpWake);
  const std::int64_t due = *t.pumpWake;
  EXPECT_GT(due, t.now);
  EXPECT_LE(due, t.now + 100);
  t.Advance(200);
  EXPECT_EQ(lines, std::vector<std::int64_t>{due});
  EXPECT_FALSE(t.pumpWake);
}

// The quiet ticks a sleep skips are counted as they would have been run, from any counters.
TEST(PumpSleep, CountingQuietTicksMatchesRunningThem) {
  for (std::int64_t n : {0, 1, 2, 7, 39, 40, 41, 79, 80, 1001, 123457}) {
    FakeTable run, counted;
    for (FakeTable* t : {&run, &counted}) {
      t->c.st.link.TaskTicks = {0, 1, 3, 7, 0, 0, 19, 5, 0, 39};
      t->c.st.link.TaskTicks[2] = 9;  // past its period: starts again on the first tick
      t->c.st.link.TaskArmed[SendTask] = true;  // with nothing to send: its run switches it off
    }
    for (std::int64_t i = 0; i < n; ++i) PumpTick(run.c);
    CountQuietTicks(counted.c.st, n);
    EXPECT_EQ(run.c.st.link.TaskTicks, counted.c.st.link.TaskTicks) << n;
    EXPECT_EQ(run.c.st.link.TaskArmed, counted.c.st.link.TaskArmed) << n;
  }
}

// What counts as work: a task armed and due that would change something.
TEST(PumpSleep, TicksToWorkNameTheFirstTickThatActs) {
  FakeTable t;
  t.socket.state = sock::Connected;
  TableState& st = t.c.st;
  EXPECT_EQ(TicksToPumpWork(t.c), 0) << "nothing armed";
  ArmTask(st, LinkWatchTask, true);
  ArmTask(st, ReceiveTask, true);
  EXPECT_EQ(TicksToPumpWork(t.c), 0) << "a watch over a good link and nothing to read";
  ArmTask(st, TurnCountdownTask, true);
  EXPECT_EQ(TicksToPumpWork(t.c), 0) << "a countdown waits for the login";
  st.link.LoggedIn = true;
  EXPECT_EQ(TicksToPumpWork(t.c), 20);
  st.link.TaskTicks[TurnCountdownTask] = 15;
  EXPECT_EQ(TicksToPumpWork(t.c), 5);
  st.round.RoundInProgress = true;
  EXPECT_EQ(TicksToPumpWork(t.c), 2) << "the stall watch counts in a round";
  st.round.RoundInProgress = false;
  t.socket.state = sock::Closed;
  EXPECT_EQ(TicksToPumpWork(t.c), 1) << "the link watch acts on a lost link";
  t.socket.state = sock::Connected;
  QueuePacket(t.c, Packet::OfType(msg::KeepAlive));
  EXPECT_EQ(TicksToPumpWork(t.c), 1);
  ArmTask(st, TurnCountdownTask, false);
  st.link.LinkReady = false;
  PumpTick(t.c);
  EXPECT_EQ(TicksToPumpWork(t.c), 1) << "a packet waits for the route, the send task tries each tick";
  st.link.LinkReady = true;
  PumpTick(t.c);
  ASSERT_EQ(t.socket.sent.size(), 1u);
  ASSERT_TRUE(st.link.TaskArmed[SendTask]);
  EXPECT_EQ(TicksToPumpWork(t.c), 0) << "nothing left to send: its run would only switch it off";
  st.rings.SendOverflow.push_back(Packet::OfType(msg::KeepAlive));
  EXPECT_EQ(TicksToPumpWork(t.c), 1) << "a packet behind a full ring is still to send";
}

}  // namespace
}  // namespace zandorel::testing
