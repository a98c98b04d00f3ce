// The segment editor on a 500-segment session: one value change with the record
// stored and the grid and totals redrawn (through the widgets, offscreen), and
// set-all over every segment (core and widgets).
#include "main/editorwindow.h"
#include "editor/segmenteditor.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorcontroller.h"
#include "ui/editor/gridpanel.h"

#include <QCoreApplication>
#include <QLabel>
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
    }
}
BENCHMARK(BM_SetAllOverWholeSession500)->Unit(benchmark::kMillisecond);

void BM_ApplyToSelectionCore500(benchmark::State& state)
{
    test::TestWorkspace tw;
    std::vector<SegmentRecord> records;
    for (int i = 1; i <= kMaxSegments; ++i)
        records.push_back(test::regularSegment(i));
    const QString path = tw.path(QStringLiteral("bench.KR2"));
    test::writeSession(path, records);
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
