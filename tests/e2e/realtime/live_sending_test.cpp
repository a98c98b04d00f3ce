// Live sending as the user drives it, against `corvane sim` over a
// pseudo-terminal: what the simulated unit logs is what went on the wire.
#include "app/lifecycle.h"
#include "linkserial/serialdeviceport.h"
#include "support/sliderhandle.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorcontroller.h"
#include "ui/editor/gridpanel.h"
#include "ui/link/linkui.h"
#include "ui/realtime/realtimeui.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Spins the Qt event loop until ms milliseconds have passed, so serial reads, timers and the
// simulator's output get handled. Each pass processes for at most 10 ms, which keeps the overrun
// past ms short.
void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}


// The editor on port 1 = the simulator's pseudo-terminal, port 2 = a path that
// does not exist.
class LiveOnSim : public ::testing::Test {
protected:
    // Its first stdout line is the pseudo-terminal path; every later line is something the
    // simulated unit logged.
    QProcess sim;
    TestWorkspace tw;
    SteadyClock clock;
    EventLoopWaiter waiter;
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<SerialDevicePort> port;
    ui::EditorController* editor = nullptr;
    ui::RealtimeUi* realtime = nullptr;
    // Everything newLines has read, kept so that a test can print the whole simulator log at its
    // end.
    QString log;

    // The simulator must be running and its path read before the port map is built. Settings are
    // written before startUp, and the port is attached to deviceLink before the link and realtime
    // UIs are installed. The 60-segment session is opened last, once the window exists.
    void SetUp() override
    {
        sim.start(QStringLiteral(CORVANE_CLI), {QStringLiteral("sim")});
        ASSERT_TRUE(sim.waitForStarted(5000));
        // The first line is the path; waiting for it keeps readLine from returning an empty
        // string.
        ASSERT_TRUE(sim.waitForReadyRead(5000));
        const QString ptyPath = QString::fromUtf8(sim.readLine()).trimmed();
        ws = std::make_unique<Workspace>(tw.path(QStringLiteral("home")), Seams{tw.prompt, waiter, clock, tw.uniform});
        writeFileBytes(ws->folder.settingsFile(), firstRunSettings(1, {}));
        startUp(*ws, QSize(20000, 15000), {});
        // Selects map entry 1, the simulator, for the tests that do not change it.
        ws->link.commPortNumber = 1;
        window = std::make_unique<ui::MainWindow>(*ws);
        editor = ui::installEditorUi(*window);
        PortMap map;
        map.assign(1, ptyPath);
        // The entry that the refusal test selects, so that opening the port fails.
        map.assign(2, QStringLiteral("/dev/ttyNOPE"));
        port = std::make_unique<SerialDevicePort>(map);
        ws->deviceLink.attachPort(*port);
        ui::installLinkUi(*window);
        realtime = ui::installRealtimeUi(*window, *editor, nullptr);
        window->show();
        const QString path = tw.path(QStringLiteral("live.KR2"));
        writeSession(path, regularSegments(60));
        window->openSessionFile(path);
    }
    void TearDown() override
    {
        // The window goes first, so the UI is gone before the simulator's end of the line
        // disappears.
        window.reset();
        sim.terminate();
        sim.waitForFinished(5000);
    }
    // The simulator's log lines since the last call.
    QStringList newLines()
    {
        // The 400 ms give the simulator time to log what the last UI action sent.
        pump(400);
        const QString text = QString::fromUtf8(sim.readAllStandardOutput());
        log += text;
        // SkipEmptyParts drops the empty piece after a trailing newline.
        return text.split(u'\n', Qt::SkipEmptyParts);
    }
    static int count(const QStringList& lines, const QString& prefix)
    {
        // Counts lines by prefix, so "LIVE_SEGMENT C8 5A 5A" is counted under "LIVE_SEGMENT".
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); }));
    }
    // Tests read its text to tell whether viewing is on; it reads "View Realtime" while the port
    // is closed.
    QLabel* realtimeLabel() { return window->toolbarLabel(11); }
};

TEST_F(LiveOnSim, AGrooveClickGoesOutAndASegmentDragSendsOnlyWhereItEnds)
{
    realtime->ToggleRealtimeViewing();
    ASSERT_TRUE(port->isOpen());
    QTest::mouseClick(editor->bufferPanel()->field(1), Qt::LeftButton);
    // Throws away what was logged so far, so the next read holds only the groove click.
    newLines();

    QSlider* value = editor->valueSlider();
    const QPoint handle = handleCentre(value);
    // Clicks a quarter of the width to the right of the handle, clamped 3 px inside the right
    // edge, so that it hits the groove rather than the handle. With width 200, a handle at x 100
    // gives 150, and a handle at x 190 gives min(240, 197) = 197.
    QTest::mouseClick(value, Qt::LeftButton, Qt::NoModifier, QPoint(std::min(handle.x() + value->width() / 4, value->width() - 3), handle.y()));
    const QStringList groove = newLines();
    EXPECT_EQ(count(groove, QStringLiteral("LIVE_SEGMENT")), 1) << groove.join(u'\n').toStdString();
    EXPECT_TRUE(groove.join(u'\n').contains(QStringLiteral("LIVE_SEGMENT C8 5A 5A"))) // 18 Hz
        << groove.join(u'\n').toStdString();

    QSlider* segments = editor->gridPanel()->segmentSlider();
    const QPoint from = handleCentre(segments);
    QTest::mousePress(segments, Qt::LeftButton, Qt::NoModifier, from);
    // Eight moves of a sixteenth of the height each reach half the height, where the release
    // happens. With height 160 the moves go to 10, 20 … 80 px. Only one LIVE_SEGMENT may follow,
    // for where the drag ends.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(segments, from + QPoint(0, step * segments->height() / 16));
    QTest::mouseRelease(segments, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, segments->height() / 2));
    const QStringList drag = newLines();
    EXPECT_EQ(count(drag, QStringLiteral("LIVE_SEGMENT")), 1) << drag.join(u'\n').toStdString();
    // Shows that the drag really moved the editor past segment 10.
    EXPECT_GT(ws->session.segmentInEditor, 10);
    std::cout << "sim log of the groove click and the segment drag:\n" << log.toStdString();
}

TEST_F(LiveOnSim, SwitchingViewingOffEndsARunAndNothingMoreGoesOut)
{
    // These are set before viewing starts so that the run repeats without pause; without the
    // switch-off it would keep logging RUN_SEGMENT.
    ws->settings.noRepeat = false;
    ws->settings.repeatDelay = 0;
    realtime->ToggleRealtimeViewing();
    QTest::mouseClick(realtime->runButton(0), Qt::LeftButton);
    pump(300);
    ASSERT_TRUE(ws->session.segmentRunActive);
    realtime->ToggleRealtimeViewing();
    EXPECT_FALSE(ws->session.segmentRunActive);
    EXPECT_FALSE(realtime->cancelButton()->isVisible());
    // Drops what was sent before the switch-off. Any RUN_SEGMENT in the read made 1.5 s later
    // would mean the run kept sending.
    newLines();
    pump(1500);
    const QStringList after = newLines();
    EXPECT_EQ(count(after, QStringLiteral("RUN_SEGMENT")), 0) << after.join(u'\n').toStdString();
    std::cout << "sim log of a run ended by switching viewing off:\n" << log.toStdString();
}

TEST_F(LiveOnSim, APortThatDoesNotOpenIsShownClosedAndARunCannotStart)
{
    // Selects /dev/ttyNOPE, so turning viewing on must fail, with exactly one prompt.
    ws->link.commPortNumber = 2;
    realtime->ToggleRealtimeViewing();
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(realtimeLabel()->text(), QStringLiteral("View Realtime"));
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_TRUE(tw.prompt.last().text.startsWith(QStringLiteral("Serial port 2 (/dev/ttyNOPE) could not be opened: ")))
        << tw.prompt.last().text.toStdString();
    EXPECT_FALSE(realtime->runButton(0)->isVisible());
    // Called directly because its button is hidden, so the refusal must come from the method
    // itself, not only from the UI.
    realtime->RunSegments(0);
    EXPECT_FALSE(ws->session.segmentRunActive);
}

TEST_F(LiveOnSim, AUnitThatDisappearsEndsViewingAndTheNextEditDoesNotReopenIt)
{
    realtime->ToggleRealtimeViewing();
    ASSERT_TRUE(port->isOpen());
    QTest::mouseClick(realtime->runButton(0), Qt::LeftButton);
    // Kills the simulator during a run, so the pseudo-terminal's other side vanishes.
    sim.kill();
    sim.waitForFinished(5000);
    pump(500);
    EXPECT_FALSE(port->isOpen());
    EXPECT_EQ(realtimeLabel()->text(), QStringLiteral("View Realtime"));
    EXPECT_FALSE(ws->session.segmentRunActive);
    ASSERT_FALSE(tw.prompt.messages.empty());
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("ERROR!"));
    // Picking a field and pressing Left is an edit that would be sent live; the port must stay
    // closed.
    QTest::mouseClick(editor->bufferPanel()->field(2), Qt::LeftButton);
    QTest::keyClick(editor->valueSlider(), Qt::Key_Left);
    pump(100);
    EXPECT_FALSE(port->isOpen());
}

} // namespace
