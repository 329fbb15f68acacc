// The rings, the send routine and the pump timer, on virtual time.
#include <gtest/gtest.h>

#include "wire/from_client.h"
#include "session/round_reset.h"
#include "session/transport.h"
#include "support/fake_table.h"

namespace zandorel::testing {
namespace {

// The chosen stamp shows which stamp the client later echoes back.
Packet Typed(std::uint8_t type, std::uint8_t stamp0 = 0, std::uint8_t stamp1 = 0) {
  Packet p = Packet::OfType(type);
  p.SetStamp({stamp0, stamp1});
  return p;
}

// Copies at most one packet's bytes; shorter input leaves the rest zero.
Packet AsPacket(const std::vector<std::uint8_t>& bytes) {
  Packet p;
  std::copy_n(bytes.begin(), std::min(bytes.size(), kPacketSize), p.bytes.begin());
  return p;
}

// A table that has logged in over a connected socket, with no packet received yet.
class Connected : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.Start());
    t.Advance(250);  // the connect task runs and sends the login
    // Only the login has gone out; clearing it lets each test count just its own sends.
    ASSERT_EQ(t.socket.sent.size(), 1u);
    t.socket.sent.clear();
    // Each test packet is a chat line whose text is its number, so the handler records dispatch
    // order and the virtual time of each dispatch.
    t.c.messages.chatLine = [this](const wire::from_server::ChatLine& line) {
      dispatched.push_back(std::uint8_t(std::stoi(line.text)));
      times.push_back(t.now);
    };
  }
  Packet Numbered(std::uint8_t n) {
    return wire::from_server::Encode(wire::from_server::ChatLine{0, std::to_string(n)});
  }
  FakeTable t;
  std::vector<std::uint8_t> dispatched;
  std::vector<std::int64_t> times;
};

TEST_F(Connected, PacketIsDispatchedOnlyOnceAll272BytesHaveArrived) {
  Packet p = Numbered(7);
  std::vector<std::uint8_t> bytes(p.bytes.begin(), p.bytes.end());
  // 271 bytes are one short of a frame, so nothing may dispatch however long the wait; the last
  // byte completes it.
  t.Deliver(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 271));
  t.Advance(500);
  EXPECT_TRUE(dispatched.empty());
  t.Deliver(std::vector<std::uint8_t>(bytes.begin() + 271, bytes.end()));
  t.Advance(200);
  EXPECT_EQ(dispatched, std::vector<std::uint8_t>({7}));
}

TEST_F(Connected, TwoPacketsInOneEventGoOutOnConsecutiveTicks) {
  std::vector<std::uint8_t> both;
  for (std::uint8_t n : {1, 2}) {
    Packet p = Numbered(n);
    both.insert(both.end(), p.bytes.begin(), p.bytes.end());
  }
  t.Deliver(both);
  t.Advance(300);
  ASSERT_EQ(dispatched, std::vector<std::uint8_t>({1, 2}));
  // Two packets from one event are dispatched on ticks 50 ms apart.
  EXPECT_EQ(times[1] - times[0], 50);
}

// Each data event within 100 ms of the previous one postpones dispatching, so ten events 50 ms
// apart keep packet 3 waiting. Once the events stop, it is dispatched within 150 ms.
TEST_F(Connected, DataEventsLessThan100msApartPostponeDispatching) {
  Packet p = Numbered(3);
  std::vector<std::uint8_t> bytes(p.bytes.begin(), p.bytes.end());
  t.Deliver(bytes);
  for (int i = 0; i < 10; ++i) {
    t.Advance(50);
    t.Deliver(std::vector<std::uint8_t>{});  // an event with nothing new changes nothing
    t.socket.inbox = {0};                    // one byte of a following packet
    // The direct call reads the single byte placed in the inbox as a separate data event.
    OnSocketData(t.c);
  }
  EXPECT_TRUE(dispatched.empty());
  t.Advance(150);
  EXPECT_EQ(dispatched, std::vector<std::uint8_t>({3}));
}

// The server's bytes may come cut anywhere: framing must not depend on how they are segmented.
TEST_F(Connected, FramingHoldsForAnySegmentation) {
  std::vector<std::uint8_t> stream;
  for (std::uint8_t n = 1; n <= 40; ++n) {
    Packet p = Numbered(n);
    stream.insert(stream.end(), p.bytes.begin(), p.bytes.end());
  }
  // Segment sizes cycle through each pattern: single bytes, sizes just under and over one packet,
  // one large burst, and an irregular mix.
  std::vector<std::vector<std::size_t>> cuts = {{1}, {271, 273}, {5000}, {13, 544, 1, 999}};
  std::vector<std::uint8_t> expected;
  for (std::uint8_t n = 1; n <= 40; ++n) expected.push_back(n);
  for (const auto& pattern : cuts) {
    dispatched.clear();
    // The same table runs every pattern, so each pattern starts from the ring positions the
    // previous one left.
    std::size_t at = 0, k = 0;
    while (at < stream.size()) {
      // The last segment is cut to whatever remains of the stream.
      std::size_t n = std::min(pattern[k++ % pattern.size()], stream.size() - at);
      t.Deliver(std::vector<std::uint8_t>(stream.begin() + std::ptrdiff_t(at), stream.begin() + std::ptrdiff_t(at + n)));
      at += n;
      t.Advance(1);
    }
    t.Advance(40 * 60 + 200);
    EXPECT_EQ(dispatched, expected) << "segments of " << pattern[0];
  }
}

// 128 packets bring both positions back to zero, so the receive ring is exactly 128 packets of 272
// bytes.
TEST_F(Connected, RingPositionsWrapAfter128Packets) {
  for (int round = 0; round < 2; ++round) {
    for (int n = 0; n < 64; ++n) t.Deliver(Numbered(std::uint8_t(n)));
    t.Advance(64 * 50 + 200);
  }
  EXPECT_EQ(dispatched.size(), 128u);
  EXPECT_EQ(t.c.st.rings.ReceiveRead, 0u);
  EXPECT_EQ(t.c.st.rings.ReceiveWrite, 0u);
}

TEST_F(Connected, FullReceiveRingRestoresTheLobbyAndEnds) {
  // kRingSize - 1 bytes fit. The next byte would bring the write position onto the read position;
  // instead the program restores the lobby and throws ProgramEnded.
  std::vector<std::uint8_t> flood(kRingSize - 1, 0);
  t.Deliver(flood);  // one byte short of full: still running
  EXPECT_EQ(t.system.ends, 0);
  int restores = t.windows.Restores();
  EXPECT_THROW(t.Deliver(std::vector<std::uint8_t>{0}), ProgramEnded);
  EXPECT_EQ(t.windows.Restores(), restores + 1);
}

// One arrival that runs over the ring's end is stored in order across it; the ring still fills at
// the byte that brings the write position round to the read position, wherever they stand.
TEST_F(Connected, OneArrivalAcrossTheRingsEndIsStoredInOrderAndFillsItAtItsLastFreeByte) {
  // After 100 packets both positions stand at 100*272. The next 60 packets, 16320 bytes in one
  // event, run past the end at 128*272 and wrap, leaving write at (160 - 128)*272.
  for (int n = 0; n < 100; ++n) t.Deliver(Numbered(std::uint8_t(n)));
  t.Advance(100 * 50 + 200);
  std::vector<std::uint8_t> across;
  for (int n = 0; n < 60; ++n) {
    const Packet p = Numbered(std::uint8_t(n));
    across.insert(across.end(), p.bytes.begin(), p.bytes.end());
  }
  t.Deliver(across);
  t.Advance(60 * 50 + 200);
  ASSERT_EQ(dispatched.size(), 160u);
  for (int n = 0; n < 60; ++n) EXPECT_EQ(dispatched[std::size_t(100 + n)], n);
  EXPECT_EQ(t.c.st.rings.ReceiveWrite, 32u * 272u);
  // With read and write equal again, kRingSize - 1 bytes fit. The first of the three extra bytes
  // fills the ring and ends the program.
  t.Deliver(std::vector<std::uint8_t>(kRingSize - 1, 0));
  EXPECT_EQ(t.system.ends, 0);
  EXPECT_THROW(t.Deliver(std::vector<std::uint8_t>{0, 0, 0}), ProgramEnded);
}

// A packet takes the stamp of the last received packet when it is queued, so the keep-alive
// carries 0x12 0x34. The ReconnectResult's stamp is not adopted. A packet arriving after queuing
// updates SessionStamp but not the packet already queued.
TEST_F(Connected, StampOfTheLastReceivedPacketGoesOutExceptAfterReconnectResult) {
  t.Deliver(Typed(200, 0x12, 0x34));
  t.Advance(150);
  Packet relogin = Typed(msg::ReconnectResult, 0x99, 0x99);
  relogin[15] = 1;  // accepted: a refusal would end the client here
  t.Deliver(relogin);
  t.Advance(150);
  QueuePacket(t.c, Packet::OfType(msg::KeepAlive));
  t.Deliver(Typed(200, 0x56, 0x78));  // arrives after queuing: not in the queued packet
  t.Advance(150);
  ASSERT_EQ(t.socket.sent.size(), 1u);
  EXPECT_EQ(AsPacket(t.socket.sent[0]).Stamp(), (std::array<std::uint8_t, 2>{0x12, 0x34}));
  EXPECT_EQ(t.c.st.link.SessionStamp, (std::array<std::uint8_t, 2>{0x56, 0x78}));
}

// Five queued packets leave one per 50 ms tick, in order; the type byte is at offset 3. Once the
// ring is empty the send task disarms itself.
TEST_F(Connected, OnePacketLeavesPerTickInQueueOrder) {
  for (std::uint8_t n = 1; n <= 5; ++n) QueuePacket(t.c, Typed(n));
  t.Advance(50);
  EXPECT_EQ(t.socket.sent.size(), 1u);
  t.Advance(250);
  ASSERT_EQ(t.socket.sent.size(), 5u);
  for (std::uint8_t n = 1; n <= 5; ++n) EXPECT_EQ(t.socket.sent[n - 1][3], n);
  EXPECT_FALSE(t.c.st.link.TaskArmed[SendTask]);
}

// The ring holds 127 packets; more must wait behind it instead of wiping out the queue.
TEST_F(Connected, AFullSendRingLosesAndCorruptsNothing) {
  // While the socket is connecting nothing is sent, so all 300 queue at once. The index written at
  // offset 16 proves order and that no packet was overwritten once the link is up.
  t.socket.state = sock::Connecting;
  for (int n = 0; n < 300; ++n) {
    Packet p = Typed(msg::KeepAlive);
    p.SetU16(16, std::uint16_t(n));
    QueuePacket(t.c, p);
  }
  t.socket.state = sock::Connected;
  t.Advance(300 * 50 + 100);
  ASSERT_EQ(t.socket.sent.size(), 300u);
  for (std::size_t n = 0; n < 300; ++n) {
    Packet p;
    std::copy(t.socket.sent[n].begin(), t.socket.sent[n].end(), p.bytes.begin());
    EXPECT_EQ(p.U16(16), n);
    EXPECT_EQ(p[3], msg::KeepAlive);
  }
}

// The chat packet as the send ring holds it, from a fresh ring.
std::optional<wire::from_client::ChatSend> QueueChat(FakeTable& t, const std::string& text) {
  // Resetting both positions makes the chat the first packet in SendRing, so it can be copied from
  // offset 0.
  t.c.st.rings.SendRead = t.c.st.rings.SendWrite = 0;
  t.c.st.link.OutgoingChat = text;
  // The encoded text is empty. The packet's text comes from OutgoingChat, which QueuePacket
  // clears, and the queued copy carries SessionStamp.
  QueuePacket(t.c, wire::from_client::Encode(wire::from_client::ChatSend{4, ""}));
  // An empty OutgoingChat queues nothing, so less than one packet is unread.
  if (SendUnread(t.c.st) != kPacketSize) return std::nullopt;
  Packet queued;
  std::copy_n(t.c.st.rings.SendRing.begin(), kPacketSize, queued.bytes.begin());
  EXPECT_EQ(queued.Stamp(), t.c.st.link.SessionStamp);
  auto chat = wire::Decode<wire::from_client::ChatSend>(queued);
  EXPECT_TRUE(chat);
  return chat ? std::optional(*chat) : std::nullopt;
}

TEST(QueuePacketChat, EncodesTheWaitingTextCutTo100CharactersAndClearsIt) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.c.st.link.SessionStamp = {3, 9};
  struct Case {
    std::string text, sent;
  };
  // Text is cut to 100 characters. The emoji and the invalid byte 0xff each become '?'.
  for (const Case& k : {Case{"a好", "a好"}, Case{std::string(101, 'a'), std::string(100, 'a')},
                        Case{"ok 😀\xff", "ok ??"}}) {
    auto chat = QueueChat(t, k.text);
    ASSERT_TRUE(chat) << k.text;
    EXPECT_EQ(chat->text, k.sent);
    EXPECT_EQ(chat->seatMask, 4);
    EXPECT_TRUE(t.c.st.link.OutgoingChat.empty());
  }
}

TEST(QueuePacketChat, EmptyChatIsNotQueued) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  EXPECT_FALSE(QueueChat(t, ""));
}

TEST(PumpTimer, QueuedWhileConnectingGoesOutOnTheFirstTickAfterConnected) {
  FakeTable t;
  // The socket stays in connecting for 1000 ms, so the queued keep-alive waits through the first
  // 150 ms.
  t.connectDelayMs = 1000;
  ASSERT_TRUE(t.Start());
  QueuePacket(t.c, Packet::OfType(msg::KeepAlive));
  t.Advance(150);
  EXPECT_TRUE(t.socket.sent.empty());
  t.Advance(1150);
  // The login goes first, straight from the connect task; the queued packet follows.
  ASSERT_EQ(t.socket.sent.size(), 2u);
  EXPECT_EQ(t.socket.sent[0][3], msg::EnterTable);
  EXPECT_EQ(t.socket.sent[1][3], msg::KeepAlive);
}

TEST(PumpTimer, ConnectTaskPostsConnectingThenLinkUpAndSendsTheLogin) {
  FakeTable t;
  t.connectDelayMs = 120;
  ASSERT_TRUE(t.Start());
  // The fake records the connect target taken at start-up.
  EXPECT_EQ(t.socket.host, "127.0.0.1");
  EXPECT_EQ(t.socket.port, 4000);
  t.Advance(400);
  // Posts 22 while connecting and 771 once the link is up. Then LoginPending is set and the link
  // watch takes over from the connect task.
  EXPECT_EQ(t.windows.Posts(), (std::vector<std::uint32_t>{22, 771}));
  ASSERT_EQ(t.socket.sent.size(), 1u);
  EXPECT_TRUE(t.c.st.link.LoginPending);
  EXPECT_TRUE(t.c.st.link.TaskArmed[LinkWatchTask]);
  EXPECT_FALSE(t.c.st.link.TaskArmed[ConnectTask]);
}

TEST(PumpTimer, CountdownSlotsRunOnlyWhileLoggedInAndCountersStaySmall) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  int runs = 0;
  // Countdown slots are skipped until LoggedIn is set and then run once a second. Every slot's
  // tick counter stays below 41 even while its task is held back.
  t.c.pumpTasks[TurnCountdownTask] = [&] { ++runs; };
  ArmTask(t.c.st, TurnCountdownTask, true);
  t.Advance(5000);
  EXPECT_EQ(runs, 0);
  for (int k = 0; k < kPumpSlots; ++k) EXPECT_LT(t.c.st.link.TaskTicks[std::size_t(k)], 41);
  t.c.st.link.LoggedIn = true;
  t.Advance(5000);
  EXPECT_EQ(runs, 5);  // once a second
}

TEST(PumpTimer, FailedConnectionGivesTheTableUp) {
  FakeTable t;
  // When the connect fails nothing is sent, the window minimizes and every pump task ends
  // disarmed.
  t.connectDelayMs = 300;
  t.socket.connectSucceeds = false;
  ASSERT_TRUE(t.Start());
  t.Advance(1000);
  EXPECT_TRUE(t.socket.sent.empty());
  EXPECT_TRUE(t.c.forms.main.minimized);
  EXPECT_GE(t.windows.Restores(), 2);  // start-up, then the link watch
  for (bool armed : t.c.st.link.TaskArmed) EXPECT_FALSE(armed);
}

// Three outcomes of a closed socket. Outside a round the table minimizes and the link watch
// disarms. During a logged-in round LoggedIn clears and the reconnect form loads hidden while the
// table stays shown. With no lobby window left, the program ends.
TEST(LinkWatch, DropOutsideARoundLeavesTheTableAndDuringARoundStartsTheReconnect) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.Advance(250);
  t.socket.state = sock::Closed;
  t.Advance(100);
  EXPECT_TRUE(t.c.forms.main.minimized);
  EXPECT_FALSE(t.c.st.link.TaskArmed[LinkWatchTask]);

  FakeTable r;
  ASSERT_TRUE(r.Start());
  r.Advance(250);
  r.c.st.link.LoggedIn = true;
  r.c.st.round.RoundInProgress = true;
  r.socket.state = sock::Closed;
  r.Advance(100);
  EXPECT_FALSE(r.c.st.link.LoggedIn);
  EXPECT_TRUE(r.c.forms.frmReconnect.loaded);
  EXPECT_FALSE(r.c.forms.frmReconnect.visible);
  EXPECT_FALSE(r.c.forms.main.minimized);

  FakeTable gone;
  ASSERT_TRUE(gone.Start());
  gone.Advance(250);
  gone.windows.lobbyExists = false;
  gone.socket.state = sock::Closed;
  EXPECT_TRUE(gone.AdvanceUntilEnd(100));
}

// With the receive task armed and a round on, time advances in 100 ms steps that match the run
// count. 4990 silent runs leave the table up, and 5010 give it up. Giving up clears
// RoundInProgress and resets StallTicks.
TEST(StallWatch, FiveThousandSilentRunsDuringARoundGiveTheTableUp) {
  FakeTable t;
  ASSERT_TRUE(t.Start());
  t.Advance(250);
  t.Deliver(Packet::OfType(200));  // arms the receive task
  t.c.st.round.RoundInProgress = true;
  t.Advance(100 * 4990);
  EXPECT_FALSE(t.c.forms.main.minimized);
  t.Advance(100 * 20);
  EXPECT_TRUE(t.c.forms.main.minimized);
  EXPECT_FALSE(t.c.st.round.RoundInProgress);
  EXPECT_EQ(t.c.st.link.StallTicks, 0);
}

TEST(RoundReset, ResetForNewRoundDropsWhatWasQueuedBeforeTheReadyPacket) {
  FakeTable t;
  t.connectDelayMs = std::nullopt;
  ASSERT_TRUE(t.Start());
  QueuePacket(t.c, Packet::OfType(msg::KeepAlive));
  // ResetForNewRound drops the keep-alive queued before it, so the ready SeatStatus is the first
  // packet sent.
  ResetForNewRound(t.c);
  Packet ready = Packet::OfType(msg::SeatStatus);
  ready[15] = 1;
  QueuePacket(t.c, ready);
  t.socket.state = sock::Connected;
  PumpTick(t.c);
  ASSERT_EQ(t.socket.sent.size(), 1u);
  EXPECT_EQ(t.socket.sent[0][3], msg::SeatStatus);
}

}  // namespace
}  // namespace zandorel::testing

namespace zandorel::testing {
namespace {

// The front end skips redrawing after a tick that reports nothing done: every tick that moves a
// packet or acts must say so.
TEST_F(Connected, TicksReportWhetherTheyDidAnything) {
  // By 500 ms the login traffic is done, so ten idle ticks all report nothing done.
  t.Advance(500);
  int quiet = 0;
  for (int i = 0; i < 10; ++i) quiet += !PumpTick(t.c);
  EXPECT_EQ(quiet, 10);
  t.Deliver(Numbered(9));
  bool dispatched = false;
  // Stops at the first tick that reports work; by then the chat handler must have run.
  for (int i = 0; i < 3 && !dispatched; ++i) dispatched = PumpTick(t.c);
  EXPECT_TRUE(dispatched);
  EXPECT_EQ(this->dispatched, std::vector<std::uint8_t>({9}));
  QueuePacket(t.c, Packet::OfType(msg::KeepAlive));
  // A queued packet makes the very next tick report work by sending it.
  EXPECT_TRUE(PumpTick(t.c));
  t.socket.state = sock::Closed;
  EXPECT_TRUE(PumpTick(t.c));  // the link watch gives the table up
}

}  // namespace
}  // namespace zandorel::testing
