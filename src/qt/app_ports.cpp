/*
 * Implements the ports on Qt. The TCP socket's state maps to the table's codes, and dialogs,
 * browsing and shell opens go to an automation log. Waits keep the event loop turning, and system
 * queries read the screen, environment variables and uname. The sound player lives on its own
 * thread: Play, Stop and SetVolume queue work to it and return at once. Play fails only with no
 * player or a file that fails IsPlayableWav, while Stop and SetVolume always report success.
 */
#include "qt/app_ports.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "qt/sound_player.h"
#include "qt/wav_header.h"
#include "qt/window_messages.h"

namespace zandorel {

QtSocket::QtSocket() {
  QObject::connect(&socket_, &QTcpSocket::readyRead, this, [this] {
    if (onData) onData();
  });
  QObject::connect(&socket_, &QTcpSocket::disconnected, this, [this] {
    if (onClose) onClose();
  });
  QObject::connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    // An error while still connected leaves failed_ unset. Otherwise State reports Error until the
    // next Connect or Close.
    if (socket_.state() != QAbstractSocket::ConnectedState) failed_ = true;
    StateChanged();
  });
  QObject::connect(&socket_, &QTcpSocket::stateChanged, this, [this] { StateChanged(); });
  socket_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

void QtSocket::StateChanged() {
  // Queued, so onStateChanged runs on a later pass of the event loop, not inside the socket's own
  // signal.
  QMetaObject::invokeMethod(this, [this] {
    if (onStateChanged) onStateChanged();
  }, Qt::QueuedConnection);
}

void QtSocket::Connect() {
  failed_ = false;
  socket_.connectToHost(QString::fromStdString(host_), quint16(port_));
}

void QtSocket::Close() {
  failed_ = false;
  // Pending writes are flushed only while connected, because abort drops the socket at once with
  // anything still buffered.
  if (socket_.state() == QAbstractSocket::ConnectedState) socket_.flush();
  socket_.abort();
}

int QtSocket::State() const {
  if (failed_) return sock::Error;
  switch (socket_.state()) {
    case QAbstractSocket::UnconnectedState: return sock::Closed;
    // Host lookup gives 4, which none of the sock constants names.
    case QAbstractSocket::HostLookupState: return 4;
    case QAbstractSocket::ConnectingState: return sock::Connecting;
    case QAbstractSocket::ConnectedState: return sock::Connected;
    case QAbstractSocket::ClosingState: return sock::Closing;
    default: return sock::Open;
  }
}

void QtSocket::Send(std::span<const std::uint8_t> bytes) {
  // Bytes sent before the connection is up are dropped, not queued.
  if (socket_.state() != QAbstractSocket::ConnectedState) return;
  socket_.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
  socket_.flush();
}

std::vector<std::uint8_t> QtSocket::GetData() {
  QByteArray all = socket_.readAll();
  return std::vector<std::uint8_t>(all.begin(), all.end());
}

void QtDialogs::MessageBox(const std::string& text, const std::string& title) {
  log_.Record(AutomationLog::Dialog{title, text});
  // Automated runs print the dialog to stdout and return without any modal box. The log entry is
  // recorded either way.
  if (automated_) {
    std::printf("DIALOG %s|%s\n", title.c_str(), text.c_str());
    std::fflush(stdout);
    return;
  }
  if (beforeShow) beforeShow();
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title.empty() ? "Zandorel" : title),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
}

void QtWait::WaitWithEvents(int milliseconds) {
  if (beforeWait) beforeWait();
  QElapsedTimer clock;  // monotonic: the wait also ends across midnight
  clock.start();
  // The loop runs at least once even for zero milliseconds, and the 1 ms sleep keeps it from
  // spinning while no events come.
  while (clock.elapsed() <= milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
}

void QtWait::WaitUntil(const std::function<bool()>& done) {
  if (beforeWait) beforeWait();
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // done is checked again after the events, so a condition they meet ends the wait without a
    // sleep.
    if (!done()) QThread::msleep(2);
  }
}

void QtWait::Sleep(int milliseconds) { QThread::msleep(std::uint32_t(milliseconds)); }

void QtBrowser::Navigate(int panel, const std::string& url) {
  log_.Record(AutomationLog::Browse{panel, url, true});
  if (onNavigate) onNavigate(panel, url);
}

void QtShell::Open(const std::string& target) {
  log_.RecordShell(target);
  if (!automated_) QDesktopServices::openUrl(QUrl(QString::fromStdString(target)));
}

void QtSystem::EndProgram() {
  if (beforeEnd) beforeEnd();
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit skips destructors and atexit handlers, hence the explicit flushes; beforeEnd is the last
  // hook that runs.
  std::_Exit(0);
}

bool QtSystem::OtherInstanceRunning() {
  std::string dir = WindowFolder();
  // With no folder, or a lock file that cannot be opened, the check reports no other instance.
  if (dir.empty()) return false;
  std::string path = dir + "/Zandorel.lock";
  lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockFd_ < 0) return false;
  // Held for the life of the process; the system lets go of it however the process ends.
  return ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0;
}

namespace {
// ZANDOREL_SCREEN=WxH stands in for the screen's size, to try the table at another size.
bool ScreenOverride(int& w, int& h) {
  const char* env = std::getenv("ZANDOREL_SCREEN");
  // For example, ZANDOREL_SCREEN=1280x800 gives 1280 and 800. A missing, malformed or non-positive
  // value falls through to the primary screen.
  return env && std::sscanf(env, "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}
}  // namespace

int QtSystem::ScreenWidthPixels() {
  int w, h;
  if (ScreenOverride(w, h)) return w;
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 1024;
}

int QtSystem::ScreenHeightPixels() {
  int w, h;
  if (ScreenOverride(w, h)) return h;
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

double SecondsSinceMidnightNow() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

double QtSystem::SecondsSinceMidnight() { return SecondsSinceMidnightNow(); }

OsVersion QtSystem::Version() {
  // Not the NT family: the version test of the small windows fails here.
  OsVersion v;
  utsname u{};
  // Only the leading number of the release is kept, so a release beginning "6." gives major 6;
  // minor stays 0.
  if (::uname(&u) == 0) v.major = std::atoi(u.release);
  v.platformId = 0;
  return v;
}

std::string QtSystem::SiteHost() {
  // An empty ZANDOREL_SITE counts as unset, and the compiled-in ZANDOREL_SITE_HOST is used.
  if (const char* env = std::getenv("ZANDOREL_SITE"); env && *env) return env;
  return ZANDOREL_SITE_HOST;
}

}  // namespace zandorel

namespace zandorel {

QtSound::QtSound(AutomationLog& log, std::vector<std::string> preloadFolders)
    : log_(log), folders_(std::move(preloadFolders)) {}

QtSound::~QtSound() {
  // Quitting emits finished, which schedules the player's deletion. Waiting keeps the thread alive
  // until it has stopped.
  thread_.quit();
  thread_.wait();
}

bool QtSound::Open() {
  // A second Open keeps the running player and preloads nothing more.
  if (player_) return true;
  if (QMediaDevices::audioOutputs().isEmpty()) return false;
  QStringList files;
  for (const std::string& folder : folders_) {
    QDir dir(QString::fromStdString(folder));
    // Only files whose header passes IsPlayableWav are preloaded, in name order within each
    // folder.
    for (const QString& name : dir.entryList({"*.wav"}, QDir::Files, QDir::Name))
      if (IsPlayableWav(dir.filePath(name).toStdString())) files << dir.filePath(name);
  }
  thread_.setObjectName("sound");
  player_ = new SoundPlayer;
  player_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, player_, &QObject::deleteLater);
  thread_.start();
  // The player now lives on thread_, so this call and every later one is queued to run there.
  QMetaObject::invokeMethod(player_, [p = player_, files] { p->Preload(files); }, Qt::QueuedConnection);
  return true;
}

bool QtSound::Play(const std::string& path, bool loop) {
  log_.Record(AutomationLog::Sound{path, loop, 0});
  // Recorded before any check, so the log sees every request, including failed ones.
  if (!player_) return false;
  // A file that cannot be played plays nothing, yet still ends the sound before it: one sound at
  // a time. Its header is read here, a few bytes from the disk, never the device.
  bool good = playable_.count(path) || IsPlayableWav(path);
  if (!good) {
    Stop();
    return false;
  }
  // A path that passed once skips the header read on later plays.
  playable_.insert(path);
  QMetaObject::invokeMethod(player_, [p = player_, file = QString::fromStdString(path), loop] { p->Play(file, loop); },
                            Qt::QueuedConnection);
  return true;
}

bool QtSound::Stop() {
  if (player_) QMetaObject::invokeMethod(player_, [p = player_] { p->Stop(); }, Qt::QueuedConnection);
  // Always true, so StopSound never clears VoiceOn through this port.
  return true;
}

bool QtSound::SetVolume(int hundredthsOfDecibel) {
  // The volume is written onto the most recently logged sound.
  if (!log_.sounds.empty()) log_.sounds.back().volume = hundredthsOfDecibel;
  // DeviceVolume converts the attenuation for the player. Success is reported before the queued
  // call runs.
  if (player_)
    QMetaObject::invokeMethod(player_, [p = player_, v = DeviceVolume(hundredthsOfDecibel)] { p->SetVolume(v); },
                              Qt::QueuedConnection);
  return true;
}

}  // namespace zandorel
