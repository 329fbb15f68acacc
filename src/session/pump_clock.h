// The pump timer for a front end that lets it sleep: ticks that would find no work are not run but
// counted, so the table does not wake twenty times a second while it waits, and every tick that does
// run falls when and as it would have on a timer that never slept.
#pragma once
#include <cstdint>
#include <optional>

#include "session/client.h"

namespace zandorel {

// Times are milliseconds on any clock that only moves forward. The model's switch `TimerBong` stays
// what it always was; the front end reports it with Start and Stop. Around every event it hands to
// the core it calls Catch before and Next after, sets its one-shot timer to Next's answer or stops
// it, and calls Tick when that timer goes off. A wait that lets events through asks Next first.
class PumpClock {
 public:
  explicit PumpClock(Client& c) : c_(c) {}

  // The model's pump timer came on: its ticks fall every `period` ms after `origin`.
  void Start(std::int64_t origin, int period);
  // The model's pump timer went off.
  void Stop();
  bool Running() const { return running_; }
  int Period() const { return period_; }

  // Before an event at `now`: the ticks that fell before it are counted. They found no work (the
  // timer was set for the first that would), so only their counters move; a tick that fell due with
  // work is left for Tick, however late.
  void Catch(std::int64_t now);
  // After an event: the time of the next tick that will find work (past when a due tick is late), or
  // nothing while none will before another event.
  std::optional<std::int64_t> Next();
  // The one-shot timer went off: the quiet ticks before the one set are counted and that one runs.
  // PumpTick's answer (whether the tick did anything); false when no tick was set.
  bool Tick();

  // Where the clock stands, to be put back later (a table brought back to a saved point).
  struct Position {
    bool running = false;
    int period = 50;
    std::int64_t origin = 0, done = 0, next = 0;
  };
  Position Where() const { return {running_, period_, origin_, done_, next_}; }
  void PutBack(const Position& p) {
    running_ = p.running;
    period_ = p.period;
    origin_ = p.origin;
    done_ = p.done;
    next_ = p.next;
  }

 private:
  void Plan();

  Client& c_;
  bool running_ = false;
  int period_ = 50;
  std::int64_t origin_ = 0;
  // Ticks since the origin already run or counted, and the next one that will find work (0 for none).
  std::int64_t done_ = 0;
  std::int64_t next_ = 0;
};

}  // namespace zandorel
