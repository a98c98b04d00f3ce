// Undo and redo in the window on large sessions: one undo or redo of a set-all
// over 500 segments, of a paste of 100 segments into 400, and a value change
// with its undo step recorded and the grid redrawn. Budget: 16 ms each.
#include "main/editorwindow.h"

#include <QAction>
#include <QSlider>
#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

using HistoryWindow = bench::EditorWindow;

// Times undo and redo alternately; each iteration is one of them.
void undoRedoLoop(benchmark::State& state, HistoryWindow& w)
{
    if (w.history->stack().count() != 1) {
        state.SkipWithError("the change was not one undo step");
        return;
    }
    bool undone = false;
    for (auto _ : state) {
        if (undone)
            w.history->stack().redo();
        else
            w.history->stack().undo();
        undone = !undone;
        HistoryWindow::nextFrame();
    }
}

void BM_UndoRedoSetAllOver500(benchmark::State& state)
{
    HistoryWindow w(kMaxSegments);
    w.select(1, kMaxSegments);
    w.editor->openSetAllEditing(1);
    w.editor->valueSlider()->setValue(w.editor->valueSlider()->value() + 10);
    undoRedoLoop(state, w);
}
BENCHMARK(BM_UndoRedoSetAllOver500)->Unit(benchmark::kMillisecond);

void BM_UndoRedoPaste100Into400(benchmark::State& state)
{
    HistoryWindow w(400);
    w.select(1, 100);
    w.window->action(QStringLiteral("mnuCopy"))->trigger();
    w.history->stack().clear();
    w.editor->moveToSegment(200);
    w.window->action(QStringLiteral("mnuPaste"))->trigger();
    if (w.tw->session.segmentCount != 500)
        state.SkipWithError("the paste did not make 500 segments");
    undoRedoLoop(state, w);
}
BENCHMARK(BM_UndoRedoPaste100Into400)->Unit(benchmark::kMillisecond);

void BM_ValueChangeRecordedAndGridRedrawn500(benchmark::State& state)
{
    HistoryWindow w(kMaxSegments);
    w.editor->moveToSegment(250);
    w.editor->openParamEditing(1);
    QSlider* slider = w.editor->valueSlider();
    int value = 100;
    for (auto _ : state) {
        value = value == 100 ? 110 : 100;
        slider->setValue(value); // field, record stored, undo step, grid and totals redrawn
        HistoryWindow::nextFrame();
    }
    if (w.history->stack().count() != 1)
        state.SkipWithError("a run of changes on one field should be one step");
}
BENCHMARK(BM_ValueChangeRecordedAndGridRedrawn500)->Unit(benchmark::kMillisecond);

} // namespace
