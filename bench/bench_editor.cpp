// The segment editor on a 500-segment session: one value change with the record
// stored and the grid and totals redrawn (through the widgets, offscreen),
// set-all over every segment (core and widgets), and the grid scrolled through
// the whole session by the wheel and by the Down key, with the worst frame.
#include "main/editorwindow.h"
#include "editor/segmenteditor.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorcontroller.h"
#include "ui/editor/gridpanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>
#include <QSlider>
#include <benchmark/benchmark.h>
#include <memory>

using namespace corvane;

namespace {

using bench::EditorWindow;

void BM_ValueChangeStoredAndGridRedrawn500(benchmark::State& state)
{
    EditorWindow w(kMaxSegments);
    w.editor->moveToSegment(250);
    w.editor->openParamEditing(1);
    QSlider* slider = w.editor->valueSlider();
    int value = 100;
    for (auto _ : state) {
        value = value == 100 ? 110 : 100;
        slider->setValue(value); // field, send, record stored, grid and totals redrawn
        EditorWindow::nextFrame();
    }
    if (w.tw->session.segmentInEditor != 250 || !w.tw->session.sessionModified)
        state.SkipWithError("the change did not reach the record");
}
BENCHMARK(BM_ValueChangeStoredAndGridRedrawn500)->Unit(benchmark::kMillisecond);

void BM_SetAllOverWholeSession500(benchmark::State& state)
{
    EditorWindow w(kMaxSegments);
    w.tw->session.selectionStart = 1;
    w.tw->session.selectionFinish = kMaxSegments;
    w.editor->openSetAllEditing(2);
    QSlider* slider = w.editor->valueSlider();
    int value = 14;
    for (auto _ : state) {
        value = value == 14 ? 13 : 14;
        slider->setValue(value); // all 500 records normalized and written, grid redrawn
        EditorWindow::nextFrame();
    }
}
BENCHMARK(BM_SetAllOverWholeSession500)->Unit(benchmark::kMillisecond);

// Runs `step` until `done`, one frame per step; the worst frame in milliseconds.
template <typename Step, typename Done>
double worstFrame(Step step, Done done)
{
    double worst = 0;
    QElapsedTimer timer;
    while (!done()) {
        timer.start();
        step();
        EditorWindow::nextFrame();
        worst = std::max(worst, timer.nsecsElapsed() / 1e6);
    }
    return worst;
}

void BM_WheelScrollsTheGridThrough500(benchmark::State& state)
{
    EditorWindow w(kMaxSegments);
    ui::GridView* view = w.editor->gridPanel()->grid();
    QWidget* viewport = view->viewport();
    const auto notch = [&](int delta) {
        const QPoint at = viewport->rect().center();
        QWheelEvent event(at, viewport->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &event);
    };
    const int lastTop = kMaxSegments - view->wholeRowsShown() + 1;
    double worst = 0;
    for (auto _ : state) {
        worst = std::max(worst, worstFrame([&] { notch(-120); }, [&] { return view->topSegment() >= lastTop; }));
        worst = std::max(worst, worstFrame([&] { notch(120); }, [&] { return view->topSegment() <= 1; }));
    }
    state.counters["rows_shown"] = view->wholeRowsShown();
    state.counters["worst_frame_ms"] = worst;
    if (w.tw->session.segmentInEditor != 1)
        state.SkipWithError("the wheel moved the editor");
}
BENCHMARK(BM_WheelScrollsTheGridThrough500)->Unit(benchmark::kMillisecond);

void BM_DownKeyWalksTheEditorThrough500(benchmark::State& state)
{
    EditorWindow w(kMaxSegments);
    ui::GridView* view = w.editor->gridPanel()->grid();
    view->setFocus();
    double worst = 0;
    for (auto _ : state) {
        QTest::keyClick(view, Qt::Key_Home);
        EditorWindow::nextFrame();
        // Each step loads the segment into the editor, scrolls and repaints.
        worst = std::max(worst, worstFrame([&] { QTest::keyClick(view, Qt::Key_Down); },
                                           [&] { return w.tw->session.segmentInEditor >= kMaxSegments; }));
    }
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_DownKeyWalksTheEditorThrough500)->Unit(benchmark::kMillisecond);

void BM_ApplyToSelectionCore500(benchmark::State& state)
{
    test::TestWorkspace tw;
    const QString path = tw.path(QStringLiteral("bench.KR2"));
    test::writeSession(path, test::regularSegments(kMaxSegments));
    tw->document.openChosenFile(path);
    tw->session.selectionStart = 1;
    tw->session.selectionFinish = kMaxSegments;
    tw->editor.currentParam = 2;
    SegmentEditor editor(tw->document, tw->editor);
    bool odd = false;
    for (auto _ : state) {
        odd = !odd;
        editor.applyToSelection(odd ? QStringLiteral("13") : QStringLiteral("14"));
    }
}
BENCHMARK(BM_ApplyToSelectionCore500)->Unit(benchmark::kMillisecond);

} // namespace
