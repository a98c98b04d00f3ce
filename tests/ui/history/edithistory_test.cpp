/*
 * Tests the undo history on a shown main window. The editor, the table commands and the history
 * are installed on top of the editor fixture, and each test acts through keys, clicks or menu
 * actions as a user would. The session file's raw bytes are compared before an edit, after it,
 * after undo and after redo. The history's stack count and the Undo action's text show how many
 * steps were recorded and how each one is named. Further checks cover undo reaching the unit
 * during real-time viewing and the history ending when the session closes.
 */
#include "ui/app/edithistoryui.h"
#include "ui/session/tableeditui.h"
#include "../editor/editorfixture.h"

using namespace corvane;
using namespace corvane::test;

namespace {

// The window with the editor, the table commands and the undo history, on a
// session of ramps; the user works with the keyboard and the mouse.
class HistoryTest : public EditorWindowTest {
protected:
    ui::EditHistoryUi* history = nullptr;

    // Runs after the base fixture has built and shown the window with the editor; the history
    // pointer is kept so tests can read its stack and its undo action.
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        history = ui::installEditHistoryUi(*window);
        ui::installTableEditUi(*window);
    }
    QByteArray fileBytes() { return readFileBytes(path); }
    void undo() { QTest::keySequence(window.get(), QKeySequence::Undo); }
    void redo() { QTest::keySequence(window.get(), QKeySequence::Redo); }
    // Sets the selection bounds straight on the session state, without going through the grid, so
    // the range commands act on segments first..last inclusive.
    void selectRange(int first, int last)
    {
        tw->session.selectionStart = first;
        tw->session.selectionFinish = last;
    }
};

TEST_F(HistoryTest, ARunOfKeysOnOneFieldIsOneStepThatUndoesAndRedoesTheRecordInPlace)
{
    open(ramps(5));
    // The bytes right after opening are the baseline that undo must give back exactly.
    const QByteArray opened = fileBytes();
    clickField(1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(valueSlider(), Qt::Key_Right);
    const QByteArray changed = fileBytes();
    ASSERT_NE(changed, opened);
    // Three Right keys on the same field merge into a single history step, named by field and
    // segment.
    EXPECT_EQ(history->stack().count(), 1);
    EXPECT_EQ(history->undoAction()->text(), QStringLiteral("&Undo LFO #1 start of segment 1"));

    undo();
    EXPECT_EQ(fileBytes(), opened);
    // Ramps start LFO #1 at 8 Hz, so once segment 1's record is restored the field reads 8 again.
    EXPECT_EQ(fieldText(1), QStringLiteral("8")); // the editor shows the record again
    // Undo does not return the session to unmodified.
    EXPECT_TRUE(tw->session.sessionModified);
    redo();
    EXPECT_EQ(fileBytes(), changed);
}

TEST_F(HistoryTest, SetAllOverARangeIsUndoneAsOneStepNamedByItsRange)
{
    open(ramps(40));
    const QByteArray opened = fileBytes();
    selectRange(1, 40);
    QTest::mouseClick(grid()->setAllLabel(1), Qt::LeftButton);
    ASSERT_TRUE(tw->editor.setAllMode);
    // Two keys in set-all mode over all 40 segments still make one step, and its name carries the
    // range 1-40.
    QTest::keyClick(valueSlider(), Qt::Key_Right);
    QTest::keyClick(valueSlider(), Qt::Key_Right);
    EXPECT_EQ(history->stack().count(), 1);
    EXPECT_EQ(history->undoAction()->text(), QStringLiteral("&Undo set-all of LFO #1 start over 1-40"));
    const QByteArray changed = fileBytes();
    undo();
    EXPECT_EQ(fileBytes(), opened);
    redo();
    EXPECT_EQ(fileBytes(), changed);
}

TEST_F(HistoryTest, ACutIsUndoneByReplacingTheWholeFileAndRedoneTheSameWay)
{
    open(ramps(10));
    const QByteArray opened = fileBytes();
    // Segments 3..5 are cut from ten, which leaves 7.
    selectRange(3, 5);
    window->action(QStringLiteral("mnuCut"))->trigger();
    ASSERT_EQ(tw->session.segmentCount, 7);
    const QByteArray cut = fileBytes();
    EXPECT_EQ(history->undoAction()->text(), QStringLiteral("&Undo cut of 3-5"));

    // Undo of the cut restores both the segment count and the whole file byte for byte, and the
    // grid starts at segment 1 again.
    undo();
    EXPECT_EQ(tw->session.segmentCount, 10);
    EXPECT_EQ(fileBytes(), opened);
    EXPECT_EQ(cellText(1, 0), QStringLiteral("1"));
    redo();
    EXPECT_EQ(tw->session.segmentCount, 7);
    EXPECT_EQ(fileBytes(), cut);
    // No temporary file is left beside the session.
    EXPECT_EQ(QDir(tw.dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("session.KR2")}));
}

TEST_F(HistoryTest, AnUndoIsSentToTheUnitWhileRealTimeViewingIsOn)
{
    open(ramps(3));
    viewLive();
    clickField(1);
    QTest::keyClick(valueSlider(), Qt::Key_Right);
    // The count is reset after the edit, so only frames queued by the undo itself are read; at
    // least one live-segment frame must be among them.
    tw->link.queueCount = 0;
    undo();
    ASSERT_FALSE(queuedLiveRows().isEmpty());
    // The working record is back at the ramp's 8 Hz start.
    EXPECT_FLOAT_EQ(tw->editor.work.Ch1FreqStart, 8.0f);
}

TEST_F(HistoryTest, TheHistoryEndsWhenTheSessionCloses)
{
    open(ramps(3));
    clickField(2);
    QTest::keyClick(valueSlider(), Qt::Key_Left);
    ASSERT_EQ(history->stack().count(), 1);
    // Closing a modified session asks about saving first; this queued answer is the reply it gets.
    tw.prompt.queue(PromptAnswer::Yes); // keep the changes
    window->closeSession();
    // Both the stack and the Undo action are cleared, so no step outlives the session it was made
    // in.
    EXPECT_EQ(history->stack().count(), 0);
    EXPECT_FALSE(history->undoAction()->isEnabled());
}

} // namespace
