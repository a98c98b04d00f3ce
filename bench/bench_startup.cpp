// Editor start to main window shown: start-up (template, backup, settings), the
// main window with every installer, and the window shown and laid out.
#include "app/lifecycle.h"
#include "sim/portselector.h"
#include "linkserial/serialdeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/editorcontroller.h"
#include "ui/link/linkui.h"
#include "ui/manager/managerui.h"
#include "ui/realtime/realtimeui.h"
#include "ui/realtime/sensorui.h"
#include "ui/session/tableeditui.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace corvane;

namespace {

void BM_StartToWindowShown(benchmark::State& st)
{
    // One workspace for all 20 iterations: each run starts up in the same home path.
    test::TestWorkspace tw;
    for (auto _ : st) {
        // The timer starts before the workspace is built, so every step of start-up is counted.
        QElapsedTimer timer;
        timer.start();
        SteadyClock clock;
        EventLoopWaiter waiter;
        Workspace ws(tw.path(QStringLiteral("home")), Seams{tw.prompt, waiter, clock, tw.uniform});
        startUp(ws, QSize(20000, 15000), {});
        ui::MainWindow window(ws);
        ui::installTableEditUi(window);
        ui::EditorController* editor = ui::installEditorUi(window);
        // Port 1 is mapped to the simulated port, and the selector is attached to the link before
        // the link UI is installed.
        PortMap map;
        map.assign(1, QStringLiteral("sim"));
        PortSelector port(map, nullptr, clock);
        ws.deviceLink.attachPort(port);
        ui::installLinkUi(window);
        ui::installRealtimeUi(window, *editor, ui::installSensorUi(window));
        ui::installManagerUi(window);
        window.applyWindowSettings();
        window.show();
        // Pending show and layout events are handled before the time is read.
        QCoreApplication::processEvents();
        // Time is taken here, so destroying the window and workspace at the end of the iteration
        // is not counted.
        st.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_StartToWindowShown)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
