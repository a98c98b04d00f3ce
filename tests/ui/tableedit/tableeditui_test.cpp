/*
 * Drives the table edit commands that installTableEditUi puts on the main window, using real
 * session files. Each test writes a layout string through tableOf into ui.KR2, opens it, acts
 * through menu actions, toolbar labels or keys, and then checks the file as rewritten (via
 * layoutOf), the session's selection and the prompt log. A plain QSlider named VSlider2 sits in
 * the session area so that focus can rest on the table side rather than in a text box.
 */
#include "app/lifecycle.h"
#include "core/tableedit/tablelayout.h"
#include "ui/app/mainwindow.h"
#include "ui/session/selectboundarypanel.h"
#include "ui/session/tableeditui.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::ui::MainWindow;

namespace {

class TableEditUiTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    std::unique_ptr<MainWindow> window;
    ui::TableEditUi* tableUi = nullptr;
    QSlider* segmentSlider = nullptr; // stands in for the grid's VSlider2
    QString sessionPath = tw.path(QStringLiteral("ui.KR2"));
    // Counts calls to the showSessionTable hook, so a test can check that an edit redrew the
    // table.
    int tableRedraws = 0;

    void SetUp() override
    {
        writeFileBytes(tw->folder.settingsFile(), firstRunSettings(0, {}));
        startUp(*tw, QSize(20000, 15000), {});
        window = std::make_unique<MainWindow>(*tw);
        segmentSlider = new QSlider(window.get());
        segmentSlider->setObjectName(QStringLiteral("VSlider2"));
        window->sessionArea()->addWidget(segmentSlider);
        window->hooks().showSessionTable = [this] { ++tableRedraws; };
        tableUi = ui::installTableEditUi(*window);
        window->show();
        // Key shortcuts reach the actions only in an active window, so setup stops here if
        // activation times out.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Prompts raised while opening are cleared, so each test sees only the messages from its own
    // actions.
    void open(std::string_view layout)
    {
        writeSession(sessionPath, tableOf(layout));
        window->openSessionFile(sessionPath);
        tw.prompt.clear();
    }

    QAction* act(const char* name) { return window->action(QString::fromLatin1(name)); }
    ui::SelectBoundaryPanel* panel() { return tableUi->selectBoundaryPanel(); }
    // Record numbers are 1-based and inclusive: select all on "RRBRR" gives (1, 6), because each B
    // stands for a pair of records.
    std::pair<int, int> selection() { return {tw->session.selectionStart, tw->session.selectionFinish}; }
};

TEST_F(TableEditUiTest, CommandsFollowTheSession)
{
    for (const char* name : {"mnuSlctAll", "mnuSlctBndry", "mnuCopy", "mnuCut", "mnuPaste", "mnuInsertRow", "mnuDeleteRow"})
        EXPECT_FALSE(act(name)->isEnabled()) << name;
    EXPECT_FALSE(window->isToolbarEnabled(3));
    EXPECT_FALSE(window->isToolbarEnabled(4));

    // Paste stays grey after opening because nothing has been copied yet.
    open("RR");
    for (const char* name : {"mnuSlctAll", "mnuSlctBndry", "mnuCopy", "mnuCut", "mnuInsertRow", "mnuDeleteRow"})
        EXPECT_TRUE(act(name)->isEnabled()) << name;
    EXPECT_TRUE(window->isToolbarEnabled(3));
    EXPECT_TRUE(window->isToolbarEnabled(4));
    EXPECT_FALSE(act("mnuPaste")->isEnabled()); // nothing copied yet

    act("mnuCopy")->trigger();
    EXPECT_TRUE(act("mnuPaste")->isEnabled());

    // Down to one segment: Delete and its twin go grey.
    tw->session.segmentInEditor = 2;
    tw.prompt.queue(PromptAnswer::Yes);
    act("mnuDeleteRow")->trigger();
    EXPECT_EQ(tw->session.segmentCount, 1);
    EXPECT_FALSE(act("mnuDeleteRow")->isEnabled());
    EXPECT_FALSE(window->isToolbarEnabled(4));
    EXPECT_TRUE(segmentSlider->hasFocus());
    EXPECT_GT(tableRedraws, 0);
}

TEST_F(TableEditUiTest, SelectAllAndTheSelectBoundaryKeys)
{
    open("RRBRR"); // 6 records, pair at 3-4
    act("mnuSlctAll")->trigger();
    EXPECT_EQ(selection(), std::make_pair(1, 6));

    act("mnuSlctBndry")->trigger();
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->startBox()->text().isEmpty());
    EXPECT_TRUE(panel()->finishBox()->text().isEmpty());
    EXPECT_TRUE(panel()->startBox()->hasFocus());

    // In the panel, Return and Tab move focus to the finish box, Up moves back, and Down in the
    // finish box presses OK.
    QTest::keyClicks(panel()->startBox(), QStringLiteral("4"));
    QTest::keyClick(panel()->startBox(), Qt::Key_Return);
    EXPECT_TRUE(panel()->finishBox()->hasFocus());
    QTest::keyClick(panel()->finishBox(), Qt::Key_Up);
    EXPECT_TRUE(panel()->startBox()->hasFocus());
    QTest::keyClick(panel()->startBox(), Qt::Key_Tab);
    EXPECT_TRUE(panel()->finishBox()->hasFocus());
    // Typed 4 to 5. Record 4 is the second half of the pair at 3-4, so the start moves back to 3.
    QTest::keyClicks(panel()->finishBox(), QStringLiteral("5"));
    QTest::keyClick(panel()->finishBox(), Qt::Key_Down); // presses OK
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(selection(), std::make_pair(3, 5)); // the start moved off "BF Seg2"

    // Cancel and Escape leave the selection alone.
    ui::showSelectBoundary(*window);
    // Text typed before Cancel is discarded.
    QTest::keyClicks(panel()->startBox(), QStringLiteral("1"));
    panel()->findChild<QPushButton*>(QStringLiteral("cmdCancelSB"))->click();
    EXPECT_FALSE(panel()->isVisible());
    ui::showSelectBoundary(*window);
    QTest::keyClick(panel()->startBox(), Qt::Key_Escape);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(selection(), std::make_pair(3, 5));
}

TEST_F(TableEditUiTest, ShortcutsAndTextBoxes)
{
    open("RRR");
    // Copy uses the platform's standard sequence, and Delete's menu text ends with the native name
    // of the Delete key.
    EXPECT_EQ(act("mnuCopy")->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_TRUE(act("mnuDeleteRow")->text().endsWith(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText)));

    // Delete typed in a text box edits the text and leaves the session alone.
    act("mnuSlctBndry")->trigger();
    // "12", then Home, then Delete gives "2". The text box takes Delete and Insert, so the segment
    // count stays 3 and no prompt appears.
    QTest::keyClicks(panel()->startBox(), QStringLiteral("12"));
    QTest::keyClick(panel()->startBox(), Qt::Key_Home);
    QTest::keyClick(panel()->startBox(), Qt::Key_Delete);
    QTest::keyClick(panel()->startBox(), Qt::Key_Insert);
    EXPECT_EQ(panel()->startBox()->text(), QStringLiteral("2"));
    EXPECT_EQ(tw->session.segmentCount, 3);
    EXPECT_TRUE(tw.prompt.messages.empty());
    panel()->hide();

    // On the table, Insert inserts and Delete asks and deletes.
    segmentSlider->setFocus();
    tw->session.segmentInEditor = 2;
    QTest::keyClick(segmentSlider, Qt::Key_Insert);
    EXPECT_EQ(tw->session.segmentCount, 4);
    tw.prompt.queue(PromptAnswer::Yes);
    QTest::keyClick(segmentSlider, Qt::Key_Delete);
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Do you really want to delete this segment?"));
    EXPECT_EQ(tw->session.segmentCount, 3);

    // Ctrl+A on the table selects every segment.
    QTest::keyClick(segmentSlider, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection(), std::make_pair(1, 3));
}

// Toolbar label 3 inserts and label 4 deletes. Each refusal is reported with a numbered error
// title and leaves the file unchanged.
TEST_F(TableEditUiTest, ToolbarTwinsAndRefusals)
{
    open("RBRBR");
    tw->session.segmentInEditor = 4;
    // Inserting at segment 4 of "RBRBR" puts a new regular segment ahead of the second pair,
    // giving "RBRRBR".
    QTest::mouseClick(window->toolbarLabel(3), Qt::LeftButton);
    EXPECT_EQ(layoutOf(readSession(sessionPath)), "RBRRBR");

    // Deleting the regular segment between the pairs is refused, file untouched.
    writeSession(sessionPath, tableOf("RBRBR"));
    // Reopened because the insertion rewrote the file.
    window->openSessionFile(sessionPath);
    tw.prompt.clear();
    const QByteArray before = readFileBytes(sessionPath);
    tw->session.segmentInEditor = 4;
    tw.prompt.queue(PromptAnswer::Yes);
    QTest::mouseClick(window->toolbarLabel(4), Qt::LeftButton);
    // Two messages: the delete confirmation, answered Yes, and then the refusal.
    ASSERT_EQ(tw.prompt.messages.size(), 2u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Deletion error (5)!"));
    EXPECT_EQ(readFileBytes(sessionPath), before);

    // Cut and Paste through the menu.
    tw->session.selectionStart = 2;
    tw->session.selectionFinish = 4;
    // Cutting the selection 2 to 4 leaves "RBR", and the cut block is what Paste inserts next.
    act("mnuCut")->trigger();
    EXPECT_EQ(layoutOf(readSession(sessionPath)), "RBR");
    // The block starts with a pair: not right after the remaining pair ...
    tw->session.segmentInEditor = 4;
    act("mnuPaste")->trigger();
    // The refusal keeps the file as "RBR".
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Insertion error (2)!"));
    EXPECT_EQ(layoutOf(readSession(sessionPath)), "RBR");
    // ... but before it, where the block's regular segment separates them.
    tw->session.segmentInEditor = 2;
    act("mnuPaste")->trigger();
    EXPECT_EQ(layoutOf(readSession(sessionPath)), "RBRBR");
    // After pasting, the selection covers the pasted block, 2 to 4.
    EXPECT_EQ(selection(), std::make_pair(2, 4));
}

} // namespace
