// What the table costs to show, core and view together, offscreen at full scale (a 1040 × 796 window).
// The painting benchmarks count the CPU time of the whole process, should the painter hand work to
// other threads (the view draws in bands so that it does not).
//   BM_ShowDealtHand: seventeen dealt cards shown as the deal shows them (faces loaded, laid out in
//     slot order, ordered), then the view brought up to date and repainted.
//   BM_RelayAfterSort: the sort button on a hand of twenty, which switches order each time (every face
//     changes), then the view brought up to date and repainted.
//   BM_TurnUpdateShown: a play shown: the right seat's pair with a wild card, after a bomb, arriving as
//     data on the socket, dispatched by the pump's ticks to the turn handler, then the view brought up
//     to date and repainted. Each run starts from a fresh table in the same state (not timed).
//   BM_SettlementShown: the round's result arriving the same way: the hands revealed, the sheet
//     filled and its window shown over the table, and both windows brought up to date and painted;
//     in the second round of the table (the sheet's window has been up before).
//   BM_FirstSettlementShown: the same in the table's first round, the sheet's window coming up for
//     the first time.
//   BM_PumpTickIdle: one pump tick with nothing due: the app then leaves the view alone.
//   BM_PumpTickUnchangedView: one pump tick followed by bringing the view up to date when nothing
//     visible changed (the view finds that out and repaints nothing).
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_table_view --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <memory>

#include "chrome/layout.h"
#include "flow/hand_display.h"
#include "flow/table_play.h"
#include "media/card_face.h"
#include "media/picture_tables.h"
#include "qt/form_view.h"
#include "session/round_reset.h"
#include "session/transport.h"
#include "tablepic/demo_table.h"

namespace zandorel {
namespace {

// Counts the paints, so that a run can tell the view really drew.
struct PaintCounter : QObject {
  long paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

struct Table {
  PaintCounter paints;
  Client c{Ports{}};
  std::unique_ptr<FormView> view;

  Table() {
    SizeTableWindow(c, 1280, 1024);
    FillPictureTables(c.st);
    LayoutFirstPass(c);
    c.forms.main.loaded = c.forms.main.visible = true;
    LayoutSecondPass(c);
    ResetTableDisplay(c);
    c.st.round.RoundInProgress = true;
    view = std::make_unique<FormView>(c.forms.main, true, [](const InputEvent&) {});
    view->installEventFilter(&paints);
    Show();
  }
  // As after every event in the client: the view is brought up to date, and the event loop then
  // paints what changed.
  void Show() {
    view->Sync();
    QCoreApplication::processEvents();
  }
  // A fresh deck's cards from `first` on, one per slot, shown as the deal shows them.
  void Deal(int n, int first) {
    const auto deck = NewDeck(9);
    SeatRecord& own = c.st.Seats[0];
    own.CardCount = std::int16_t(n);
    for (int i = 0; i < n; ++i) {
      own.HandSlots[std::size_t(i)] = {deck[std::size_t((first + 7 * i) % kDeckSize)], std::int16_t(i)};
      ShowCardFace(c, 0, i, CardFace(own.HandSlots[std::size_t(i)].card));
      c.forms.main.cardImage0[std::size_t(i)].top = c.st.round.HandBaseTop;
    }
    LayOutOwnHand(c);
    SortHand(c, 0, n, false, 0);
  }
};

// Made once the application exists and gone before it ends.
std::unique_ptr<Table> shared;
Table& Shared() {
  if (!shared) shared = std::make_unique<Table>();
  return *shared;
}

void BM_ShowDealtHand(benchmark::State& state) {
  Table& t = Shared();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetTableDisplay(t.c);
    t.Show();
    state.ResumeTiming();
    t.Deal(17, ++round);
    t.Show();
  }
  state.counters["paints"] = benchmark::Counter(double(t.paints.paints), benchmark::Counter::kAvgIterations);
  t.paints.paints = 0;
}
BENCHMARK(BM_ShowDealtHand)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_RelayAfterSort(benchmark::State& state) {
  Table& t = Shared();
  ResetTableDisplay(t.c);
  t.Deal(20, 3);
  t.Show();
  t.paints.paints = 0;
  for (auto _ : state) {
    OnSortButton(t.c);
    t.Show();
  }
  state.counters["paints"] = benchmark::Counter(double(t.paints.paints), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RelayAfterSort)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A table of the round the pictures in docs/ show, with a view of each of its windows.
struct PlayedTable {
  PaintCounter paints;
  DemoTable table{false};
  std::unique_ptr<FormView> view;
  std::unique_ptr<FormView> sheet;
  PlayedTable() {
    Client& c = table.client();
    view = std::make_unique<FormView>(c.forms.main, true, [](const InputEvent&) {});
    sheet = std::make_unique<FormView>(c.forms.score, false, [](const InputEvent&) {});
    view->installEventFilter(&paints);
    sheet->installEventFilter(&paints);
  }
  void Show() {
    view->Sync();
    sheet->Sync();
    QCoreApplication::processEvents();
  }
};

// Runs `before` and `timed` on a fresh table each iteration, timing only `timed` and the view.
template <class Before, class Timed>
void OnFreshTables(benchmark::State& state, Before before, Timed timed) {
  long paints = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto t = std::make_unique<PlayedTable>();
    before(t->table);
    t->Show();
    t->paints.paints = 0;
    state.ResumeTiming();
    timed(t->table);
    t->Show();
    state.PauseTiming();
    paints += t->paints.paints;
    t.reset();
    state.ResumeTiming();
  }
  state.counters["paints"] = benchmark::Counter(double(paints), benchmark::Counter::kAvgIterations);
}

void BM_TurnUpdateShown(benchmark::State& state) {
  OnFreshTables(
      state, [](DemoTable& t) { t.PlayFirstTrick(); }, [](DemoTable& t) { t.Receive(DemoTable::SecondLead()); });
}
BENCHMARK(BM_TurnUpdateShown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(200);

// The settlement of a round after the first: the sheet's window has been shown and closed before,
// and the figures on it are new (the stake was higher this time).
void BM_SettlementShown(benchmark::State& state) {
  OnFreshTables(
      state,
      [](DemoTable& t) {
        t.PlayToOwnTurn();
        t.PlayToSettlement();
        t.PlayNextRoundToLastTrick();
      },
      [](DemoTable& t) {
        auto result = DemoTable::Result();
        result.roomStake = 20;
        for (auto& row : result.rows) row.total *= 2, row.finalScore *= 2;
        t.Receive(result);
      });
}
BENCHMARK(BM_SettlementShown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(100);

// The first settlement a client shows: its sheet's window comes up for the first time.
void BM_FirstSettlementShown(benchmark::State& state) {
  OnFreshTables(
      state, [](DemoTable& t) { t.PlayToOwnTurn(); t.PlayToLastTrick(); }, [](DemoTable& t) { t.Receive(DemoTable::Result()); });
}
BENCHMARK(BM_FirstSettlementShown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->Iterations(100);

void BM_PumpTickIdle(benchmark::State& state) {
  Table& t = Shared();
  t.Show();
  for (auto _ : state) {
    const bool acted = PumpTick(t.c);
    if (acted) t.view->Sync();
    benchmark::DoNotOptimize(acted);
  }
}
BENCHMARK(BM_PumpTickIdle);

void BM_PumpTickUnchangedView(benchmark::State& state) {
  Table& t = Shared();
  t.Show();
  for (auto _ : state) {
    benchmark::DoNotOptimize(PumpTick(t.c));
    t.view->Sync();
  }
}
BENCHMARK(BM_PumpTickUnchangedView);

}  // namespace
}  // namespace zandorel

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zandorel::shared.reset();
  return 0;
}
