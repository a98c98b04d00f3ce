// From a value change in the segment editor to the last byte of its live frame
// on the simulated wire at 4800 baud, with Timer1 at 10 ms as in the editor;
// reported over the frame's wire time (budget: one tick plus 1.2 x).
#include "app/lifecycle.h"
#include "sim/simdeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorcontroller.h"
#include "ui/link/linkui.h"
#include "ui/realtime/realtimeui.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <benchmark/benchmark.h>
#include <random>

using namespace corvane;

namespace {

// Tick length in milliseconds, used for the random start times and for the budget counter.
constexpr int kTickMs = 10;

void BM_ValueChangeToLastByteAt4800(benchmark::State& st)
{
    test::TestWorkspace tw;
    SteadyClock clock;
    EventLoopWaiter waiter;
    // The workspace shares this clock and waiter, so the link, the waits and the times below all
    // read one clock.
    Workspace ws(tw.path(QStringLiteral("home")), Seams{tw.prompt, waiter, clock, tw.uniform});
    // The settings file is written before startUp, so start-up reads first-run settings.
    test::writeFileBytes(ws.folder.settingsFile(), firstRunSettings(0, {}));
    startUp(ws, QSize(20000, 15000), {});
    ui::MainWindow window(ws);
    ui::EditorController* editor = ui::installEditorUi(window);
    SimDevicePort port(clock);
    ws.deviceLink.attachPort(port);
    ui::LinkUi* linkUi = ui::installLinkUi(window);
    // A precise timer keeps Timer1's ticks at millisecond accuracy instead of letting Qt coarsen
    // them.
    linkUi->timer1().setTimerType(Qt::PreciseTimer);
    ui::RealtimeUi* realtime = ui::installRealtimeUi(window, *editor, nullptr);
    window.show();

    const QString path = tw.path(QStringLiteral("bench.KR2"));
    std::vector<SegmentRecord> records(500, defaultSegment());
    test::writeSession(path, records);
    window.openSessionFile(path);
    realtime->ToggleRealtimeViewing();
    auto idle = [&] { return ws.link.queueCount == 0 && port.bytesToWrite() == 0; };
    // Waiting for an idle wire after turning real-time viewing on, and again after the click,
    // keeps their frames out of the timed ones.
    waiter.waitUntil(idle, ws.link.abortWaits);
    QTest::mouseClick(editor->bufferPanel()->field(1), Qt::LeftButton);
    waiter.waitUntil(idle, ws.link.abortWaits);

    std::mt19937 phase(7);
    // 17 bytes at 10 bits each over 4800 baud: 170 / 4800 ≈ 35.4 ms.
    const double wireSeconds = 17 * 10.0 / 4800.0;
    double worst = 0, total = 0;
    int frames = 0, value = 10;
    for (auto _ : st) {
        // A random start within one tick, so each change meets Timer1 at a different phase.
        const double resume = clock.seconds() + std::uniform_real_distribution<double>(0.0, kTickMs / 1000.0)(phase);
        waiter.waitUntil([&] { return clock.seconds() >= resume; }, ws.link.abortWaits);
        // Alternating 10 and 20 makes every setValue a real change of value.
        value = value == 10 ? 20 : 10;
        const double start = clock.seconds();
        editor->valueSlider()->setValue(value);
        waiter.waitUntil(idle, ws.link.abortWaits);
        // Timed from setValue until both the link queue and the port's unwritten bytes are empty.
        const double elapsed = clock.seconds() - start;
        st.SetIterationTime(elapsed);
        worst = std::max(worst, elapsed);
        total += elapsed;
        ++frames;
    }
    st.counters["wire_ms"] = wireSeconds * 1000;
    st.counters["mean_over_wire"] = total / frames / wireSeconds;
    st.counters["worst_over_wire"] = worst / wireSeconds;
    // With a 55 ms worst frame: (55 − 10) / 35.4 ≈ 1.27, above the 1.2 left after the tick.
    st.counters["worst_minus_tick_over_wire"] = (worst - kTickMs / 1000.0) / wireSeconds;
    if (port.unit().counters().badChecksums != 0)
        st.SkipWithError("bad check sums at the simulated unit");
}
BENCHMARK(BM_ValueChangeToLastByteAt4800)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
