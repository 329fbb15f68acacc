#include "session/pump_clock.h"

#include <algorithm>

#include "session/transport.h"

namespace zandorel {

void PumpClock::Start(std::int64_t origin, int period) {
  running_ = true;
  period_ = std::max(1, period);
  origin_ = origin;
  done_ = 0;
  Plan();
}

void PumpClock::Stop() {
  running_ = false;
  done_ = next_ = 0;
}

void PumpClock::Plan() {
  const int ahead = running_ ? TicksToPumpWork(c_) : 0;
  next_ = ahead == 0 ? 0 : done_ + ahead;
}

void PumpClock::Catch(std::int64_t now) {
  if (!running_ || now <= origin_) return;
  // A tick at the very time of the event has not happened yet: the event comes first.
  std::int64_t fallen = (now - origin_ - 1) / period_;
  if (next_ != 0) fallen = std::min(fallen, next_ - 1);
  if (fallen <= done_) return;
  CountQuietTicks(c_.st, fallen - done_);
  done_ = fallen;
}

std::optional<std::int64_t> PumpClock::Next() {
  Plan();
  if (next_ == 0) return std::nullopt;
  return origin_ + next_ * period_;
}

bool PumpClock::Tick() {
  if (!running_ || next_ == 0) return false;
  const std::int64_t tick = next_;
  CountQuietTicks(c_.st, tick - 1 - done_);
  done_ = tick;
  next_ = 0;
  const bool acted = PumpTick(c_);
  // The tick may have stopped the clock (a wait inside it let the switch be seen off).
  if (running_) Plan();
  return acted;
}

}  // namespace zandorel
