/*
 * Holds the lobby's working state and ties its parts together. Messages from the client arrive
 * through the WindowListener; they are logged and turned into restore or minimise signals.
 * Messages to the client go out through UnixWindowMessages and are logged by its onOutgoing hook.
 * StartClient turns the form, the options and the credentials into a checked command line and one
 * QProcess, and process events add notes and emit clientStateChanged. StartClient does not depend
 * on Listen having succeeded.
 */
#include "lobby.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include "session/lobby_calls.h"
#include "ticket.h"

namespace zandorel {

Lobby::Lobby(const LobbyOptions& options, LobbyCredentials credentials, std::string clientProgram, QObject* parent)
    : QObject(parent),
      options_(options),
      credentials_(std::move(credentials)),
      clientProgram_(std::move(clientProgram)) {
  now = [] { return std::int64_t(QDateTime::currentSecsSinceEpoch()); };
  form_.server = options.server.host + ":" + std::to_string(options.server.port);
  form_.account = options.account;
  form_.route = options.route;
  form_.location = options.location;
  // Every message sent or posted through messages_ is logged as going to the client, with wParam
  // 0.
  messages_.onOutgoing = [this](const std::string&, bool send, std::uint32_t message) {
    log_.Message(Direction::ToClient, send, message, 0);
  };
  // The client's output (its dialog lines among it) goes where the lobby's own goes.
  process_.setProcessChannelMode(QProcess::ForwardedChannels);
  connect(&process_, &QProcess::finished, this, &Lobby::OnClientFinished);
  // Only a failure to start is noted here; other process errors are not logged by this handler.
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart)
      log_.Note("the client could not be started: " + process_.errorString().toStdString());
  });
}

Lobby::~Lobby() {
  if (listener_) listener_->Stop();
  // A client left behind would find no lobby at its next restore and end by itself; ending it here
  // is quicker and leaves no stray table when the lobby is closed.
  if (ClientRunning()) {
    // Cuts the finished and error handlers first, so that ending the client here neither logs nor
    // emits clientStateChanged during destruction.
    disconnect(&process_, nullptr, this, nullptr);
    log_.Note("the lobby closes: ending the client (pid " + std::to_string(ClientPid()) + ")");
    // Asks the client to end, waits up to 2 s, then kills it and waits up to 1 s more.
    process_.terminate();
    if (!process_.waitForFinished(2000)) {
      process_.kill();
      process_.waitForFinished(1000);
    }
  }
}

bool Lobby::Listen(std::string* error) {
  std::string folder = WindowFolder();
  if (folder.empty()) {
    *error = "the window folder cannot be used (it must be a folder of this user, closed to others)";
    return false;
  }
  // Refuses when a window with the lobby's title already takes messages, so two lobbies never
  // share the title.
  if (messages_.Exists(kLobbyTitle)) {
    *error = "another window titled \"" + std::string(kLobbyTitle) + "\" already takes messages in " + folder;
    return false;
  }
  listener_ = std::make_unique<WindowListener>(
      kLobbyTitle, [this](bool send, std::uint32_t message, std::int32_t wParam, std::int32_t) {
        return OnMessage(send, message, wParam);
      });
  if (!listener_->Listen()) {
    *error = "cannot listen on " + listener_->Path();
    // Left null on failure, so the destructor does not try to stop a listener that never listened.
    listener_.reset();
    return false;
  }
  log_.Note("window \"" + std::string(kLobbyTitle) + "\" takes messages at " + listener_->Path());
  return true;
}

std::int32_t Lobby::OnMessage(bool send, std::uint32_t message, std::int32_t wParam) {
  log_.Message(Direction::FromClient, send, message, wParam);
  // Only restore and minimise system commands change anything; every other message is just logged.
  if (message == kSysCommand) {
    if (wParam == kSysCommandRestore) emit restoreRequested();
    else if (wParam == kSysCommandMinimize) emit minimizeRequested();
  }
  // The client's restore and minimise are sends that wait for this answer.
  return 0;
}

Lobby::StartResult Lobby::StartClient() {
  auto refuse = [this](const std::string& why) {
    log_.Note("client not started: " + why);
    return StartResult{false, why, 0};
  };
  if (ClientRunning()) return refuse("it is already running (pid " + std::to_string(ClientPid()) + ")");

  LaunchRequest f;
  std::string why;
  // A bad form value is reported with its cause, e.g. "server "abc" is not a port number" for
  // "host:abc".
  auto server = ParseEndpoint(form_.server, &why);
  if (!server) return refuse("server " + why);
  f.server = *server;
  f.account = form_.account;
  f.location = form_.location;
  f.route = form_.route;
  // The proxy, its user and its password come from options and credentials, not from the form, so
  // the window cannot change them.
  if (options_.proxy) f.proxy = *options_.proxy;
  f.proxyUser = options_.proxyUser;
  f.proxyPassword = credentials_.proxyPassword;
  // Checked here because otherwise CheckLaunchFields would only report the empty default proxy
  // address.
  if (f.route == kRouteProxy && !options_.proxy) return refuse("route 5 needs a proxy (--proxy HOST:PORT)");

  std::string ticketNote;
  // A ticket that was given wins over issuing one; the option parser already forbids giving both.
  if (credentials_.ticket) {
    f.ticket = *credentials_.ticket;
    ticketNote = "ticket as given";
  } else if (!credentials_.secret.empty()) {
    // E.g. now() 1000 with validity 600 gives a ticket that expires at 1600.
    std::int64_t expiry = now() + options_.validity;
    f.ticket = IssueTicket(credentials_.secret, f.account, expiry);
    ticketNote = "ticket issued for " + f.account + ", valid until " +
                 QDateTime::fromSecsSinceEpoch(expiry).toString("HH:mm:ss").toStdString();
  } else {
    return refuse("no ticket: give --secret-file or --ticket");
  }
  // Runs after the ticket is chosen, so a given ticket is checked for "$" and control characters
  // too.
  if (auto bad = CheckLaunchFields(f)) return refuse(*bad);

  log_.Note(ticketNote + " (" + Shortened(f.ticket) + ")");
  log_.Note("starting " + clientProgram_ + " " + LoggableCommandLine(f));
  // One argument, no shell: nothing in a field can change what is run.
  process_.start(QString::fromStdString(clientProgram_), {QString::fromStdString(BuildCommandLine(f))});
  // This failure bypasses refuse; the errorOccurred handler notes FailedToStart instead. It waits
  // up to 5 s.
  if (!process_.waitForStarted(5000)) return StartResult{false, process_.errorString().toStdString(), 0};
  log_.Note("client started (pid " + std::to_string(ClientPid()) + ")");
  emit clientStateChanged();
  return StartResult{true, {}, ClientPid()};
}

void Lobby::OnClientFinished(int exitCode, QProcess::ExitStatus status) {
  // A crash exit carries no meaningful exit code, so only the kind of ending is logged.
  if (status == QProcess::CrashExit)
    log_.Note("client ended abnormally (killed by a signal or crashed)");
  else
    log_.Note("client ended with exit code " + std::to_string(exitCode));
  emit clientStateChanged();
}

bool Lobby::PostToClient(std::uint32_t message) {
  // The client's window is looked up by title at each post, so a restarted client is found without
  // re-registering it.
  if (messages_.Post(kTableTitle, message, 0, 0)) return true;
  log_.Note("no window \"" + std::string(kTableTitle) + "\": " + std::to_string(message) + " " +
            MessageName(Direction::ToClient, message, 0) + " not posted");
  return false;
}

}  // namespace zandorel
