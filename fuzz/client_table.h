// The client core on fake ports and virtual time, for the client's fuzz targets: the test suite's
// fake table, with the program's end taken as the end of the run (the error path is a defined
// answer), and the input's events applied to it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "records.h"
#include "support/fake_table.h"

namespace zandorel::fuzz {

using testing::FakeTable;
using testing::ProgramEnded;

// Runs `steps` on a table; an ended program ends the run quietly.
template <class Steps>
void RunTable(Steps steps) {
  try {
    steps();
  } catch (const ProgramEnded&) {
  }
}

// One table for the whole process: `prepare` brings it, built, to the point every run starts from,
// and each run has the table at that point and leaves it there: the table is put back when the run
// ends. A restored table is the saved one (tests/automation/saved_table_test.cpp), so runs stay
// apart; building the client, its windows and its handlers anew for each run cost more than most
// runs themselves. Putting it back at the end, not the start, lets a run end with the heap as it
// began, so that libFuzzer's leak check does not run the input a second time.
class ReusedTable {
 public:
  // The table for one run; it is put back to the saved point when the lease ends.
  class Lease {
   public:
    explicit Lease(ReusedTable* owner) : owner_(owner) {}
    Lease(Lease&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;
    ~Lease() {
      if (owner_) owner_->table_.RestoreFrom(owner_->saved_);
    }
    explicit operator bool() const { return owner_ != nullptr; }
    FakeTable& operator*() const { return owner_->table_; }
    FakeTable* operator->() const { return &owner_->table_; }

   private:
    ReusedTable* owner_;
  };

  // `prepare` returns false when the table cannot get there; every run is then empty.
  template <class Prepare>
  explicit ReusedTable(Prepare prepare) {
    ready_ = prepare(table_);
    table_.SaveTo(saved_);
  }
  // The table at the saved point, or an empty lease when it never got there.
  Lease Fresh() { return Lease(ready_ ? this : nullptr); }

 private:
  FakeTable table_;
  FakeTable::Saved saved_;
  bool ready_ = false;
};

// Runs `steps` on a table started on the direct route, once it has connected and sent the login.
template <class Steps>
void OnConnectedTable(Steps steps) {
  static ReusedTable reused([](FakeTable& t) {
    if (!t.Start()) return false;
    bool ended = false;
    RunTable([&] {
      ended = true;
      t.Advance(100);
      ended = false;
    });
    return !ended;
  });
  if (ReusedTable::Lease t = reused.Fresh()) RunTable([&] { steps(*t); });
}

// A table as built, before its start: for the targets that start it themselves.
inline ReusedTable::Lease BuiltTable() {
  static ReusedTable reused([](FakeTable&) { return true; });
  return reused.Fresh();
}

// Arrival records until the input ends: [length][time][bytes]. Time byte 255 drops the link
// instead of letting time pass (the reconnect path); any other value lets value × 10 ms pass after
// the bytes arrived, so that pump ticks run between arrivals.
inline void DeliverArrivals(FakeTable& t, Records& in) {
  while (!in.Done()) {
    const std::size_t length = in.ChunkLength();
    const std::uint8_t time = in.Byte();
    const auto bytes = in.Take(length);
    t.Deliver(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (time == 255) {
      t.socket.state = sock::Closed;
      t.Advance(50);
    } else {
      t.Advance(time * 10);
    }
  }
  t.Advance(500);
}

}  // namespace zandorel::fuzz
