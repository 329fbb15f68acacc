// A real client at a table of the real server, driven and read through its automation port, and
// the small readers of its one-line JSON answers.
#pragma once
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "server_process.h"

namespace zandorel::e2e {

// The text of the value of the n-th "key": in a one-line JSON answer (records in order: the seats
// come before the profiles).
inline std::string Field(const std::string& json, const std::string& key, int n = 0) {
  const std::string k = "\"" + key + "\":";
  std::size_t at = std::string::npos;
  for (int i = 0; i <= n; ++i) {
    at = json.find(k, at == std::string::npos ? 0 : at + 1);
    if (at == std::string::npos) return "";
  }
  std::size_t e = at + k.size();
  int depth = 0;
  bool text = false;
  for (; e < json.size(); ++e) {
    const char ch = json[e];
    if (text) {
      if (ch == '\\') ++e;
      else if (ch == '"') text = false;
    } else if (ch == '"') {
      text = true;
    } else if (ch == '[' || ch == '{') {
      ++depth;
    } else if (ch == ']' || ch == '}' || ch == ',') {
      if (depth == 0) break;
      if (ch != ',') --depth;
    }
  }
  return json.substr(at + k.size(), e - at - k.size());
}

inline long long Number(const std::string& json, const std::string& key, int n = 0) {
  const std::string v = Field(json, key, n);
  return v.empty() || v == "null" ? -1 : std::stoll(v);
}

// Every number of a JSON text (an array, however nested), in order.
inline std::vector<long long> Numbers(const std::string& json) {
  std::vector<long long> out;
  for (std::size_t at = 0; at < json.size();) {
    const char ch = json[at];
    if (ch == '-' || (ch >= '0' && ch <= '9')) {
      std::size_t used = 0;
      out.push_back(std::stoll(json.substr(at), &used));
      at += used;
    } else {
      ++at;
    }
  }
  return out;
}

// The strings of a JSON array of strings (no escapes inside them).
inline std::vector<std::string> Strings(const std::string& list) {
  std::vector<std::string> out;
  for (std::size_t at = list.find('"'); at != std::string::npos; at = list.find('"', at + 1)) {
    const std::size_t end = list.find('"', at + 1);
    if (end == std::string::npos) break;
    out.push_back(list.substr(at + 1, end - at - 1));
    at = end;
  }
  return out;
}

// The figure at the end of a sheet line such as " 最终分：-600金币".
inline long long FigureOf(const std::string& line) {
  const std::size_t colon = line.find("：");
  if (colon == std::string::npos) return 0;
  return std::stoll(line.substr(colon + std::string("：").size()));
}

inline int CardIdOfCode(long long code) { return int((code >> 24) & 0x7F); }

// One hand slot of a seat as the state tells it: the card and the image that shows it.
struct SlotView {
  long long card = 0;
  int image = -1;
};

// The cards a seat (relative position) holds in a `state` answer: its slots from `first` on, as many
// as the seat's CardCount.
inline std::vector<SlotView> HeldSlots(const std::string& state, int seat, int first = 0) {
  const std::vector<long long> flat = Numbers(Field(state, "HandSlots", seat));
  const long long count = Number(state, "CardCount", seat);
  std::vector<SlotView> out;
  for (long long i = first; i < first + count && 2 * i + 1 < (long long)flat.size(); ++i)
    out.push_back({flat[std::size_t(2 * i)], int(flat[std::size_t(2 * i + 1)])});
  return out;
}

// A file of the test's folder with this text; its path.
inline std::string WriteFile(const std::string& folder, const std::string& name, const std::string& text) {
  const std::string path = folder + "/" + name;
  std::ofstream(path) << text;
  return path;
}

// What a test reads and does through a client's automation port, whoever started the client.
class AutomatedClient {
 public:
  virtual ~AutomatedClient() = default;
  virtual std::string Command(const std::string& line) = 0;
  std::string State() { return Command("state"); }
  std::string Get(const std::string& control) { return Command("get " + control); }
  void Click(const std::string& control) { Command("click " + control); }
  bool Visible(const std::string& control) { return Get(control).find("\"visible\":true") != std::string::npos; }
  long long Picture(const std::string& control) { return Number(Get(control), "picture"); }
  std::string Caption(const std::string& control) { return Field(Get(control), "caption"); }
  long long Flag(const std::string& name, int n = 0) {
    const std::string v = Field(State(), name, n);
    return v == "true" ? 1 : v == "false" ? 0 : v.empty() ? -1 : std::stoll(v);
  }
};

// A real client with its own window folder and its own lobby stand-in.
class TableClient : public AutomatedClient {
 public:
  TableClient(int port, const std::string& account, std::vector<std::string> env = {})
      : TableClient(LaunchLine(port, account, TicketFor(account, 600)), std::move(env)) {}
  // Started with this launch line (another route, another server address).
  explicit TableClient(const std::string& launch, std::vector<std::string> extraEnv = {})
      : lobby_(dir_.path()), process_(dir_.path(), {launch}, std::move(extraEnv)) {}

  std::string Command(const std::string& line) override { return process_.Command(line); }
  std::vector<int> BidButtons() {
    std::vector<int> out;
    for (int k = 0; k < 4; ++k)
      if (Visible("MainForm.btnJiaofen " + std::to_string(k))) out.push_back(k);
    return out;
  }
  // The landlord's seat mask as this client knows it.
  long long LandlordMask() {
    const std::string s = State();
    for (int r = 0; r < 3; ++r)
      if (Number(s, "IsLandlord", r) == -1) return Number(s, "SeatMask", r);
    return 0;
  }
  bool Running() { return !process_.WaitExit(0ms); }
  ClientProcess& process() { return process_; }
  LobbyEndpoint& lobby() { return lobby_; }
  const std::string& folder() const { return dir_.path(); }
  // Logged in, at a full table, and ready.
  bool SitDownReady() {
    if (!Eventually([&] { return Flag("LoggedIn") == 1 && Flag("OccupiedSeats") == 3; }, 20s)) return false;
    Click("MainForm.AnNiu 2");
    return true;
  }
  bool Dealt() {
    return Eventually([&] { return Flag("RoundInProgress") == 1 && Flag("CardCount", 0) == 17; }, 20s);
  }
  // The items of a list control.
  std::vector<std::string> Items(const std::string& control) { return Strings(Field(Get(control), "items")); }
  // Raises exactly the own cards of these card ids, as a person does: the deselect button lowers
  // whatever stands raised (the bottom cards come into the landlord's hand raised), then a click on
  // each card. False when a card is not in the hand or does not rise.
  bool Raise(const std::vector<int>& ids) {
    Click("MainForm.Operation 5");
    const std::vector<SlotView> hand = HeldSlots(State(), 0);
    for (int id : ids) {
      const auto slot = std::find_if(hand.begin(), hand.end(), [id](const SlotView& s) { return CardIdOfCode(s.card) == id; });
      if (slot == hand.end()) return false;
      const std::string image = "MainForm.cardImage0 " + std::to_string(slot->image);
      const long long rest = Number(Get(image), "top");
      Command("mousedown " + image + " left");
      if (Number(Get(image), "top") >= rest) return false;
    }
    return true;
  }

 private:
  TempDir dir_;
  LobbyEndpoint lobby_;
  ClientProcess process_;
};

// The items of a list control as strings.
inline std::vector<std::string> Items(TableClient& c, const std::string& control) { return c.Items(control); }

// A card of the own hand that lies at rest: the lowest of the own card images on the table (raised
// cards stand higher, played ones higher still); -1 when none shows.
inline int RestingOwnCard(AutomatedClient& c) {
  int best = -1;
  long long lowest = -1;
  for (int k = 0; k < 20; ++k) {
    const std::string g = c.Get("MainForm.cardImage0 " + std::to_string(k));
    if (g.find("\"visible\":true") == std::string::npos) continue;
    if (Number(g, "top") > lowest) best = k, lowest = Number(g, "top");
  }
  return best;
}

// Plays the client's open turn from its own controls: a lead puts down its lowest card (after the
// deselect button has lowered any raised one, such as the landlord's bottom cards), a follow takes
// the hint's proposal (or the pass the hint makes when nothing beats the table).
inline void PlayOpenTurn(AutomatedClient& c) {
  if (c.Flag("LastPattern") == 0) {
    c.Click("MainForm.Operation 5");
    const int k = RestingOwnCard(c);
    if (k < 0) return;
    c.Command("mousedown MainForm.cardImage0 " + std::to_string(k) + " left");
    c.Click("MainForm.Operation 0");
    return;
  }
  c.Click("MainForm.Operation 1");
  if (c.Visible("MainForm.Operation 0")) c.Click("MainForm.Operation 0");
  if (c.Get("frmSelect.lbSelect 0").find("\"visible\":true") != std::string::npos) c.Click("frmSelect.lbSelect 0");
}

inline bool TurnIsOpen(AutomatedClient& c) { return c.Flag("TurnOpen") == 1 && c.Visible("MainForm.Operation 0"); }

// Three real clients (alice, bob, carol) at one table of the real server; the bots wait two minutes
// before they take a seat, so the table is the three players'. By default the deals come from seed 11
// and the turns have 20 seconds; `serverArgs` replace those, `dealFile` (a deal file's text) fixes
// the deals, and `clientEnv` goes into every client's environment.
struct ThreeClientTable {
  explicit ThreeClientTable(std::vector<std::string> serverArgs = {"--seed", "11", "--turn-seconds", "20"},
                            const std::string& dealFile = "", std::vector<std::string> clientEnv = {})
      : server(dir.path(), ServerArgs(dir.path(), std::move(serverArgs), dealFile)), env(std::move(clientEnv)) {}
  TempDir dir;
  ServerProcess server;
  std::vector<std::string> env;
  std::vector<std::unique_ptr<TableClient>> clients;
  // All three seated, ready and dealt their first hands.
  bool Dealt() {
    if (server.port() <= 0) return false;
    for (const char* account : {"alice", "bob", "carol"})
      clients.push_back(std::make_unique<TableClient>(server.port(), account, env));
    for (auto& c : clients)
      if (!c->SitDownReady()) return false;
    for (auto& c : clients)
      if (!c->Dealt()) return false;
    return true;
  }
  // The client whose own seat has this seat index (mask 1, 2 or 4 for 0, 1, 2).
  TableClient* AtSeat(int seat) {
    for (auto& c : clients)
      if (Number(c->State(), "SeatMask", 0) == (1 << seat)) return c.get();
    return nullptr;
  }

 private:
  static std::vector<std::string> ServerArgs(const std::string& folder, std::vector<std::string> args,
                                             const std::string& dealFile) {
    args.insert(args.end(), {"--bot-delay", "120"});
    if (!dealFile.empty()) args.insert(args.end(), {"--deal-file", WriteFile(folder, "deals.txt", dealFile)});
    return args;
  }
};

}  // namespace zandorel::e2e
