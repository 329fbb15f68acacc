// The sound port on a real device: a PulseAudio server of the test's own with one null sink, whose
// monitor is recorded to hear what the port played (skipped where no PulseAudio server can run);
// and the port with no device at all.
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdlib>

#include "automation/automation.h"
#include "qt/app_ports.h"

namespace zandorel::testing {
namespace {

void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

template <class Done>
bool WaitFor(Done done, int ms) {
  for (int waited = 0; waited < ms && !done(); waited += 20) Wait(20);
  return done();
}

// A private PulseAudio server with one null sink, in a runtime folder of its own; this process
// and the recorder are pointed at it and nowhere else.
class NullSinkServer {
 public:
  static constexpr const char* kSink = "zandorel_test";

  // Empty when the server runs, else why it could not.
  QString Start() {
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty()) return "pulseaudio is not installed";
    if (QStandardPaths::findExecutable("parec").isEmpty()) return "parec (pulseaudio-utils) is not installed";
    if (!dir_.isValid()) return "no temporary folder";
    const QString runtime = dir_.path() + "/rt";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("HOME", dir_.path());
    env_.insert("XDG_RUNTIME_DIR", runtime);
    env_.insert("PULSE_RUNTIME_PATH", runtime + "/pulse");
    env_.remove("PULSE_SERVER");
    server_.setProcessEnvironment(env_);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.setStandardOutputFile(QProcess::nullDevice());
    // Not daemonised, so that it stays our child; never idle-exits; no shared memory, so that it
    // also runs as root in a container.
    server_.start("pulseaudio", {"--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "--disable-shm=yes",
                                 "--use-pid-file=no", "-n", "--log-level=error",
                                 QString("--load=module-null-sink sink_name=%1 rate=16000 channels=1").arg(kSink),
                                 "--load=module-native-protocol-unix"});
    const QString socket = runtime + "/pulse/native";
    if (!server_.waitForStarted(5000)) return "pulseaudio did not start";
    if (!WaitFor([&] { return QFile::exists(socket) || server_.state() != QProcess::Running; }, 8000) ||
        server_.state() != QProcess::Running)
      return "pulseaudio could not run here (exit code " + QString::number(server_.exitCode()) + ")";
    server = "unix:" + socket;
    cookie = dir_.path() + "/.config/pulse/cookie";
    setenv("PULSE_SERVER", server.toLocal8Bit().constData(), 1);
    setenv("PULSE_COOKIE", cookie.toLocal8Bit().constData(), 1);
    return {};
  }
  ~NullSinkServer() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.kill();
    server_.waitForFinished(3000);
  }

  QString server, cookie;

 private:
  QTemporaryDir dir_;
  QProcessEnvironment env_;
  QProcess server_;
};

// What the sink played, as 16-bit samples at 16 kHz, collected as they come.
class MonitorRecorder {
 public:
  static constexpr int kRate = 16000;
  bool Start(const NullSinkServer& s) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", s.server);
    env.insert("PULSE_COOKIE", s.cookie);
    parec_.setProcessEnvironment(env);
    QObject::connect(&parec_, &QProcess::readyReadStandardOutput, [this] { data_ += parec_.readAllStandardOutput(); });
    parec_.start("parec", {"-d", QString(NullSinkServer::kSink) + ".monitor", "--format=s16le", "--rate=16000",
                           "--channels=1", "--raw", "--latency-msec=20"});
    return parec_.waitForStarted(3000) && WaitFor([this] { return data_.size() > 0; }, 5000);
  }
  ~MonitorRecorder() {
    parec_.kill();
    parec_.waitForFinished(3000);
  }
  // The sample count so far: a mark to measure from.
  qsizetype Mark() const { return data_.size() / 2; }
  // Root mean square of samples [from, to), full scale 1.0.
  double Rms(qsizetype from, qsizetype to) const {
    double sum = 0;
    const auto* samples = reinterpret_cast<const qint16*>(data_.constData());
    for (qsizetype i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) / 32768.0 : 0.0;
  }
  // The quietest of the 100 ms pieces between the marks.
  double QuietestPiece(qsizetype from, qsizetype to) const {
    double least = 1.0;
    for (qsizetype at = from; at + kRate / 10 <= to; at += kRate / 10) least = std::min(least, Rms(at, at + kRate / 10));
    return least;
  }

 private:
  QProcess parec_;
  QByteArray data_;
};

// Qt keeps one link to the sound server for the life of the process: the tests of one process
// share one server, and the test without a device runs only where none was used yet.
bool serverUsed = false;

class SoundDevice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sink = new NullSinkServer;
    why = sink->Start();
    serverUsed = serverUsed || why.isEmpty();
  }
  static void TearDownTestSuite() {
    delete sink;
    sink = nullptr;
  }
  void SetUp() override {
    if (!why.isEmpty()) GTEST_SKIP() << "no PulseAudio server for the device test: " << why.toStdString();
    ASSERT_TRUE(port.Open()) << "the null sink is a device";
    ASSERT_TRUE(recorder.Start(*sink)) << "the sink's monitor records";
  }
  // Listens for `ms` and returns the marks around it. The monitor records silence too, so a
  // window with few samples would prove nothing.
  std::pair<qsizetype, qsizetype> Listen(int ms) {
    qsizetype from = recorder.Mark();
    Wait(ms);
    EXPECT_GT(recorder.Mark() - from, qsizetype(ms) * MonitorRecorder::kRate / 1000 / 2) << "the monitor keeps recording";
    return {from, recorder.Mark()};
  }

  static std::string Sound(const char* file) { return std::string(ZANDOREL_SOURCE_DIR) + "/assets/sounds/" + file; }

  static inline NullSinkServer* sink = nullptr;
  static inline QString why;
  AutomationLog log;
  QtSound port{log, {Sound("music"), Sound("mirtol")}};
  MonitorRecorder recorder;
};

constexpr double kSilent = 0.001;  // -60 dB
constexpr double kHeard = 0.01;    // -40 dB

TEST_F(SoundDevice, ALoopGoesOnUntilStoppedAndItsVolumeFollowsTheAttenuation) {
  auto [q0, q1] = Listen(300);
  EXPECT_LT(recorder.Rms(q0, q1), kSilent) << "nothing plays before the first sound";

  // The warning is 0.15 s long: a second and a half later only the loop can still be sounding.
  ASSERT_TRUE(port.Play(Sound("music/tishi.wav"), true));
  ASSERT_TRUE(port.SetVolume(0));
  Wait(1500);
  auto [a0, a1] = Listen(600);
  EXPECT_GT(recorder.QuietestPiece(a0, a1), kHeard) << "every tenth of a second of the loop is heard";
  const double full = recorder.Rms(a0, a1);

  ASSERT_TRUE(port.SetVolume(-2000));
  Wait(300);
  auto [b0, b1] = Listen(600);
  EXPECT_NEAR(recorder.Rms(b0, b1) / full, 0.1, 0.03) << "20 dB down is a tenth of the amplitude";

  ASSERT_TRUE(port.Stop());
  Wait(300);
  auto [s0, s1] = Listen(600);
  EXPECT_LT(recorder.Rms(s0, s1), kSilent) << "a stop stops the loop";
}

TEST_F(SoundDevice, ANewSoundEndsTheLoopBeforeIt) {
  ASSERT_TRUE(port.Play(Sound("music/majiang.wav"), true));
  Wait(800);
  auto [m0, m1] = Listen(400);
  EXPECT_GT(recorder.Rms(m0, m1), kHeard) << "the background loop plays";

  // A short click, once: when it is over nothing is left sounding.
  ASSERT_TRUE(port.Play(Sound("mirtol/sys020.wav"), false));
  Wait(600);
  auto [e0, e1] = Listen(600);
  EXPECT_LT(recorder.Rms(e0, e1), kSilent);

  // A file that cannot be played plays nothing, and still ends the sound before it.
  ASSERT_TRUE(port.Play(Sound("music/majiang.wav"), true));
  Wait(600);
  EXPECT_FALSE(port.Play(Sound("mirtol/missing.wav"), false));
  Wait(300);
  auto [n0, n1] = Listen(600);
  EXPECT_LT(recorder.Rms(n0, n1), kSilent);
}

TEST(SoundPortWithoutDevice, OpenFailsAndEveryPlayIsStillRecorded) {
  if (serverUsed) GTEST_SKIP() << "this process already holds a link to a sound server";
  setenv("PULSE_SERVER", "unix:/nonexistent/zandorel/native", 1);
  AutomationLog log;
  log.recording = true;  // as with the automation port on
  QtSound port(log, {});
  EXPECT_FALSE(port.Open());
  EXPECT_FALSE(port.Play("/x/../common/mirtol/sys070.wav", false));
  EXPECT_TRUE(port.SetVolume(-300));
  EXPECT_TRUE(port.Stop());
  ASSERT_EQ(log.sounds.size(), 1u);
  EXPECT_EQ(log.sounds[0].file, "/x/../common/mirtol/sys070.wav");
  EXPECT_FALSE(log.sounds[0].loop);
  EXPECT_EQ(log.sounds[0].volume, -300);
}

}  // namespace
}  // namespace zandorel::testing
