// The editor's window with Timer1 running, talking to `corvane sim --sensors 20`
// over a pseudo-terminal: sensor readings show up and change, and a live value
// change reaches the simulated unit's log.
#include "app/lifecycle.h"
#include "linkserial/serialdeviceport.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorcontroller.h"
#include "ui/link/linkui.h"
#include "ui/realtime/realtimeui.h"
#include "ui/realtime/sensorpanel.h"
#include "ui/realtime/sensorui.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Processes events until at least ms milliseconds have passed, so timers and serial reads run in
// between.
void pumpEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(EditorOnSimulatedUnit, SensorNumbersChangeAndALiveSegmentReachesTheLog)
{
    QProcess sim;
    sim.start(QStringLiteral(CORVANE_CLI), {QStringLiteral("sim"), QStringLiteral("--sensors"), QStringLiteral("20")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(sim.waitForReadyRead(5000));
    // The first output line is the pseudo-terminal path, trimmed of its newline.
    const QString ptyPath = QString::fromUtf8(sim.readLine()).trimmed();
    ASSERT_TRUE(ptyPath.startsWith(QStringLiteral("/dev/"))) << ptyPath.toStdString();

    TestWorkspace tw;
    SteadyClock clock;
    EventLoopWaiter waiter;
    Workspace ws(tw.path(QStringLiteral("home")), Seams{tw.prompt, waiter, clock, tw.uniform});
    // First-run settings are written before startUp, so startUp finds them in the workspace's
    // settings file.
    writeFileBytes(ws.folder.settingsFile(), firstRunSettings(1, {}));
    startUp(ws, QSize(20000, 15000), {});
    // Port number 1 matches the PortMap entry made below.
    ws.link.commPortNumber = 1;

    ui::MainWindow window(ws);
    ui::EditorController* editor = ui::installEditorUi(window);
    PortMap map;
    map.assign(1, ptyPath);
    SerialDevicePort port(map);
    ws.deviceLink.attachPort(port);
    ui::installLinkUi(window);
    ui::SensorUi* sensors = ui::installSensorUi(window);
    ui::RealtimeUi* realtime = ui::installRealtimeUi(window, *editor, sensors);
    window.show();

    const QString path = tw.path(QStringLiteral("live.KR2"));
    writeSession(path, {regularSegment(1), regularSegment(2), regularSegment(3)});
    window.openSessionFile(path);
    window.action(QStringLiteral("mnuViewADC"))->trigger();
    // Turning realtime viewing on opens the port, which the assert confirms.
    realtime->ToggleRealtimeViewing();
    ASSERT_TRUE(port.isOpen());

    pumpEvents(1500);
    QStringList first;
    for (int channel = 0; channel < 6; ++channel)
        first << sensors->sensorPanel()->valueLabel(channel)->text();
    pumpEvents(1500);
    QStringList second;
    for (int channel = 0; channel < 6; ++channel)
        second << sensors->sensorPanel()->valueLabel(channel)->text();
    EXPECT_NE(first, QStringList(6, QStringLiteral("0"))) << first.join(u' ').toStdString();
    EXPECT_NE(first, second) << second.join(u' ').toStdString();

    // Clicking buffer field 1 chooses the value the slider then sets.
    QTest::mouseClick(editor->bufferPanel()->field(1), Qt::LeftButton);
    editor->valueSlider()->setValue(125); // LFO #1 start 12.5 Hz: code 62 = 3E
    pumpEvents(500);
    realtime->ToggleRealtimeViewing(); // the closing marker, the queue drained, the port closed
    EXPECT_FALSE(port.isOpen());

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    const QString log = QString::fromUtf8(sim.readAllStandardOutput());
    // The edited value must appear in a live segment frame in the simulator's log, and no frame
    // may have failed its check sum.
    EXPECT_TRUE(log.contains(QStringLiteral("LIVE_SEGMENT C8 3E 3E"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("BAD_CHECKSUM"))) << log.toStdString();
    // No error prompt may have been shown during the run.
    EXPECT_TRUE(tw.prompt.messages.empty());
}

} // namespace
