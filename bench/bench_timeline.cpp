// The session timeline on a 500-segment session (budget: a full redraw within
// 16 ms): the picture alone at the panel's size (also on a double-density
// screen) and as the 1200 x 400 PNG of `corvane plot`, the session checks, and
// the panel's whole refresh in the window after an edit (records read, graph
// rebuilt, checks run, graph painted).
#include "main/editorwindow.h"
#include "session/sessionbuilder.h"
#include "timeline/sessionlint.h"
#include "ui/timeline/timelineui.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

// Ramps that cross every band (channel 1 through the flicker band in places),
// channel 2 in use, brightness and pitch changing, and a biofeedback pair and a
// supplemental segment every fifty segments.
std::vector<SegmentRecord> variedSession()
{
    std::vector<SegmentRecord> records = newSessionRecords(kMaxSegments);
    for (int i = 0; i < kMaxSegments; ++i) {
        SegmentRecord& r = records[static_cast<std::size_t>(i)];
        r.Ch1FreqStart = static_cast<float>(1 + (i * 7) % 40);
        r.Ch1FreqFinish = static_cast<float>(1 + (i * 11) % 45);
        r.Ch2FreqStart = r.Ch1FreqStart / 2;
        r.Ch2FreqFinish = r.Ch1FreqFinish / 2;
        r.Ch1BriteStart = static_cast<std::uint8_t>(i % 16);
        r.PitchStart = static_cast<std::int16_t>(40 + (i * 13) % 560);
        r.PitchFinish = static_cast<std::int16_t>(40 + (i * 17) % 560);
        r.setSegTimeText(QStringLiteral(" %1:%2.0").arg(i % 4).arg(5 + i % 50, 2, 10, QLatin1Char('0')));
    }
    for (int i = 40; i + 5 < kMaxSegments; i += 50) {
        for (auto [at, kind] : {std::pair{0, SegmentKind::Biofeedback1}, std::pair{1, SegmentKind::Biofeedback2},
                                std::pair{5, SegmentKind::Supplemental}}) {
            records[static_cast<std::size_t>(i + at)].ModeFlags = static_cast<std::uint8_t>(kind);
            records[static_cast<std::size_t>(i + at)].setSegTimeText(kindTag(kind));
        }
    }
    normalizeRecords(records);
    return records;
}

void paintAt(benchmark::State& state, QSize size, qreal dpr)
{
    const Timeline timeline = buildTimeline(variedSession());
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        QPainter painter(&image);
        ui::paintTimeline(painter, QSizeF(size), timeline, wholeSession(timeline.totalTenths), {250, 200, 300});
    }
}

void BM_TimelinePaint500_PanelSize(benchmark::State& state) { paintAt(state, {580, 230}, 1); }
BENCHMARK(BM_TimelinePaint500_PanelSize)->Unit(benchmark::kMillisecond);

void BM_TimelinePaint500_PanelSizeDoubleDensity(benchmark::State& state) { paintAt(state, {580, 230}, 2); }
BENCHMARK(BM_TimelinePaint500_PanelSizeDoubleDensity)->Unit(benchmark::kMillisecond);

void BM_TimelinePng500_1200x400(benchmark::State& state)
{
    const Timeline timeline = buildTimeline(variedSession());
    for (auto _ : state) {
        const QImage image = ui::renderTimelineImage(timeline, {1200, 400});
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TimelinePng500_1200x400)->Unit(benchmark::kMillisecond);

void BM_SessionLint500(benchmark::State& state)
{
    const std::vector<SegmentRecord> records = variedSession();
    std::size_t findings = 0;
    for (auto _ : state)
        findings = SessionLint::check(records).size();
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_SessionLint500)->Unit(benchmark::kMillisecond);

// The redraw every edit causes, in the window, painted at once.
void BM_TimelinePanelFullRedraw500(benchmark::State& state)
{
    bench::EditorWindow w(kMaxSegments);
    ui::TimelineUi* timeline = ui::installTimelineUi(*w.window, *w.editor);
    w.window->closeSession();
    const QString path = w.tw.path(QStringLiteral("varied.KR2"));
    test::writeSession(path, variedSession());
    w.window->openSessionFile(path);
    QCoreApplication::processEvents();
    if (!timeline->panel()->isVisible()) {
        state.SkipWithError("the timeline panel is not shown");
        return;
    }
    for (auto _ : state) {
        timeline->refreshNow();
        timeline->panel()->view()->repaint();
    }
    state.counters["width"] = timeline->panel()->view()->width();
    state.counters["height"] = timeline->panel()->view()->height();
}
BENCHMARK(BM_TimelinePanelFullRedraw500)->Unit(benchmark::kMillisecond);

} // namespace
