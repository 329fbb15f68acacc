#include "link/proxy.h"

#include "session/lobby_calls.h"
#include "session/transport.h"
#include "wire/text_codec.h"

namespace zandorel {

namespace {

constexpr std::uint32_t kReplyRing = std::uint32_t(kProxyBufferSize);

std::uint32_t ReplyBytes(const TableState& st) {
  return (st.rings.ProxyReplyWrite + kReplyRing - st.rings.ProxyReplyRead) % kReplyRing;
}

std::uint8_t ReplyByte(const TableState& st, std::uint32_t i) {
  return st.rings.ProxyReplyBuffer[(st.rings.ProxyReplyRead + i) % kReplyRing];
}

// One byte a character: the character's code when it is a single byte, 0 when it takes two.
void AppendLoginText(std::vector<std::uint8_t>& out, const std::string& text, std::uint8_t length) {
  std::u32string chars = Utf8ToCodePoints(text);
  for (std::size_t i = 0; i < length; ++i) {
    std::uint8_t b = 0;
    if (i < chars.size()) {
      std::string one;
      AppendUtf8(one, chars[i]);
      std::vector<std::uint8_t> code = EncodeAnsi(one);
      if (code.size() == 1) b = code[0];
    }
    out.push_back(b);
  }
}

// Length of a CONNECT reply as its address type makes it; 0 while too little has arrived to tell,
// nothing for an address type no proxy may answer with.
std::optional<std::uint32_t> RouteReplyLength(const TableState& st) {
  const std::uint32_t have = ReplyBytes(st);
  if (have < 4) return 0;
  switch (ReplyByte(st, 3)) {
    case 1: return 4 + 4 + 2;
    case 4: return 4 + 16 + 2;
    case 3:
      if (have < 5) return 0;
      return 4 + 1 + std::uint32_t(ReplyByte(st, 4)) + 2;
    default: return std::nullopt;
  }
}

void Fail(Client& c, const char* text) {
  c.ports.dialogs->MessageBox(text, "");
  c.ports.socket->Close();
}

void OpenRoute(Client& c) {
  TableState& st = c.st;
  st.link.LinkReady = true;
  PostToLobby(c, kMsgLinkUp);
  c.forms.main.Sysmsg[0].items = {"连接代理服务器成功！"};
  // The login (or the re-login after a lost link) goes straight out, ahead of anything queued.
  c.ports.socket->Send(st.link.LoginPacket.bytes);
  c.forms.main.TimerBong.enabled = true;
}

// Waits, handling events, for the TCP connection to the proxy; false when it failed or took too long.
bool WaitForProxyConnection(Client& c) {
  SocketPort& socket = *c.ports.socket;
  for (int waited = 0;; waited += kProxyConnectPollMs) {
    const int state = socket.State();
    if (state == sock::Connected) return true;
    if (state == sock::Error || state == sock::Closed || waited >= kProxyConnectLimitMs) return false;
    c.ports.wait->WaitWithEvents(kProxyConnectPollMs);
  }
}

}  // namespace

std::array<std::uint8_t, 4> DottedAddressBytes(const std::string& host) {
  std::array<std::uint8_t, 4> out{};
  std::size_t start = 0;
  for (std::size_t part = 0; part < out.size() && start <= host.size(); ++part) {
    std::size_t end = host.find('.', start);
    if (end == std::string::npos) end = host.size();
    const std::string text = host.substr(start, end - start);
    start = end + 1;
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) continue;
    const int value = std::stoi(text);
    if (value <= 255) out[part] = std::uint8_t(value);
  }
  return out;
}

std::vector<std::uint8_t> ProxyRequest(const LaunchFields& launch, std::uint8_t step) {
  switch (step) {
    case proxy_step::Greeting: return {5, 2, 0, 2};
    case proxy_step::Authenticate: {
      std::vector<std::uint8_t> out{1, launch.ProxyUserLength};
      AppendLoginText(out, launch.ProxyUser, launch.ProxyUserLength);
      out.push_back(launch.ProxyPasswordLength);
      AppendLoginText(out, launch.ProxyPassword, launch.ProxyPasswordLength);
      return out;
    }
    case proxy_step::Connect: {
      const auto a = DottedAddressBytes(launch.ServerHost);
      const auto port = std::uint16_t(launch.ServerPort);
      return {5, 1, 0, 1, a[0], a[1], a[2], a[3], std::uint8_t(port / 256), std::uint8_t(port & 255)};
    }
    default: return {};
  }
}

void ResetProxyReply(TableState& st) { st.rings.ProxyReplyRead = st.rings.ProxyReplyWrite = 0; }

void SendProxyRequest(Client& c, std::uint8_t& step) {
  std::vector<std::uint8_t> request = ProxyRequest(c.st.launch, step);
  if (request.empty()) return;
  ++step;
  ResetProxyReply(c.st);
  c.ports.socket->Send(request);
}

void OnProxyReply(Client& c, std::uint8_t& step) {
  TableState& st = c.st;
  if (step != proxy_step::AwaitMethod && step != proxy_step::AwaitAuthentication && step != proxy_step::AwaitRoute)
    return;
  // Replies may come a byte at a time: nothing is judged on half of what decides it.
  if (ReplyBytes(st) < 2) return;
  const std::uint8_t b0 = ReplyByte(st, 0), b1 = ReplyByte(st, 1);
  switch (step) {
    case proxy_step::AwaitMethod:
      if (b0 == 5 && (b1 == 0 || b1 == 2)) {
        step = b1 == 2 ? proxy_step::Authenticate : proxy_step::Connect;
        SendProxyRequest(c, step);
      } else {
        Fail(c, kProxyRequestFailed);
      }
      return;
    case proxy_step::AwaitAuthentication:
      if (b0 == 1 && b1 == 0) {
        step = proxy_step::Connect;
        SendProxyRequest(c, step);
      } else {
        Fail(c, kProxyUserRefused);
      }
      return;
    default: {
      if (b0 != 5 || b1 != 0) return Fail(c, kProxyRouteRefused);
      // The route opens only when the whole reply is in, so that none of it is taken for the
      // server's first packet.
      const std::optional<std::uint32_t> length = RouteReplyLength(st);
      if (!length) return Fail(c, kProxyRouteRefused);
      if (*length == 0 || ReplyBytes(st) < *length) return;
      OpenRoute(c);
      return;
    }
  }
}

void ConnectThroughProxy(Client& c) {
  TableState& st = c.st;
  SocketPort& socket = *c.ports.socket;
  // One connection at a time: a second start while the first still waits leaves the first alone.
  if (st.proxy.ProxyConnectWaiting) return;
  st.link.LinkReady = false;
  socket.SetRemoteHost(st.launch.ProxyHost);
  socket.SetRemotePort(st.launch.ProxyPort);
  if (socket.State() != sock::Closed) socket.Close();
  socket.Connect();
  st.proxy.ProxyConnectWaiting = true;
  const bool connected = WaitForProxyConnection(c);
  st.proxy.ProxyConnectWaiting = false;
  if (!connected) {
    // Closed meanwhile by the table itself (a leave during the wait): nothing to tell.
    const bool leftMeanwhile = socket.State() == sock::Closed;
    socket.Close();
    // A reconnect tries again on its own and has its own last word; elsewhere the player learns
    // at once that the proxy is out of reach.
    if (!leftMeanwhile && !c.forms.frmReconnect.loaded) c.ports.dialogs->MessageBox(kProxyRequestFailed, "");
    return;
  }
  // Whatever ran during the wait, the handshake's bytes are the proxy's, not the server's.
  st.link.LinkReady = false;
  st.link.LoginPending = true;
  st.proxy.ProxyStep = proxy_step::Connected;
  ResetProxyReply(st);
  st.proxy.ProxyStep = proxy_step::Greeting;
  SendProxyRequest(c, st.proxy.ProxyStep);
  ArmTask(st, LinkWatchTask, true);
}

void InstallProxy(Client& c) {
  c.startProxy = [&c] { ConnectThroughProxy(c); };
  c.proxyStep = [&c] { OnProxyReply(c, c.st.proxy.ProxyStep); };
}

}  // namespace zandorel
