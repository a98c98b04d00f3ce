// Randomize over a whole 500-segment session: the records drawn, normalized and
// written, then, in the window, the grid and the editor redrawn and the change
// recorded as one undo step. Budget: 16 ms each, also for the undo.
#include "app/lifecycle.h"
#include "random/randomizer.h"
#include "support/testworkspace.h"
#include "ui/app/edithistoryui.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/editorcontroller.h"
#include "ui/random/randomui.h"
#include "ui/session/tableeditui.h"

#include <QAction>
#include <QCoreApplication>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

using namespace corvane;

namespace {

// The main window with the editor, table commands, undo history and random
// commands on a session of regular segments, every one of them selected.
struct RandomWindow {
    test::TestWorkspace tw;
    std::unique_ptr<ui::MainWindow> window;
    ui::EditHistoryUi* history = nullptr;

    explicit RandomWindow(int segments)
    {
        test::writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<ui::MainWindow>(*tw);
        history = ui::installEditHistoryUi(*window);
        ui::installTableEditUi(*window);
        ui::installEditorUi(*window);
        ui::installRandomUi(*window);
        window->show();
        std::vector<SegmentRecord> records;
        for (int i = 1; i <= segments; ++i)
            records.push_back(test::regularSegment(i));
        const QString path = tw.path(QStringLiteral("bench.KR2"));
        test::writeSession(path, records);
        window->openSessionFile(path);
        QCoreApplication::processEvents();
        tw->session.selectionStart = 1;
        tw->session.selectionFinish = segments;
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
