// "Send to Corvane" of both auxiliary editors, as the user drives them,
// against `corvane sim` over a pseudo-terminal: the simulated unit logs what
// went on the wire, and `corvane frame` prints the same frames.
#include "app/lifecycle.h"
#include "linkserial/serialdeviceport.h"
#include "support/clirun.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/auxeditorsui.h"
#include "ui/editor/editorcontroller.h"
#include "ui/link/linkui.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Runs the event loop for at least ms milliseconds in slices of up to 10 ms, so timers, the serial
// port and the sim's output move on while the test waits; it never returns early, even when
// nothing happens.
void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The data bytes of a frame line of `corvane frame` (start, group and command
// before them, the check sum after them).
QString dataOf(const QString& frameLine) { return frameLine.split(u' ').mid(3, 12).join(u' '); }

// Each test gets its own `corvane sim` process, a workspace and main window with the editor, the
// auxiliary editors and the link UI, and port 1 mapped to the pseudo-terminal the sim names. The
// tests click widgets and compare what the sim logs on stdout with what `corvane frame` prints.
class AuxEditorsOnSim : public ::testing::Test {
protected:
    QProcess sim;
    TestWorkspace tw;
    SteadyClock clock;
    EventLoopWaiter waiter;
    std::unique_ptr<Workspace> ws;
    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<SerialDevicePort> port;
    // Initialised from tw, which is declared earlier and so is constructed first.
    QString home = tw.path(QStringLiteral("home"));

    void SetUp() override
    {
        sim.start(QStringLiteral(CORVANE_CLI), {QStringLiteral("sim")});
        ASSERT_TRUE(sim.waitForStarted(5000));
        // The sim's first output line is the pty path; waitForReadyRead only ensures some output
        // arrived before readLine takes one line.
        ASSERT_TRUE(sim.waitForReadyRead(5000));
        const QString ptyPath = QString::fromUtf8(sim.readLine()).trimmed();
        ws = std::make_unique<Workspace>(home, Seams{tw.prompt, waiter, clock, tw.uniform});
        // Written before startUp so that startUp reads these settings instead of running as a
        // first start.
        writeFileBytes(ws->folder.settingsFile(), firstRunSettings(1, {}));
        startUp(*ws, QSize(20000, 15000), {});
        // Number 1 matches the PortMap assignment below, so sends go to the sim's pty.
        ws->link.commPortNumber = 1;
        window = std::make_unique<ui::MainWindow>(*ws);
        ui::EditorController* editor = ui::installEditorUi(*window);
        // Needs the controller returned by installEditorUi, so the editor UI must be installed
        // first.
        ui::installAuxEditorsUi(*window, *editor);
        PortMap map;
        map.assign(1, ptyPath);
        port = std::make_unique<SerialDevicePort>(map);
        ws->deviceLink.attachPort(*port);
        ui::installLinkUi(*window); // the pacing timer
        window->show();
    }
    void TearDown() override
    {
        // The window goes before the sim is ended; port, ws and the other members are destroyed
        // after TearDown.
        window.reset();
        sim.terminate();
        sim.waitForFinished(5000);
    }
    QStringList newLines()
    {
        // Every call waits 500 ms and then takes all stdout not read yet, so a call before an
        // action discards lines logged earlier.
        pump(500);
        return QString::fromUtf8(sim.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList frames(QStringList args)
    {
        // Passes the fixture's home so the command line starts from the same settings file as the
        // editor.
        const CliRun run = runCli(QStringList{QStringLiteral("frame")} + args + QStringList{QStringLiteral("--home"), home});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out.split(u'\n', Qt::SkipEmptyParts);
    }
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* widget = window->findChild<QWidget*>(name);
        // An ASSERT in a void helper returns only from the helper; the test goes on after a
        // missing widget.
        ASSERT_NE(widget, nullptr) << name.toStdString();
        QTest::mouseClick(widget, button, Qt::NoModifier, widget->rect().center());
    }
    void clickToolbar(Qt::MouseButton button)
    {
        // Toolbar label 8: the tests click it with the left button before the biofeedback controls
        // and with the right button before the supplemental ones.
        QLabel* label = window->toolbarLabel(8);
        QTest::mouseClick(label, button, Qt::NoModifier, label->rect().center());
    }
};

TEST_F(AuxEditorsOnSim, BiofeedbackSendLogsBothHalvesAsTheCommandLinePrintsThem)
{
    clickToolbar(Qt::LeftButton);
    click(QStringLiteral("LblKvParm_0"));
    auto* slider = window->findChild<QSlider*>(QStringLiteral("sldrKvctrl"));
    for (const char c : {'1', '2', '.', '5'})
        QTest::keyClick(slider, c);
    QTest::keyClick(slider, Qt::Key_Return);
    // With this box checked, the test expects the second half to be logged as the default variant,
    // matching `--default` below.
    click(QStringLiteral("chkUpBFSeg"));
    // Drops everything logged before the send.
    newLines();
    click(QStringLiteral("cmdSend2Corv"));
    const QStringList log = newLines();

    const QStringList expected = frames({QStringLiteral("bf"), QStringLiteral("--set"), QStringLiteral("lfo1-start=12.5"),
                                         QStringLiteral("--default")});
    ASSERT_EQ(expected.size(), 2);
    const QStringList sent = log.filter(QStringLiteral("BIOFEEDBACK"));
    ASSERT_EQ(sent.size(), 2) << log.join(u'\n').toStdString();
    // Only the data bytes are compared; the sim logs a kind word followed by them.
    EXPECT_EQ(sent[0], QStringLiteral("BIOFEEDBACK_FIRST ") + dataOf(expected[0]));
    EXPECT_EQ(sent[1], QStringLiteral("BIOFEEDBACK_SECOND_DEFAULT ") + dataOf(expected[1]));
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("BIOFEEDBACK_FIRST 00 3E"))); // 12.5 Hz
    EXPECT_FALSE(port->isOpen()); // opened for the send and closed again
}

TEST_F(AuxEditorsOnSim, SupplementalSendLogsTheCommandAsTheCommandLinePrintsIt)
{
    clickToolbar(Qt::RightButton);
    // Sets which values are included; the expected frames include lfo1 and lfo2.
    click(QStringLiteral("chkSpclValu_1"));
    newLines();
    // The first send is with chkUpDateSpcl off, the second with it on, giving the plain and then
    // the default variant.
    click(QStringLiteral("cmdSpclValus_1"));
    click(QStringLiteral("chkUpDateSpcl"));
    click(QStringLiteral("cmdSpclValus_1"));
    const QStringList log = newLines();

    const QStringList plain = frames({QStringLiteral("spcl"), QStringLiteral("--include"), QStringLiteral("lfo1,lfo2")});
    const QStringList kept = frames({QStringLiteral("spcl"), QStringLiteral("--include"), QStringLiteral("lfo1,lfo2"),
                                     QStringLiteral("--default")});
    const QStringList sent = log.filter(QStringLiteral("SUPPLEMENTAL"));
    ASSERT_EQ(sent.size(), 2) << log.join(u'\n').toStdString();
    // value(0) yields an empty string if the command printed nothing, so the comparison fails
    // instead of indexing out of range.
    EXPECT_EQ(sent[0], QStringLiteral("SUPPLEMENTAL ") + dataOf(plain.value(0)));
    EXPECT_EQ(sent[1], QStringLiteral("SUPPLEMENTAL_DEFAULT ") + dataOf(kept.value(0)));
    // 7.83 Hz and 15.66 Hz included, the other four encoded but left out.
    EXPECT_TRUE(sent[0].startsWith(QStringLiteral("SUPPLEMENTAL BF A9 AF A9 18 8A C8 C0 00 60")))
        << sent[0].toStdString();
}

} // namespace
