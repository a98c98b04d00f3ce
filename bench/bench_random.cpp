// Randomize over a whole 500-segment session: the records drawn, normalized and
// written, then, in the window, the grid and the editor redrawn and the change
// recorded as one undo step. Budget: 16 ms each, also for the undo.
#include "main/editorwindow.h"
#include "random/randomizer.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/random/randomui.h"

#include <QAction>
#include <QCoreApplication>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

using namespace corvane;

namespace {

// The benchmarks' editor window with the random commands, every segment selected.
struct RandomWindow : bench::EditorWindow {
    explicit RandomWindow(int segments) : bench::EditorWindow(segments)
    {
        ui::installRandomUi(*window);
        select(1, segments);
    }
};

void BM_RandomizeAll500WithGridRedrawn(benchmark::State& state)
{
    RandomWindow w(kMaxSegments);
    QAction* randomize = w.window->action(QStringLiteral("mnuRndmSegs"));
    for (auto _ : state) {
        randomize->trigger();
        QCoreApplication::processEvents();
    }
    if (w.history->stack().count() == 0)
        state.SkipWithError("nothing was recorded");
}
BENCHMARK(BM_RandomizeAll500WithGridRedrawn)->Unit(benchmark::kMillisecond);

void BM_UndoOfRandomizeAll500(benchmark::State& state)
{
    RandomWindow w(kMaxSegments);
    w.window->action(QStringLiteral("mnuRndmSegs"))->trigger();
    bool undone = false;
    for (auto _ : state) {
        undone ? w.history->stack().redo() : w.history->stack().undo();
        undone = !undone;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_UndoOfRandomizeAll500)->Unit(benchmark::kMillisecond);

void BM_RandomizeTable500(benchmark::State& state)
{
    std::vector<SegmentRecord> table;
    for (int i = 1; i <= kMaxSegments; ++i)
        table.push_back(test::regularSegment(i));
    RandomPrefs prefs = defaultRandomPrefs();
    prefs.RndOptions = 0x1F; // every draw there is: flags, and starts that follow
    SeededUniformSource uniform;
    for (auto _ : state) {
        benchmark::DoNotOptimize(randomizeTable(table, 1, kMaxSegments, prefs, uniform));
    }
}
BENCHMARK(BM_RandomizeTable500)->Unit(benchmark::kMicrosecond);

} // namespace
