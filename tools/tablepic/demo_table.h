// A table built as a player's client builds it: started from a lobby's command line, logged in, and
// then handed the server's messages one by one through the client's own dispatcher, with the
// player's clicks going through its own input router. Nothing on the table is placed by hand.
//
// The round: carol on the right becomes the landlord with 30, plays a hard bomb of fives (the
// multiplier goes to 4), everyone passes, and then a pair of sixes, one of them a wild nine under
// its gold frame; bob on the left passes, and the own turn opens with the player's two sevens raised.
// From there the player plays the sevens, carol answers with a pair of twos and then goes out with a
// straight (another wild nine in it) and three kings, and the round is settled: bob's loss capped at
// what he has, the landlord's winnings less the tax.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "session/client.h"
#include "session/lobby_calls.h"
#include "session/transport.h"
#include "wire/from_server.h"

namespace zandorel {

class DemoTable {
 public:
  // `small` gives the client a screen under 1024 × 768, so that it lays the table out at the reduced
  // scale. Started, logged in and with all three players seated.
  explicit DemoTable(bool small);
  // The deal, the auction and the first trick (the bomb, which everyone passes): carol is to lead.
  void PlayFirstTrick();
  // Carol's lead of the second trick: the pair of sixes with the wild nine, bob to act.
  static wire::from_server::TurnUpdate SecondLead();
  // The first trick, the second lead, bob's pass: the own turn is open with the sevens raised.
  void PlayToOwnTurn();
  // From the own turn to carol's last play, before the settlement.
  void PlayToLastTrick();
  // The settlement of the round.
  static wire::from_server::RoundResult Result();
  // After a settlement: the start button, the others ready too, and the same round again up to its
  // last trick, as in a game of many rounds.
  void PlayNextRoundToLastTrick();
  void PlayToSettlement() {
    PlayToLastTrick();
    Receive(Result());
  }
  // The server's message, as data on the socket, then the pump's next ticks, which hand it to the
  // dispatcher.
  template <class M>
  void Receive(const M& m);

  Client& client() { return c_; }

 private:
  // The command line of a lobby, the screen of the size asked for; ending the program is a fault.
  struct System : SystemPort {
    int width = 1280, height = 1024;
    [[noreturn]] void EndProgram() override { throw std::runtime_error("the client ended itself"); }
    std::string CommandLine() override;
    std::string ProgramFolder() override { return "."; }
    bool OtherInstanceRunning() override { return false; }
    int ScreenWidthPixels() override { return width; }
    int ScreenHeightPixels() override { return height; }
    double SecondsSinceMidnight() override { return 20 * 3600; }
    OsVersion Version() override { return {2, 10, 0}; }
    std::string SiteHost() override { return {}; }
  };
  // The socket of a server that is always there: connected at once, what the client sends goes
  // nowhere, what the server says waits here until the client reads it.
  struct Line : SocketPort {
    int state = sock::Closed;
    std::string host;
    int port = 0;
    std::vector<std::uint8_t> inbox;
    void SetRemoteHost(const std::string& h) override { host = h; }
    void SetRemotePort(int p) override { port = p; }
    std::string RemoteHost() const override { return host; }
    int RemotePort() const override { return port; }
    void Connect() override { state = sock::Connected; }
    void Close() override { state = sock::Closed; }
    int State() const override { return state; }
    void Send(std::span<const std::uint8_t>) override {}
    std::vector<std::uint8_t> GetData() override {
      std::vector<std::uint8_t> out;
      out.swap(inbox);
      return out;
    }
  };
  // The lobby that started the client: there, and taking every message.
  struct Lobby : WindowMessagePort {
    bool Exists(const std::string& title) override { return title == kLobbyTitle; }
    bool Post(const std::string& title, std::uint32_t, std::int32_t, std::int32_t) override { return Exists(title); }
    std::optional<std::int32_t> Send(const std::string& title, std::uint32_t, std::int32_t, std::int32_t) override {
      if (!Exists(title)) return std::nullopt;
      return 0;
    }
  };
  void Click(const char* control, int index);
  // The pump runs for this many seconds: the clocks count and the bubbles come down.
  void Wait(double seconds);

  System system_;
  Line line_;
  Lobby lobby_;
  Client c_;
};

template <class M>
void DemoTable::Receive(const M& m) {
  const Packet p = wire::from_server::Encode(m);
  line_.inbox.insert(line_.inbox.end(), p.bytes.begin(), p.bytes.end());
  OnSocketData(c_);
  Wait(0.15);
}

}  // namespace zandorel
