// The main window's visible state and everyday habits, driven as a user drives them.
#include "ui/editor/editorfixture.h"

#include "ui/app/recentsessions.h"
#include "ui/app/windowstatus.h"
#include "ui/session/tableeditui.h"

#include <QMenu>
#include <QStatusBar>

using namespace corvane;
using namespace corvane::test;

namespace {

// Used both as a grid column and as the buffer's field index.
constexpr int kFreqStart = 1; // LFO #1 start
constexpr int kPitchStart = 5;

class WindowStateTest : public EditorWindowTest {
protected:
    // Reads the status bar's message, the port and readings labels, and the recent-sessions menu.
    QString statusNote() { return window->statusBar()->currentMessage(); }
    QLabel* portStatus() { return window->windowStatus()->portLabel(); }
    QLabel* readingsStatus() { return window->windowStatus()->readingsLabel(); }
    QMenu* recentMenu() { return window->recentSessions()->menu(); }
};

} // namespace

TEST_F(WindowStateTest, TitleNamesTheSessionMarksChangesAndClearsTheMarkOnSave)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Session Editor"));
    open(regularSegments(10));
    // Qt shows "[*]" as an asterisk only while the window is marked modified, and a freshly opened
    // session is not.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("session.KR2[*] - Corvane Session Editor"));
    EXPECT_FALSE(window->isWindowModified());

    clickCell(2, kFreqStart);
    // One step on the slider changes the stored value and marks the session modified.
    QTest::keyClick(valueSlider(), Qt::Key_Right);
    EXPECT_TRUE(tw->session.sessionModified);
    EXPECT_TRUE(window->isWindowModified());

    // Ctrl+S saves, which clears the mark and leaves a note in the status bar.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(statusNote(), QStringLiteral("Saved session.KR2"));

    window->closeSession();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvane Session Editor"));
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(WindowStateTest, StatusBarTellsThePortItsBaudAndRecentReadings)
{
    EXPECT_EQ(portStatus()->text(), QStringLiteral("Port 2: closed"));
    tw->deviceLink.attachPort(livePort);
    window->refreshCommands();
    // Once a port is attached, its name appears in brackets.
    EXPECT_EQ(portStatus()->text(), QStringLiteral("Port 2 (fake 2): closed"));
    EXPECT_FALSE(readingsStatus()->isVisible());

    // Opening the port at 4800 baud shows the baud and brings up the readings label.
    ASSERT_TRUE(tw->deviceLink.openAt(DeviceBaud::Live4800));
    EXPECT_EQ(portStatus()->text(), QStringLiteral("Port 2 (fake 2): open at 4800 baud"));
    EXPECT_EQ(readingsStatus()->text(), QStringLiteral("Unit: no readings lately"));
    EXPECT_TRUE(readingsStatus()->isVisible());

    // One reading is enough to change the readings label.
    emit tw->sensors.readingReceived(SensorReading{1, 120, {}});
    EXPECT_EQ(readingsStatus()->text(), QStringLiteral("Unit: sending readings"));

    tw->deviceLink.CloseDevicePort();
    EXPECT_EQ(portStatus()->text(), QStringLiteral("Port 2 (fake 2): closed"));
}

TEST_F(WindowStateTest, ValueSliderNamesItsFieldValueAndRangeAndTheFieldStandsOut)
{
    open(regularSegments(10));
    clickCell(1, kFreqStart);
    // The tooltip gives the field's name, its value and its range, and the field being edited is
    // shown in bold.
    EXPECT_EQ(valueSlider()->toolTip(), QStringLiteral("%1: 8 Hz (0.5 to 50 Hz)").arg(paramName(kFreqStart)));
    EXPECT_TRUE(buffer()->field(kFreqStart)->font().bold());
    EXPECT_FALSE(buffer()->field(kPitchStart)->font().bold());

    QTest::keyClick(valueSlider(), Qt::Key_Right);
    // Right steps the frequency from 8 to 9 Hz.
    EXPECT_EQ(valueSlider()->toolTip(), QStringLiteral("%1: 9 Hz (0.5 to 50 Hz)").arg(paramName(kFreqStart)));

    clickField(kPitchStart);
    EXPECT_EQ(valueSlider()->toolTip(), QStringLiteral("%1: 150 Hz (40 to 600 Hz)").arg(paramName(kPitchStart)));
    EXPECT_FALSE(buffer()->field(kFreqStart)->font().bold());
    EXPECT_TRUE(buffer()->field(kPitchStart)->font().bold());

    QTest::keyClick(valueSlider(), Qt::Key_Escape); // closes the editing
    EXPECT_FALSE(valueSlider()->isVisible());
    // With the slider closed, no field stays bold.
    EXPECT_FALSE(buffer()->field(kPitchStart)->font().bold());
}

TEST_F(WindowStateTest, TypedTimeTakesMinutesAndSeconds)
{
    open(regularSegments(10));
    clickCell(1, kTimeParam);
    // Typed as minutes and seconds; the stored text gains a leading space and a tenths digit.
    typeOnValueSlider(QStringLiteral("1:30"));
    QTest::keyClick(valueSlider(), Qt::Key_Return);
    EXPECT_EQ(fieldText(kTimeParam), QStringLiteral("1:30.0"));
    EXPECT_EQ(stored(1).segTimeText(), QStringLiteral(" 1:30.0"));
    // An in-range entry leaves no note.
    EXPECT_TRUE(statusNote().isEmpty());
}

TEST_F(WindowStateTest, OutOfRangeEntryIsClampedWithANoteOfWhatWasStored)
{
    // Values below the range are clamped to the minimum, and the note names the typed value, the
    // range and the stored value. A value above the range gets a different note.
    struct Case {
        int param;
        const char* typed;
        const char* field;
        const char* note;
    } cases[] = {
        {kFreqStart, "0.2", "0.5", "0.2 is outside 0.5 to 50 Hz: stored 0.5 Hz"},
        {kPitchStart, "3", "40", "3 is outside 40 to 600 Hz: stored 40 Hz"},
        {kTimeParam, "0:00", "0:00.5", "0:00 is outside 0:00.5 to 20:00.0: stored 0:00.5"},
        {kFreqStart, "60", "50", "The largest LFO #1 start is 50"},
    };
    open(regularSegments(10));
    for (const Case& c : cases) {
        // Cleared for each case, so the note checked is the one this entry left.
        window->statusBar()->clearMessage();
        clickCell(1, c.param);
        typeOnValueSlider(QString::fromLatin1(c.typed));
        QTest::keyClick(valueSlider(), Qt::Key_Return);
        EXPECT_EQ(fieldText(c.param), QString::fromLatin1(c.field)) << c.typed;
        EXPECT_EQ(statusNote(), QString::fromLatin1(c.note)) << c.typed;
    }
}

TEST_F(WindowStateTest, FirstDownAfterTypingAValueMovesToTheNextSegment)
{
    open(regularSegments(30));
    clickCell(1, kFreqStart);
    typeOnValueSlider(QStringLiteral("12"));
    // The first Down after typing commits the value and moves to segment 2.
    QTest::keyClick(valueSlider(), Qt::Key_Down); // commits and moves on
    EXPECT_FLOAT_EQ(stored(1).Ch1FreqStart, 12.0f);
    EXPECT_EQ(tw->session.segmentInEditor, 2);

    clickCell(2, kFreqStart);
    typeOnValueSlider(QStringLiteral("9"));
    QTest::keyClick(valueSlider(), Qt::Key_Return);
    // Even after Return has committed the value, the next Down still moves on.
    QTest::keyClick(valueSlider(), Qt::Key_Down);
    EXPECT_FLOAT_EQ(stored(2).Ch1FreqStart, 9.0f);
    EXPECT_EQ(tw->session.segmentInEditor, 3);

    // Without a typed value Down only hands the keys to the segment slider.
    clickCell(3, kFreqStart);
    // With nothing typed, Down leaves the segment unchanged and hands focus to the segment slider.
    QTest::keyClick(valueSlider(), Qt::Key_Down);
    EXPECT_EQ(tw->session.segmentInEditor, 3);
    EXPECT_TRUE(segmentSlider()->hasFocus());
}

TEST_F(WindowStateTest, OpenRecentReopensTheLastSessionsAndForgetsMissingOnes)
{
    // The menu stays disabled until a session has been opened.
    EXPECT_FALSE(recentMenu()->isEnabled());
    open(regularSegments(5));
    const QString other = tw.path(QStringLiteral("other.KR2"));
    writeSession(other, regularSegments(3));
    window->closeSession();
    window->openSessionFile(other);
    window->closeSession();

    ASSERT_EQ(recentMenu()->actions().size(), 2);
    // Newest first, numbered with & accelerators.
    EXPECT_EQ(recentMenu()->actions()[0]->text(), QStringLiteral("&1 other.KR2"));
    EXPECT_EQ(recentMenu()->actions()[1]->text(), QStringLiteral("&2 session.KR2"));
    EXPECT_EQ(tw->settings.recentSessions, (QStringList{other, path}));

    // Reopening session.KR2 puts it back at the top.
    recentMenu()->actions()[1]->trigger();
    EXPECT_TRUE(tw->session.tableShown);
    EXPECT_EQ(tw->session.segmentCount, 5);
    EXPECT_EQ(recentMenu()->actions()[0]->text(), QStringLiteral("&1 session.KR2"));

    window->closeSession();
    QFile::remove(other);
    // After the reopen, item 2 is the deleted other.KR2. Opening it fails with an "Open Recent"
    // prompt and drops it from the list.
    recentMenu()->actions()[1]->trigger();
    EXPECT_FALSE(tw->session.tableShown);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Open Recent"));
    EXPECT_EQ(tw->settings.recentSessions, QStringList{path});
}

TEST_F(WindowStateTest, RecentSessionsSurviveTheSettingsFileButTheScratchSessionIsNotOne)
{
    open(regularSegments(5));
    window->closeSession();
    window->newSession();
    // The scratch session opens but does not join the recent list.
    ASSERT_TRUE(window->createNewSession());
    EXPECT_TRUE(tw->session.tableShown);
    EXPECT_EQ(tw->settings.recentSessions, QStringList{path});
    // A round trip through format, parse and rebuild keeps the recent list.
    const Settings back = settingsFromItems(parseSettingsItems(formatSettings(tw->settings)), QSize(20000, 15000));
    EXPECT_EQ(back.recentSessions, QStringList{path});
}

TEST_F(WindowStateTest, SelectBoundaryPanelIsOnScreenWhereItTakesTheKeys)
{
    ui::installTableEditUi(*window);
    open(regularSegments(40));
    QCoreApplication::processEvents();
    // Triggering the action opens the panel with focus in the start field.
    window->action(QStringLiteral("mnuSlctBndry"))->trigger();
    QCoreApplication::processEvents();
    auto* panel = window->findChild<QWidget*>(QStringLiteral("fraSelctSegs"));
    auto* start = window->findChild<QLineEdit*>(QStringLiteral("txtStrtSeg"));
    ASSERT_TRUE(panel && start);
    EXPECT_TRUE(start->hasFocus());
    // The panel is at least as tall as its minimum hint, its start field is fully visible, and the
    // panel lies inside the central widget.
    EXPECT_GE(panel->height(), panel->minimumSizeHint().height());
    EXPECT_EQ(start->visibleRegion().boundingRect(), start->rect());
    EXPECT_TRUE(window->centralWidget()->rect().contains(panel->geometry())) << "inside the window";

    // Return in each field commits it, so typing 3 and then 7 selects segments 3 to 7.
    QTest::keyClicks(start, QStringLiteral("3"));
    QTest::keyClick(start, Qt::Key_Return);
    QTest::keyClicks(window->findChild<QLineEdit*>(QStringLiteral("txtFinSeg")), QStringLiteral("7"));
    QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("txtFinSeg")), Qt::Key_Return);
    EXPECT_EQ(tw->session.selectionStart, 3);
    EXPECT_EQ(tw->session.selectionFinish, 7);
}
