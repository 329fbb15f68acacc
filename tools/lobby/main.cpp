// The lobby stand-in: a window titled "Brannoch" that starts the table client and exchanges the
// lobby's window messages with it, so that the client can be run by hand and by tests.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "control_port.h"
#include "lobby.h"
#include "lobby_options.h"
#include "lobby_window.h"
#include "quit_on_signal.h"
#include "secret_file.h"
#include "server/secret_file.h"

namespace {

int Fail(const std::string& why, int status = 1) {
  std::fprintf(stderr, "zandorel-lobby: %s\n", why.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zandorel;
  auto parsed = ParseLobbyOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fputs(kLobbyUsage, stderr);
    return Fail(parsed.error, 2);
  }
  const LobbyOptions& options = *parsed.options;
  if (options.help) {
    std::fputs(kLobbyUsage, stdout);
    return 0;
  }

  LobbyCredentials credentials;
  credentials.ticket = options.ticket;
  std::vector<std::string> warnings;
  auto readSecret = [&warnings](const std::string& path, std::string& into) {
    SecretFile file = ReadSecretFile(path);
    if (!file.ok) return false;
    if (file.readableByOthers)
      warnings.push_back("warning: " + path + " can be read by other users; it should be mode 0600");
    into = std::move(file.content);
    return true;
  };
  // The ticket secret is read exactly as the game server reads it, so that both sign with the same one.
  if (!options.secretFile.empty()) {
    std::string error;
    auto secret = server::LoadSecret(options.secretFile, error);
    if (!secret) return Fail(error, 2);
    credentials.secret = std::move(*secret);
  }
  if (!options.proxyPasswordFile.empty() && !readSecret(options.proxyPasswordFile, credentials.proxyPassword))
    return Fail("the proxy password file " + options.proxyPasswordFile + " cannot be read or is empty", 2);

  QApplication app(argc, argv);
  QApplication::setApplicationName("zandorel-lobby");
  QuitOnSignals();

  // An absolute path: a bare name must not be looked up along PATH.
  std::string client = options.client.empty()
                           ? QCoreApplication::applicationDirPath().toStdString() + "/zandorel"
                           : QFileInfo(QString::fromStdString(options.client)).absoluteFilePath().toStdString();
  Lobby lobby(options, std::move(credentials), client);
  if (!options.logFile.empty() && !lobby.Log().AppendToFile(options.logFile))
    return Fail("cannot append to the log file " + options.logFile, 2);
  std::string error;
  if (!lobby.Listen(&error)) return Fail(error);
  for (const std::string& w : warnings) lobby.Log().Note(w);

  LobbyWindow window(lobby);
  std::unique_ptr<ControlPort> control;
  if (const char* path = std::getenv("ZANDOREL_LOBBY_CONTROL"); path && *path) {
    control = std::make_unique<ControlPort>(lobby, window);
    if (!control->Listen(path, &error)) return Fail(error);
    lobby.Log().Note(std::string("control socket at ") + path);
  }
  window.show();
  if (options.autostart) QTimer::singleShot(0, &lobby, [&lobby] { lobby.StartClient(); });
  return app.exec();
}
