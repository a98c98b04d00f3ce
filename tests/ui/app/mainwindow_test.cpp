/*
 * Widget tests of the main window's commands, its close and exit questions, and the keys of the Qt
 * prompt. Each fixture test starts a workspace from first-run settings, shows a MainWindow on it
 * and answers prompts through the scripted prompt. The two plain tests use a real QtPrompt and
 * press keys in its message boxes with pressInNextBox, which must be armed before the call that
 * opens the box.
 */
#include "app/lifecycle.h"
#include "support/testworkspace.h"
#include "ui/app/mainwindow.h"
#include "ui/app/qtprompt.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::MainWindow;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        // The order matters: the settings file exists before startUp runs, and the window is built
        // only on the workspace that startUp has started.
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<MainWindow>(*tw);
        window->show();
    }

    QAction* act(const char* name) { return window->action(QString::fromLatin1(name)); }
};

TEST_F(MainWindowTest, StartsWithNoSessionAndOnlyLandedCommandsEnabled)
{
    EXPECT_TRUE(act("mnuNewFile")->isEnabled());
    EXPECT_FALSE(act("mnuSaveFile")->isEnabled());
    EXPECT_FALSE(act("mnuCloseFile")->isEnabled());
    EXPECT_FALSE(act("mnuCopy")->isEnabled()); // nothing implements it in this test
    EXPECT_TRUE(act("mnuExit")->isEnabled());
    EXPECT_FALSE(act("mnuConvrtSX")->isVisible());
    EXPECT_EQ(window->toolbarLabel(11)->text(), QStringLiteral("View Realtime"));
    EXPECT_EQ(window->toolbarLabel(0)->toolTip(), QStringLiteral("Close current session file"));
    EXPECT_TRUE(window->isToolbarEnabled(9));
    EXPECT_FALSE(window->isToolbarEnabled(3));
}

TEST_F(MainWindowTest, NewShowsThePanelAndEnterCreatesTheSession)
{
    act("mnuNewFile")->trigger();
    auto* panel = window->findChild<QWidget*>(QStringLiteral("fraOpenNew"));
    auto* count = window->findChild<QLineEdit*>(QStringLiteral("txtNumNewSegs"));
    ASSERT_TRUE(panel && count);
    EXPECT_TRUE(panel->isVisible());
    // The panel proposes 2 segments. Typing 30 and pressing Return creates a session of 30 without
    // the create button being pressed.
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    count->setText(QStringLiteral("30"));
    QTest::keyClick(count, Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(tw->session.segmentCount, 30);
    EXPECT_EQ(window->titleLabel()->text(), QStringLiteral("New.KR2"));
    EXPECT_FALSE(act("mnuNewFile")->isEnabled());
    EXPECT_TRUE(act("mnuSaveFile")->isEnabled());
    EXPECT_TRUE(window->isToolbarEnabled(0));
}

TEST_F(MainWindowTest, CreateRefusalKeepsThePanelOpen)
{
    act("mnuNewFile")->trigger();
    // A count of 501 must be refused through a prompt, leaving the panel open and no table shown.
    window->findChild<QLineEdit*>(QStringLiteral("txtNumNewSegs"))->setText(QStringLiteral("501"));
    window->findChild<QPushButton*>(QStringLiteral("cmdNewSegs"))->click();
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Create New Session"));
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("fraOpenNew"))->isVisible());
    EXPECT_FALSE(tw->session.tableShown);
}

TEST_F(MainWindowTest, ClosingTheWindowWithAModifiedNamedSessionAndNoRevertsIt)
{
    const QString path = tw.path(QStringLiteral("mine.KR2"));
    writeSession(path, {regularSegment(), regularSegment(), regularSegment()});
    // These bytes, taken before the edit, are what the file must hold again once No is answered to
    // the save question.
    const QByteArray before = readFileBytes(path);
    window->openSessionFile(path);
    SegmentRecord r;
    tw->document.readSegment(2, r);
    r.Ch2BriteStart = 3;
    tw->document.writeSegment(2, r);
    tw->document.setModified(true);
    // A clipboard file is planted so the close can be seen removing it along with the backup,
    // while the settings file stays.
    writeFileBytes(tw->folder.clipboardFile(), "x");

    // No is queued before close because, with nothing queued, the scripted prompt answers Yes to a
    // YesNoCancel question.
    tw.prompt.queue(PromptAnswer::No);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(tw.prompt.last().buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_FALSE(QFile::exists(tw->folder.clipboardFile()));
    EXPECT_FALSE(QFile::exists(tw->folder.backupFile()));
    EXPECT_TRUE(QFile::exists(tw->folder.settingsFile()));
}

TEST_F(MainWindowTest, ExitIsRefusedWhileTheScratchSessionsSaveAsIsCancelled)
{
    act("mnuNewFile")->trigger();
    window->createNewSession();
    tw->document.setModified(true);
    // The save-as hook reports a cancel. Answering Yes to the save question must then leave close
    // returning false and the table still shown.
    window->hooks().saveSessionAsDialog = [] { return false; };
    tw.prompt.queue(PromptAnswer::Yes);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(tw->session.tableShown);
}

TEST_F(MainWindowTest, ToolbarRightClickOnSaveRunsSaveAs)
{
    int saveAsCalls = 0;
    // A right click on toolbar label 2 must run save-as once. A left click on the same label for a
    // session that already has a name must not call it again.
    window->hooks().saveSessionAsDialog = [&] { ++saveAsCalls; return true; };
    const QString path = tw.path(QStringLiteral("named.KR2"));
    writeSession(path, {regularSegment()});
    window->openSessionFile(path);
    window->refreshCommands();
    QTest::mouseClick(window->toolbarLabel(2), Qt::RightButton);
    EXPECT_EQ(saveAsCalls, 1);
    QTest::mouseClick(window->toolbarLabel(2), Qt::LeftButton); // plain save of a named session
    EXPECT_EQ(saveAsCalls, 1);
}

// Presses a key in the next message box to show, as the user would. The box
// is looked for on every turn of the event loop until it is there.
void pressInNextBox(Qt::Key key, QString* seenText = nullptr)
{
    // The timer has no parent and deletes itself through deleteLater once the box is found. An
    // interval of 0 fires on every turn of the event loop, including the nested loop that a modal
    // box runs.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, key, seenText] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick that fires before the box is up does nothing and waits for the next turn.
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        // The text is read before the key press closes the box.
        if (seenText)
            *seenText = box->text();
        QTest::keyClick(box, key);
    });
    timer->start(0);
}

TEST(QtPromptKeys, EscapeIsCancelWhereverThereIsACancelButton)
{
    // Each row pairs a button set with the answer Escape must give: Cancel wherever a Cancel
    // button exists, otherwise No for YesNo and Ok for Ok.
    const struct {
        PromptButtons buttons;
        PromptAnswer escape;
    } cases[] = {
        {PromptButtons::YesNoCancel, PromptAnswer::Cancel},
        {PromptButtons::OkCancel, PromptAnswer::Cancel},
        {PromptButtons::RetryCancel, PromptAnswer::Cancel},
        {PromptButtons::YesNo, PromptAnswer::No},
        {PromptButtons::Ok, PromptAnswer::Ok},
    };
    ui::QtPrompt prompt;
    for (const auto& c : cases) {
        // This is armed before ask, since ask blocks in the box's own event loop until a key
        // closes it.
        pressInNextBox(Qt::Key_Escape);
        // The streamed button value names the case that failed.
        EXPECT_EQ(prompt.ask({QStringLiteral("t"), QStringLiteral("q"), PromptIcon::Question, c.buttons}), c.escape)
            << static_cast<int>(c.buttons);
    }
}

TEST(ExitQuestion, CtrlQThenEscapeKeepsTheWindowAndTheEdits)
{
    TestWorkspace tw;
    ui::QtPrompt prompt;
    // A real QtPrompt replaces the scripted one, so the exit question is a real message box. The
    // workspace lives in a "home" subfolder of the temporary directory.
    Workspace ws(tw.dir.filePath(QStringLiteral("home")), Seams{prompt, tw.waiter, tw.clock, tw.uniform});
    writeFileBytes(ws.folder.settingsFile(), firstRunSettings(0, {}));
    startUp(ws, QSize(20000, 15000), {});
    MainWindow window(ws);
    prompt.setParent(&window);
    window.show();
    window.activateWindow();
    // The window must be active for Ctrl+Q, delivered to its window handle, to reach the menu's
    // shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QString path = tw.path(QStringLiteral("mine.KR2"));
    writeSession(path, {regularSegment(), regularSegment()});
    window.openSessionFile(path);
    SegmentRecord r;
    ws.document.readSegment(2, r);
    r.Ch1FreqStart = 30.0f;
    ws.document.writeSegment(2, r);
    ws.document.setModified(true);
    // The bytes after the edit are the baseline: Escape must cancel the exit without saving or
    // reverting anything.
    const QByteArray edited = readFileBytes(path);

    QString question;
    pressInNextBox(Qt::Key_Escape, &question);
    // Into the window as the system delivers it, so the menu's shortcut acts.
    QTest::keyClick(window.windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(question, QStringLiteral("Save changes to current file?"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(ws.session.tableShown);
    EXPECT_TRUE(ws.session.sessionModified);
    EXPECT_EQ(readFileBytes(path), edited);
    // Cancelling the question must not leave the link's abortWaits set.
    EXPECT_FALSE(ws.link.abortWaits);
}

} // namespace
