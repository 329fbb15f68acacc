// The sound device as the table meets it: how long after the core asks for an effect the device
// starts it (the set decoded ahead), and what opening the device with the whole set costs. Needs a
// sound server: bench/sound_figures.sh starts a private one with a null sink.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "automation/automation.h"
#include "media/sound.h"
#include "qt/app_ports.h"
#include "qt/sound_player.h"

namespace zandorel {
namespace {

using Clock = std::chrono::steady_clock;

// Builds a path to a subfolder of the sound set folder fixed at build time by ZANDOREL_SOUND_SET.
std::string Folder(const char* sub) { return std::string(ZANDOREL_SOUND_SET) + "/" + sub; }

// The resident size of this process in KiB, read from the second field of /proc/self/statm and
// counted at 4 KiB a page; both fields stay 0 if the file cannot be read.
long ResidentKib() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * 4;
}

// Waits, with the table's events running, until the player has decoded the whole set.
bool WaitPreloaded(SoundPlayer* player, int ms) {
  QEventLoop loop;
  bool done = false;
  // The loop ends on the first of two events: the player's preloaded signal, which sets done, or
  // the timer below.
  QObject::connect(player, &SoundPlayer::preloaded, &loop, [&] {
    done = true;
    loop.quit();
  });
  // After `ms` the timer quits the loop with done still false, so a set that never finishes
  // loading gives false instead of waiting forever.
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done;
}

void BM_OpenWithTheWholeSet(benchmark::State& state) {
  for (auto _ : state) {
    AutomationLog log;
    // Read before the port exists, so resident_kib is what opening and decoding the whole set
    // added.
    const long before = ResidentKib();
    const auto t0 = Clock::now();
    QtSound port(log, {Folder("music"), Folder("mirtol")});
    if (!port.Open()) {
      state.SkipWithError("no sound device");
      return;
    }
    const auto t1 = Clock::now();
    if (!WaitPreloaded(port.Player(), 10000)) {
      state.SkipWithError("the set did not load");
      return;
    }
    const auto t2 = Clock::now();
    // The timed iteration runs from before the port is built to the end of the preload; the
    // counters split it into open and preload.
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    state.counters["open_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    state.counters["preload_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
    state.counters["resident_kib"] = double(ResidentKib() - before);
  }
}
BENCHMARK(BM_OpenWithTheWholeSet)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EffectAskedToStarted(benchmark::State& state) {
  AutomationLog log;
  QtSound port(log, {Folder("music"), Folder("mirtol")});
  if (!port.Open() || !WaitPreloaded(port.Player(), 10000)) {
    state.SkipWithError("no sound device");
    return;
  }
  // Holds the start time as a raw steady-clock count, 0 meaning not started yet; the direct
  // connection runs the slot in the thread that emits started.
  std::atomic<Clock::rep> startedAt{0};
  QObject::connect(port.Player(), &SoundPlayer::started, port.Player(),
                   [&] { startedAt = Clock::now().time_since_epoch().count(); }, Qt::DirectConnection);
  Ports ports;
  ports.sound = &port;
  Client c(ports);
  c.st.sound.SoundFolder = Folder("mirtol") + "/";
  std::vector<double> latencies;
  for (auto _ : state) {
    startedAt = 0;
    const auto asked = Clock::now();
    PlayEffect(c, "sys070.wav");
    while (startedAt == 0) std::this_thread::yield();
    // Both times count from the steady clock's epoch, so their difference is the delay from asking
    // to starting.
    const double seconds = std::chrono::duration<double>(Clock::duration(startedAt.load()) - asked.time_since_epoch()).count();
    state.SetIterationTime(seconds);
    latencies.push_back(seconds * 1e6);
  }
  std::sort(latencies.begin(), latencies.end());
  if (!latencies.empty()) {
    // With 100 iterations the median is entry 50 and p90 entry 90 of the sorted times.
    state.counters["median_us"] = latencies[latencies.size() / 2];
    state.counters["p90_us"] = latencies[latencies.size() * 9 / 10];
  }
  StopSound(c);
}
BENCHMARK(BM_EffectAskedToStarted)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zandorel

int main(int argc, char** argv) {
  // The application object exists before any benchmark builds Qt objects such as the event loop
  // and timers.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
