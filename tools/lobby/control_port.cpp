/*
 * Serves a local socket through which scripts drive the lobby. Listen claims the path.
 * OnConnection wires each accepted socket to read whole lines. Answer turns each line into one
 * JSON line, either by calling into the Lobby or by reading the window's state. Answers go back on
 * the same socket in the order the lines arrived, with nothing in them to tag which request they
 * answer. The socket file is unlinked on destruction only when the server is still listening.
 */
#include "control_port.h"

#include <QLocalSocket>
#include <unistd.h>

#include <charconv>

#include "automation/json.h"

namespace zandorel {

namespace {

// A line longer than this is not a command; the connection is dropped rather than buffered forever.
constexpr qint64 kLongestLine = 4096;

// Takes all of text or nothing, in decimal or with a 0x/0X prefix in hex: "771" and "0x303" both
// give 771. A bare "0x" is too short for the prefix, so it is read in base 10, stops at the x and
// gives nothing. A sign, a trailing space or a value above 4294967295 also gives nothing.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint32_t n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n, base);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// Builds a one-field error object, e.g. {"error":"post wants a message number"}.
std::string Error(const std::string& why) { return JsonWriter().BeginObject().Field("error", why).EndObject().str(); }

}  // namespace

ControlPort::ControlPort(Lobby& lobby, QWidget& window, QObject* parent)
    : QObject(parent), lobby_(lobby), window_(window) {
  connect(&server_, &QLocalServer::newConnection, this, &ControlPort::OnConnection);
}

ControlPort::~ControlPort() {
  if (server_.isListening()) {
    server_.close();
    ::unlink(path_.c_str());
  }
}

bool ControlPort::Listen(const std::string& path, std::string* error) {
  path_ = path;
  QString name = QString::fromStdString(path);
  // A socket left by a lobby that is gone refuses connections; one that answers belongs to a live lobby.
  QLocalSocket probe;
  probe.connectToServer(name);
  // A socket file left behind by a lobby that is gone fails at once; only a live listener is given
  // the 200 ms to answer.
  if (probe.waitForConnected(200)) {
    *error = "another program already listens on " + path;
    return false;
  }
  // Reached only when nothing answered: removes the stale socket file so that listen can bind the
  // same path.
  QLocalServer::removeServer(name);
  // Restricts connections to the user who runs the lobby.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(name)) {
    *error = "cannot listen on " + path + ": " + server_.errorString().toStdString();
    return false;
  }
  return true;
}

void ControlPort::OnConnection() {
  while (QLocalSocket* s = server_.nextPendingConnection()) {
    // The socket is freed from the event loop once its peer goes away.
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QLocalSocket::readyRead, this, [this, s] {
      // Several commands in one read are answered one by one, in order; a partial line stays
      // buffered until the next readyRead.
      while (s->canReadLine()) {
        std::string line = s->readLine().toStdString();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::string answer = Answer(line) + "\n";
        s->write(answer.data(), qint64(answer.size()));
      }
      // After the loop only an unfinished line is left, so more than 4096 bytes here means a line
      // with no end in sight.
      if (s->bytesAvailable() > kLongestLine) s->disconnectFromServer();
    });
  }
}

std::string ControlPort::Answer(const std::string& command) {
  // The verb runs to the first space. "post 5" gives verb "post" and rest "5"; "log" has no space,
  // so the verb is all of it and rest is empty. "start now" leaves a rest, so it falls through to
  // unknown command.
  std::string verb = command.substr(0, command.find(' '));
  std::string rest = verb.size() < command.size() ? command.substr(verb.size() + 1) : std::string();

  if (verb == "post") {
    auto number = ParseNumber(rest);
    if (!number) return Error("post wants a message number");
    if (lobby_.PostToClient(*number)) return R"({"ok":true})";
    return JsonWriter().BeginObject().Field("ok", false).Field("error", "no client window").EndObject().str();
  }
  if (verb == "start" && rest.empty()) {
    auto r = lobby_.StartClient();
    JsonWriter w;
    w.BeginObject().Field("ok", r.ok);
    if (r.ok) w.Field("pid", (long long)r.pid);
    else w.Field("error", r.error);
    return w.EndObject().str();
  }
  if (verb == "log" && rest.empty()) {
    JsonWriter w;
    w.BeginObject().Key("entries").BeginArray();
    for (const LogEntry& e : lobby_.Log().Entries()) {
      w.BeginObject().Field("time", e.time);
      // Notes get explicit nulls, so every entry object has the same keys.
      if (e.direction) {
        w.Field("direction", DirectionText(*e.direction))
            .Field("kind", e.send ? "send" : "post")
            .Field("number", (long long)e.number);
      } else {
        w.Key("direction").Null().Key("kind").Null().Key("number").Null();
      }
      w.Field("name", e.text).Field("line", FormatLogEntry(e)).EndObject();
    }
    return w.EndArray().EndObject().str();
  }
  if (verb == "state" && rest.empty()) {
    return JsonWriter()
        .BeginObject()
        .Field("minimized", window_.isMinimized())
        .Field("visible", window_.isVisible())
        .Field("clientRunning", lobby_.ClientRunning())
        .Field("clientPid", (long long)(lobby_.ClientRunning() ? lobby_.ClientPid() : 0))
        .EndObject()
        .str();
  }
  return Error("unknown command: " + command);
}

}  // namespace zandorel
