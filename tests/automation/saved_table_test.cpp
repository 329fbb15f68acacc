// A fake table restored to a saved point is the table that was saved: the fuzz targets build one
// table and start every run from a saved point of it, and rely on this to keep runs apart.
#include <gtest/gtest.h>

#include <tuple>

#include "automation/automation.h"
#include "flow/chat.h"
#include "support/fake_table.h"
#include "wire/from_server.h"

namespace zandorel::testing {
namespace {

auto Fields(const Control& c) {
  return std::tie(c.kind, c.exists, c.visible, c.enabled, c.left, c.top, c.width, c.height, c.z, c.picture, c.caption,
                  c.forecolor, c.fontsize, c.fixedPitch, c.autosize, c.items, c.topindex, c.text, c.interval, c.topmost,
                  c.fontbold, c.alignment, c.twips);
}

// Everything the tables show: state, every window and every control, and what went out of them.
void ExpectSame(FakeTable& a, FakeTable& b) {
  EXPECT_EQ(StateJson(a.c), StateJson(b.c));
  EXPECT_EQ(a.now, b.now);
  const std::vector<Form*> fa = a.c.forms.All(), fb = b.c.forms.All();
  ASSERT_EQ(fa.size(), fb.size());
  int controls = 0;
  for (std::size_t i = 0; i < fa.size(); ++i) {
    EXPECT_EQ(FormJson(*fa[i]), FormJson(*fb[i])) << fa[i]->Name();
    fa[i]->ForEachControl([&](const std::string& name, int index, Control& ca) {
      const Control* cb = fb[i]->Find(name, index);
      ASSERT_NE(cb, nullptr) << name;
      EXPECT_NE(cb, &ca);
      EXPECT_TRUE(Fields(ca) == Fields(*cb)) << fa[i]->Name() << "." << name << " " << index;
      ++controls;
    });
  }
  EXPECT_GT(controls, 100);
  EXPECT_EQ(a.socket.sent, b.socket.sent);
  EXPECT_EQ(a.socket.events, b.socket.events);
  EXPECT_EQ(a.windows.Posts(), b.windows.Posts());
  EXPECT_EQ(a.dialogs.shown, b.dialogs.shown);
  EXPECT_EQ(a.sound.Files(), b.sound.Files());
  // The timers' counts and the pump's next wake-up: what the next milliseconds will do.
  FakeTable::Saved sa, sb;
  a.SaveTo(sa);
  b.SaveTo(sb);
  EXPECT_EQ(sa.elapsed, sb.elapsed);
  EXPECT_EQ(sa.pumpWake, sb.pumpWake);
}

// Logged in, seated, a chat line heard and one said, a message from the lobby, timers running.
void Play(FakeTable& t) {
  t.Deliver(MakeEnterResult(1, 20));
  t.Advance(150);
  wire::from_server::SeatInfo seat;
  seat.receiverMask = 2;
  for (std::uint8_t mask : {2, 4, 1}) {
    seat.seatMask = mask;
    seat.account = seat.nickname = "p" + std::to_string(mask);
    t.Deliver(wire::from_server::Encode(seat));
    t.Advance(150);
  }
  t.Deliver(wire::from_server::Encode(wire::from_server::ChatLine{4, "大家好"}));
  t.Advance(300);
  t.c.forms.main.Chat.text = "你好";
  t.KeyPress("MainForm", "Chat", kKeyEnter);
  t.Message(1125);
  t.Advance(2000);
}

TEST(SavedTable, RestoredItIsTheTableThatWasSavedAndPlaysOnAlike) {
  FakeTable used;
  ASSERT_TRUE(used.Start());
  used.Advance(100);
  FakeTable::Saved saved;
  used.SaveTo(saved);
  Play(used);
  used.RestoreFrom(saved);

  FakeTable fresh;
  ASSERT_TRUE(fresh.Start());
  fresh.Advance(100);
  ExpectSame(used, fresh);
  Play(used);
  Play(fresh);
  ExpectSame(used, fresh);
  EXPECT_FALSE(used.c.forms.talk.Text1.items.empty()) << "the chat line reached the history";
}

// Stepping through quiet milliseconds and letting them pass at once give the same table.
// Around a plain pump timer and around the sleeping pump, whose clock counts the skipped ticks.
TEST(SavedTable, QuietMillisecondsPassedAtOnceAreTheSameAsSteppedThrough) {
  for (PumpMode mode : {PumpMode::EveryTick, PumpMode::Sleeps}) {
    SCOPED_TRACE(mode == PumpMode::Sleeps ? "sleeping pump" : "plain pump timer");
    FakeTable stepped, skipped;
    stepped.pumpMode = skipped.pumpMode = mode;
    stepped.skipQuietSteps = false;
    ASSERT_TRUE(stepped.Start());
    ASSERT_TRUE(skipped.Start());
    stepped.Advance(100);
    skipped.Advance(100);
    Play(stepped);
    Play(skipped);
    ExpectSame(stepped, skipped);
    stepped.Advance(12000);  // between rounds: only the keep-alive wakes a sleeping pump
    skipped.Advance(12000);
    ExpectSame(stepped, skipped);
    EXPECT_EQ(stepped.pumpWakeups, skipped.pumpWakeups);
    stepped.socket.state = skipped.socket.state = sock::Closed;  // the link drops: the reconnect runs
    stepped.Advance(5000);
    skipped.Advance(5000);
    ExpectSame(stepped, skipped);
  }
}

}  // namespace
}  // namespace zandorel::testing
