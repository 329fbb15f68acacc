// A logged-in table on virtual time that takes the server's messages one by one, and the messages
// these tests build.
#pragma once
#include <string>

#include "support/fake_table.h"
#include "wire/from_server.h"

namespace zandorel::testing {

class LiveTable {
 public:
  // Starts the client and logs it in; false when that failed.
  bool Open() {
    if (!t.Start()) return false;
    t.Advance(250);
    if (Receive(MakeEnterResult(1, 20))) return false;
    t.windows.log.clear();
    t.sound.plays.clear();
    return true;
  }
  // Delivers one packet and lets the pump dispatch it; true when the program ended.
  bool Receive(const Packet& p, int ms = 150) {
    t.Deliver(p);
    return t.AdvanceUntilEnd(ms);
  }
  template <class M>
  bool Receive(const M& m, int ms = 150) {
    return Receive(wire::from_server::Encode(m), ms);
  }
  MainForm& main() { return t.c.forms.main; }
  TableState& st() { return t.c.st; }
  FakeTable t;
};

class LoggedInTable : public ::testing::Test, public LiveTable {
 protected:
  void SetUp() override { ASSERT_TRUE(Open()); }
};

// A player's seat message as the server writes it to the receiver with own mask `receiver`.
inline wire::from_server::SeatInfo Seat(std::uint8_t receiver, std::uint8_t mask, const std::string& account,
                                        const std::string& face = "m1", std::uint64_t wealth = 5000,
                                        bool ready = false) {
  wire::from_server::SeatInfo m;
  m.receiverMask = receiver;
  m.seatMask = mask;
  m.account = account;
  m.nickname = "昵称" + account;
  m.face = face;
  m.sex = face.empty() || face[0] != 'w' ? 1 : 0;
  m.region = "北京";
  m.points = 120;
  m.credit = 7;
  m.wealth = wealth;
  m.levelName = "第三级";
  m.logins = 4;
  m.wins = 2;
  m.losses = 1;
  m.tag = "新手";
  m.ready = ready;
  m.voiceCodeA = "a";
  m.voiceCodeB = "b";
  return m;
}

// Alice (own seat, mask 2, 25000 gold), bob on the left (mask 4), carol on the right (mask 1).
inline void SeatAll(LiveTable& x, bool othersReady = false) {
  ASSERT_FALSE(x.Receive(Seat(2, 2, "alice", "w3", 25000)));
  ASSERT_FALSE(x.Receive(Seat(2, 4, "bob", "m10", 19999, othersReady)));
  ASSERT_FALSE(x.Receive(Seat(2, 1, "carol", "m11", 60000, othersReady)));
}

}  // namespace zandorel::testing
