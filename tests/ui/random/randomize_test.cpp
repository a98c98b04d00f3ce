/*
 * Tests the randomize command of the main window, fired through its menu action, against the
 * session file, the grid, the undo history and the live link, and tests the random preferences
 * entry through its modal dialog. The fixture builds on the editor window fixture and installs the
 * edit history, table edit and random command sets after the base setup has made the window. Each
 * test sets the selection directly on the session. It also fixes the workspace's uniform source
 * before triggering, so the values drawn are known in advance.
 */
#include "ui/app/edithistoryui.h"
#include "ui/random/randomprefsdialog.h"
#include "ui/random/randomui.h"
#include "ui/session/tableeditui.h"
#include "../editor/editorfixture.h"

#include <QApplication>
#include <QTimer>

using namespace corvane;
using namespace corvane::test;

namespace {

// The main window with the editor, the table commands, the undo history and
// the random commands.
class RandomizeWindowTest : public EditorWindowTest {
protected:
    ui::EditHistoryUi* history = nullptr;

    void SetUp() override
    {
        EditorWindowTest::SetUp();
        // The history is kept so tests can read the undo action's text. The installs run after the
        // base SetUp because they need its window.
        history = ui::installEditHistoryUi(*window);
        ui::installTableEditUi(*window);
        ui::installRandomUi(*window);
    }
    QAction* randomize() { return window->action(QStringLiteral("mnuRndmSegs")); }
    // Writes the bounds straight into the session, so no grid clicks are involved; the undo text
    // later reports the same numbers, "2-4".
    void selectRange(int first, int last)
    {
        tw->session.selectionStart = first;
        tw->session.selectionFinish = last;
    }
};

TEST_F(RandomizeWindowTest, RandomizeIsOneUndoStepAndTheGridShowsTheNewValues)
{
    window->refreshCommands();
    EXPECT_FALSE(randomize()->isEnabled()); // no session yet
    open(regularSegments(6));
    ASSERT_TRUE(randomize()->isEnabled());
    // The raw bytes from before randomizing are kept so undo can be checked to restore the file
    // byte for byte.
    const QByteArray opened = readFileBytes(path);
    const SegmentRecord first = stored(1);
    selectRange(2, 4);
    tw.uniform.fallback = 0.75; // ch1 frequency 16.0 everywhere
    randomize()->trigger();

    const QByteArray randomized = readFileBytes(path);
    EXPECT_EQ(stored(1), first);
    EXPECT_FLOAT_EQ(stored(3).Ch1FreqStart, 16.0f);
    // Segment 5 lies outside the selection 2-4 and keeps its opened value of 8.
    EXPECT_FLOAT_EQ(stored(5).Ch1FreqStart, 8.0f);
    EXPECT_EQ(cellText(3, 1), QStringLiteral("16"));
    EXPECT_TRUE(tw->session.sessionModified);
    EXPECT_EQ(history->undoAction()->text(), QStringLiteral("&Undo randomize of 2-4"));

    // Undo and redo go through the window's key sequences, so the history actions' shortcuts are
    // exercised as well.
    QTest::keySequence(window.get(), QKeySequence::Undo);
    EXPECT_EQ(readFileBytes(path), opened);
    EXPECT_EQ(cellText(3, 1), QStringLiteral("8"));
    QTest::keySequence(window.get(), QKeySequence::Redo);
    EXPECT_EQ(readFileBytes(path), randomized);
}

TEST_F(RandomizeWindowTest, TheEditorsSegmentIsSentAgainWhileRealTimeViewingIsOn)
{
    open(ramps(3));
    viewLive();
    selectRange(1, 3);
    tw.uniform.values = {0.5, 0.0}; // the editor's segment 1 gets ch1 frequency 12 -> 4
    randomize()->trigger();
    // Viewing is on, so the editor's segment must be queued again; an empty queue would mean
    // randomize did not resend it.
    ASSERT_FALSE(queuedLiveRows().isEmpty());
    EXPECT_FLOAT_EQ(tw->editor.work.Ch1FreqStart, 12.0f);
    EXPECT_FLOAT_EQ(tw->editor.work.Ch1FreqFinish, 4.0f);
}

TEST_F(RandomizeWindowTest, ThePreferenceEntryOpensTheDialogAndOkaySavesIt)
{
    bool seen = false;
    // The zero-delay timer fires once the dialog's modal loop is running, so the lambda finds it
    // as the active modal widget; trigger returns only after the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ui::RandomPrefsDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        QCheckBox* dualLFOs = dialog->optionBox(RndOptDualLFOs);
        QTest::mouseClick(dualLFOs, Qt::LeftButton, Qt::NoModifier, QPoint(6, dualLFOs->height() / 2));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdRndm_0")), Qt::LeftButton);
    });
    window->action(QStringLiteral("mnuEditRndmPrefs"))->trigger();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(tw->randomPrefs.option(RndOptDualLFOs));
    // Reloading from the folder checks that OK wrote the file, not only the in-memory record.
    EXPECT_EQ(LoadRandomPrefs(tw->folder), tw->randomPrefs);
}

} // namespace
