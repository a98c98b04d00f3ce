/*
 * Exercises the session editor window through the EditorWindowTest fixture. Most tests open a
 * session built from regularSegments, ramps or specialSegment records. They drive the grid, the
 * panel fields and the value and segment sliders with simulated keys and mouse clicks. Results are
 * checked in the widgets' text, in the fixture's tw state (session, editor, link, settings) and in
 * the records read back from the session file. Live tests call viewLive and zero
 * tw->link.queueCount, so queuedLiveRows reports only what the action under test queued. Segment
 * numbers and stored() are 1-based, while vectors from regularSegments and readSession are
 * 0-based.
 */
#include "editorfixture.h"

#include "editor/valuekind.h"
#include "session/sessiontime.h"

#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionSlider>

using namespace corvane;
using namespace corvane::test;

namespace {

// The byte at `offset` of record n in the session file.
std::uint8_t fileByte(const QString& path, int n, int offset)
{
    // Records are numbered from 1, so record n starts (n - 1) record sizes into the file; for n =
    // 10 and offset 40 this reads byte 9 * kSegmentRecordSize + 40. Reading the raw file checks
    // what reached disk rather than the editor's copy.
    return static_cast<std::uint8_t>(readFileBytes(path).at((n - 1) * kSegmentRecordSize + offset));
}

// Position of the SoftFlags byte inside a record; the tests mask it with kSoftLightOff to see that
// flag on disk.
constexpr int kSoftFlagsOffset = 40;

} // namespace

TEST_F(EditorWindowTest, OpenShowsGridEditorAndTotals)
{
    open(regularSegments(30));
    EXPECT_EQ(cellText(1, 0), QStringLiteral("1"));
    EXPECT_EQ(cellText(1, 11), QStringLiteral(" 0:20.0"));
    EXPECT_EQ(cellText(1, 1), QStringLiteral("8"));
    EXPECT_EQ(cellText(2, 10), QStringLiteral("150"));
    EXPECT_EQ(fieldText(0), QStringLiteral("1"));
    EXPECT_EQ(fieldText(11), QStringLiteral("0:20.0"));
    // Each regular segment lasts 20.0 seconds, so the first track shows 00:00:20 up to segment 1
    // and the second shows 30 * 20 s = 600 s, i.e. 00:10:00.
    EXPECT_EQ(grid()->timeTrack(0)->text(), QStringLiteral("00:00:20"));
    EXPECT_EQ(grid()->timeTrack(1)->text(), QStringLiteral("00:10:00"));
    EXPECT_EQ(grid()->sessionNameLabel()->text(), QStringLiteral("session.KR2"));
    const int rows = tw->editor.visibleRows;
    EXPECT_GE(rows, 3);
    // The segment slider appears only when there are more segments than visible rows, so the
    // expectation uses the row count the window actually got.
    EXPECT_EQ(segmentSlider()->isVisible(), 30 > rows);
    EXPECT_EQ(buffer()->option(OptLightActive)->isChecked(), true);
    // Opening alone must not mark the session modified.
    EXPECT_FALSE(tw->session.sessionModified);
}

TEST_F(EditorWindowTest, TypedSegmentNumbersAndKeysMoveTheEditor)
{
    open(regularSegments(500));
    // The typed digits build 731, past the last segment, so the pending number shown is clamped to
    // 500 and nothing moves until Return.
    for (char digit : {'7', '3', '1'})
        QTest::keyClick(segmentSlider(), digit);
    EXPECT_EQ(grid()->typedSegment()->text(), QStringLiteral("500"));
    EXPECT_TRUE(grid()->typedSegment()->isVisible());
    QTest::keyClick(segmentSlider(), Qt::Key_Return);
    EXPECT_FALSE(grid()->typedSegment()->isVisible());
    EXPECT_EQ(tw->session.segmentInEditor, 500);
    EXPECT_EQ(fieldText(0), QStringLiteral("500"));
    const int rows = tw->editor.visibleRows;
    // After a jump the wanted segment sits on the bottom row, so with 10 rows the grid shows 491
    // to 500.
    EXPECT_EQ(cellText(rows, 0), QStringLiteral("500"));
    EXPECT_EQ(cellText(1, 0), QString::number(500 - rows + 1));

    // On the segment slider Up steps back one segment; Home, Down and PageDown on the grid go to
    // 1, then on by one, then on by a page of visibleRows.
    QTest::keyClick(segmentSlider(), Qt::Key_Up);
    EXPECT_EQ(tw->session.segmentInEditor, 499);
    grid()->grid()->setFocus();
    QTest::keyClick(grid()->grid(), Qt::Key_Home);
    EXPECT_EQ(tw->session.segmentInEditor, 1);
    QTest::keyClick(grid()->grid(), Qt::Key_Down);
    EXPECT_EQ(tw->session.segmentInEditor, 2);
    QTest::keyClick(grid()->grid(), Qt::Key_PageDown);
    EXPECT_EQ(tw->session.segmentInEditor, 2 + rows);
    // Times count in tenths of a second, 200 per 20-second segment: with 10 rows the editor is on
    // segment 12 and the track shows 2400 tenths, four minutes.
    EXPECT_EQ(grid()->timeTrack(0)->text(), formatTotalTime(200LL * (2 + rows)));
}

TEST_F(EditorWindowTest, ClickingACellEditsItsParameterAndStoresEachChange)
{
    open(regularSegments(10));
    int encodings = 0;
    QByteArray lastEncoded;
    // Counts every encoding the editor emits; opening the cell alone must already produce at least
    // one.
    QObject::connect(editor, &ui::EditorController::editorSegmentEncoded, [&](const QByteArray& bytes) {
        ++encodings;
        lastEncoded = bytes;
    });
    clickCell(3, 7); // channel 1 brightness, finish
    EXPECT_EQ(tw->session.segmentInEditor, 3);
    EXPECT_EQ(tw->editor.currentParam, 7);
    ASSERT_TRUE(valueSlider()->isVisible());
    // A brightness runs 0 to 15, and the slider starts at the segment's stored 15.
    EXPECT_EQ(valueSlider()->maximum(), 15);
    EXPECT_EQ(valueSlider()->value(), 15);
    EXPECT_GE(encodings, 1);

    QTest::keyClick(valueSlider(), Qt::Key_Left);
    EXPECT_EQ(fieldText(7), QStringLiteral("14"));
    EXPECT_EQ(stored(3).Ch1BriteFinish, 14);
    // One key step changes both the value and the code byte kept with it, and both must reach the
    // stored record.
    EXPECT_EQ(stored(3).CodeBrite1, 0xEF);
    EXPECT_EQ(cellText(3, 7), QStringLiteral("14"));
    EXPECT_TRUE(tw->session.sessionModified);
    const DeviceBytes storedBytes = stored(3).deviceBytes();
    // The last emitted payload must equal the stored record's kDeviceBytesSize device bytes, so
    // the unit gets exactly what the file holds.
    EXPECT_EQ(lastEncoded, QByteArray(reinterpret_cast<const char*>(storedBytes.data()), kDeviceBytesSize));
    // stored() counts from 1 and readSession from 0: index 1 is segment 2.
    EXPECT_EQ(stored(2), readSession(path).at(1)); // nothing else moved
    EXPECT_EQ(stored(2).Ch1BriteFinish, 15);
}

TEST_F(EditorWindowTest, TypedValuesAreKeptInsideTheirLimits)
{
    open(regularSegments(3));
    // Each case types on one parameter's value slider and expects the panel text after Return: 60
    // and 0.2 fall outside the frequency limits and become 50 and 0.5, a pitch of 455 becomes 450,
    // and 75.5 seconds of time shows as 1:15.5.
    struct Case {
        int param;
        const char* typed;
        const char* field;
    } cases[] = {
        {1, "60", "50"}, {1, "0.2", "0.5"}, {1, "12.5", "12.5"}, {5, "455", "450"}, {11, "75.5", "1:15.5"},
    };
    for (const Case& c : cases) {
        clickField(c.param);
        ASSERT_TRUE(valueSlider()->isVisible()) << c.typed;
        typeOnValueSlider(QString::fromLatin1(c.typed));
        QTest::keyClick(valueSlider(), Qt::Key_Return);
        EXPECT_EQ(fieldText(c.param), QString::fromLatin1(c.field)) << c.typed;
    }
    const SegmentRecord r = stored(1);
    EXPECT_FLOAT_EQ(r.Ch1FreqStart, 12.5f);
    EXPECT_EQ(r.CodeCh1Start, 62);
    EXPECT_EQ(r.PitchStart, 450);
    EXPECT_EQ(r.segTimeText(), QStringLiteral(" 1:15.5"));
    clickField(1);
    // The value slider holds tenths of a hertz, so 12.5 Hz sits at 125.
    EXPECT_EQ(valueSlider()->value(), 125);

    // Typing 60 stores 50, typing 0.2 stores 0.5.
    typeOnValueSlider(QStringLiteral("60"));
    // Repeating the two out-of-range cases checks the stored float as well as the panel text.
    QTest::keyClick(valueSlider(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(stored(1).Ch1FreqStart, 50.0f);
    typeOnValueSlider(QStringLiteral("0.2"));
    QTest::keyClick(valueSlider(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(stored(1).Ch1FreqStart, 0.5f);
}

TEST_F(EditorWindowTest, EqualsMakesAValueEqualToItsPartnerExceptInSetAllMode)
{
    open(regularSegments(3));
    clickField(1);
    typeOnValueSlider(QStringLiteral("12"));
    QTest::keyClick(valueSlider(), Qt::Key_Return);
    clickField(6);
    // Equal on the finish parameter 6 copies its partner, start parameter 1, so the finish
    // frequency becomes 12.
    QTest::keyClick(valueSlider(), Qt::Key_Equal);
    EXPECT_FLOAT_EQ(stored(1).Ch1FreqFinish, 12.0f);

    clickField(1);
    typeOnValueSlider(QStringLiteral("20"));
    QTest::keyClick(valueSlider(), Qt::Key_Return);
    QTest::mouseClick(grid()->setAllLabel(6), Qt::LeftButton);
    ASSERT_TRUE(tw->editor.setAllMode);
    // In set-all mode Equal does nothing: the start is now 20 but the finish keeps 12.
    QTest::keyClick(valueSlider(), Qt::Key_Equal);
    EXPECT_FLOAT_EQ(stored(1).Ch1FreqFinish, 12.0f);
}


TEST_F(EditorWindowTest, DraggingTheValueSliderSnapsToTheStepOfTheButtonAndSendsOnceAtTheEnd)
{
    open(regularSegments(3));
    viewLive();
    clickField(1); // 8 Hz, slider at 80
    // Zeroing the queue count makes queuedLiveRows report only what this drag sends.
    tw->link.queueCount = 0;
    QSlider* slider = valueSlider();
    const QPoint from = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    EXPECT_TRUE(tw->editor.dragInProgress);
    QTest::mouseMove(slider, from + QPoint(slider->width() / 6, 0));
    QTest::mouseMove(slider, from + QPoint(slider->width() / 3, 0));
    EXPECT_GT(slider->value(), 80);
    EXPECT_TRUE(queuedLiveRows().isEmpty()); // nothing goes out while the thumb is held
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(slider->width() / 3, 0));
    EXPECT_FALSE(tw->editor.dragInProgress);
    EXPECT_EQ(queuedLiveRows().size(), 1);
    const int value = slider->value();
    EXPECT_GT(value, 80);
    EXPECT_EQ(value % 100, 0); // the left button drags in 10 Hz steps
    // Stored hertz are slider tenths, so a release at 300 stores 30.0 Hz, and the panel text must
    // match that value's formatting.
    EXPECT_FLOAT_EQ(stored(1).Ch1FreqStart, value / 10.0f);
    EXPECT_EQ(fieldText(1), sliderValueText(ValueKind::Frequency, value));
}

TEST_F(EditorWindowTest, RightClickOnSoftOffWritesTheWholeSelection)
{
    auto records = regularSegments(10);
    for (auto& r : records)
        r.SoftFlags |= kSoftLightOff;
    open(records);
    // The flag is checked on disk first so the later clear cannot pass by default.
    for (int n = 1; n <= 10; ++n)
        ASSERT_NE(fileByte(path, n, kSoftFlagsOffset) & kSoftLightOff, 0) << n;
    // Select segments 1 to 10 by dragging over the grid; the editor ends on 10.
    const int rows = tw->editor.visibleRows;
    dragOverGrid(1, 0, 9);
    ASSERT_GE(rows, 3);
    EXPECT_EQ(tw->session.selectionStart, 1);
    EXPECT_EQ(tw->session.selectionFinish, 10);
    EXPECT_EQ(grid()->selectionFinishLabel()->text(), QStringLiteral("10"));
    EXPECT_EQ(tw->session.segmentInEditor, 10);

    // The right click writes the box's new state into records 1 to 9 on disk, while segment 10,
    // held in the editor, keeps its flag in the file.
    QTest::mouseClick(buffer()->option(OptLightSoftOff), Qt::RightButton);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(fileByte(path, n, kSoftFlagsOffset) & kSoftLightOff, 0) << n;
    EXPECT_NE(fileByte(path, 10, kSoftFlagsOffset) & kSoftLightOff, 0);
    EXPECT_FALSE(buffer()->option(OptLightSoftOff)->isChecked()); // the box shows the new state
    EXPECT_TRUE(tw->session.sessionModified);
    // Committing the editor (moving to another segment) keeps the last segment's flag.
    clickCell(1, 1);
    EXPECT_NE(fileByte(path, 10, kSoftFlagsOffset) & kSoftLightOff, 0);
}

TEST_F(EditorWindowTest, SetAllBrightnessOverARangeHoldingABiofeedbackPair)
{
    auto records = regularSegments(8);
    // Vector index 3 is segment 4 and index 4 is segment 5, so the pair sits at segments 4 and 5.
    records[3] = specialSegment(SegmentKind::Biofeedback1, 4);
    records[4] = specialSegment(SegmentKind::Biofeedback2, 5);
    open(records);
    const QByteArray before = readFileBytes(path);
    // Drag from segment 2 to segment 4, the pair's first record: the range widens to 5.
    dragOverGrid(2, 2, 2);
    EXPECT_EQ(tw->session.selectionStart, 2);
    EXPECT_EQ(tw->session.selectionFinish, 5);
    EXPECT_EQ(grid()->selectionFinishLabel()->text(), QStringLiteral("5"));

    QTest::mouseClick(grid()->setAllLabel(2), Qt::LeftButton);
    ASSERT_TRUE(valueSlider()->isVisible());
    QTest::keyClick(valueSlider(), Qt::Key_Left);
    const auto after = readSession(path);
    // Segments 1 and 6 lie outside 2..5 and keep 15; segments 2 and 3 drop to 14.
    EXPECT_EQ(after[0].Ch1BriteStart, 15);
    EXPECT_EQ(after[1].Ch1BriteStart, 14);
    EXPECT_EQ(after[2].Ch1BriteStart, 14);
    EXPECT_EQ(after[5].Ch1BriteStart, 15);
    const QByteArray bytes = readFileBytes(path);
    // The two special records, three to five record sizes into the file, must be byte-for-byte
    // unchanged because set-all passes over them.
    EXPECT_EQ(bytes.mid(3 * kSegmentRecordSize, 2 * kSegmentRecordSize),
              before.mid(3 * kSegmentRecordSize, 2 * kSegmentRecordSize));
    EXPECT_EQ(cellText(2, 2), QStringLiteral("14"));
    // A special record shows a dash in a value column.
    EXPECT_EQ(cellText(4, 2), QStringLiteral("-"));
}

TEST_F(EditorWindowTest, SetAllLeavesTheEditorSegmentAloneWhenItIsNotSelected)
{
    open(regularSegments(6));
    // The selection is set directly to 4..6, and the editor is then moved to 1, outside it.
    tw->session.selectionStart = 4;
    tw->session.selectionFinish = 6;
    editor->moveToSegment(1);
    QTest::mouseClick(grid()->setAllLabel(2), Qt::LeftButton);
    QTest::keyClick(valueSlider(), Qt::Key_Left);
    EXPECT_EQ(stored(1).Ch1BriteStart, 15);
    // The unselected editor segment keeps 15 both on disk and in the panel.
    EXPECT_EQ(fieldText(2), QStringLiteral("15"));
    EXPECT_EQ(stored(4).Ch1BriteStart, 14);
    EXPECT_EQ(stored(6).Ch1BriteStart, 14);

    // The pacing tick blinks the chosen button every 50 ms; closing ends it opaque.
    QLabel* button = grid()->setAllLabel(2);
    tw->link.timerIntervalMs = 10;
    // duties is indexed by the PacingDuty value minus one, and the test calls the stored duty
    // itself instead of waiting for a timer.
    auto& blink = tw->link.duties[static_cast<std::size_t>(PacingDuty::SetAllBlink) - 1];
    ASSERT_TRUE(blink);
    // At 10 ms per tick the 50 ms blink is five ticks: after four the button is still filled, and
    // the fifth turns its background off.
    for (int tick = 0; tick < 4; ++tick)
        blink();
    EXPECT_TRUE(button->autoFillBackground());
    blink();
    EXPECT_FALSE(button->autoFillBackground());
    editor->CloseEditBoxes();
    EXPECT_TRUE(button->autoFillBackground());
    // Once the edit boxes are closed, further ticks leave the button filled.
    for (int tick = 0; tick < 10; ++tick)
        blink();
    EXPECT_TRUE(button->autoFillBackground());
}

TEST_F(EditorWindowTest, CellClicksOnSpecialRecordsCallTheirEditors)
{
    auto records = regularSegments(6);
    records[1] = specialSegment(SegmentKind::Biofeedback1, 2);
    records[2] = specialSegment(SegmentKind::Biofeedback2, 3);
    records[4] = specialSegment(SegmentKind::Supplemental, 5);
    open(records);
    // With all six rows shown, a cell's row number equals its segment number.
    showRows(6);
    std::vector<int> biofeedback, supplemental;
    const QMetaObject::Connection onBiofeedback = QObject::connect(
        editor, &ui::EditorController::biofeedbackRecordClicked, [&](int n) { biofeedback.push_back(n); });
    QObject::connect(editor, &ui::EditorController::supplementalRecordClicked,
                     [&](int n) { supplemental.push_back(n); });
    // Row 3 is the second record of the biofeedback pair, yet the signal carries 2, the pair's
    // first record; the supplemental click reports 5.
    clickCell(3, 4);
    clickCell(3, 0); // column 0 selects the row only
    clickCell(5, 11);
    EXPECT_EQ(biofeedback, std::vector<int>({2}));
    EXPECT_EQ(supplemental, std::vector<int>({5}));
    EXPECT_EQ(tw->session.selectionStart, 5);
    EXPECT_FALSE(buffer()->field(1)->isEnabled()); // a special record is not edited in the panel
    EXPECT_FALSE(valueSlider()->isVisible());
    // A click on a regular segment enables the panel and shows the value slider again.
    clickCell(4, 1);
    EXPECT_TRUE(buffer()->field(1)->isEnabled());
    EXPECT_TRUE(valueSlider()->isVisible());
    // With nobody listening nothing happens.
    QObject::disconnect(onBiofeedback);
    // With the handler disconnected the click still selects, and the selection covers both 2 and
    // 3.
    clickCell(2, 4);
    EXPECT_EQ(tw->session.selectionStart, 2);
    EXPECT_EQ(tw->session.selectionFinish, 3); // a pair is never split
}

TEST_F(EditorWindowTest, GridShowsTheLastFullPageAfterDeletingNearTheEnd)
{
    open(regularSegments(50));
    const int rows = tw->editor.visibleRows;
    ASSERT_LT(rows, 45);
    editor->moveToSegment(50);
    // Moving to the last segment puts it on the bottom row: with 12 rows the top is 39.
    EXPECT_EQ(editor->topSegment(), 50 - rows + 1);
    EXPECT_EQ(cellText(rows, 0), QStringLiteral("50"));

    // The table editing rewrites the file with five segments fewer and reopens it.
    writeSession(path, regularSegments(45));
    ASSERT_TRUE(tw->document.reopenAfterReplace());
    // The editor is placed on 44 before the table is shown; the grid then starts at 45 - rows + 1,
    // so its page is full and ends on 45 while the panel shows 44.
    tw->session.segmentInEditor = 44;
    window->hooks().showSessionTable();
    EXPECT_EQ(editor->topSegment(), 45 - rows + 1);
    EXPECT_EQ(cellText(1, 0), QString::number(45 - rows + 1));
    EXPECT_EQ(cellText(rows, 0), QStringLiteral("45"));
    EXPECT_EQ(fieldText(0), QStringLiteral("44"));
}

TEST_F(EditorWindowTest, TotalsOf599TenthsAndOfOneHour)
{
    auto records = regularSegments(3);
    // 20.1 + 19.9 + 19.9 seconds is 599 tenths, which the total track shows as 00:00:60.
    records[0].setSegTimeText(QStringLiteral(" 0:20.1"));
    records[1].setSegTimeText(QStringLiteral(" 0:19.9"));
    records[2].setSegTimeText(QStringLiteral(" 0:19.9"));
    open(records);
    EXPECT_EQ(grid()->timeTrack(1)->text(), QStringLiteral("00:00:60"));
    const int heightWithTable = window->height();
    window->closeSession();
    // With the session closed the window must be shorter than it was while the table was shown.
    EXPECT_LT(window->height(), heightWithTable);

    auto hour = regularSegments(15);
    for (auto& r : hour)
        r.setSegTimeText(QStringLiteral(" 4:00.0"));
    // The hour session goes to a new file, so it does not reuse session.KR2.
    path = tw.path(QStringLiteral("hour.KR2"));
    open(hour);
    // Fifteen segments of 4:00.0 are 36000 tenths, so on the last segment the elapsed track equals
    // the total, both 01:00:00.
    editor->moveToSegment(15);
    EXPECT_EQ(grid()->timeTrack(0)->text(), QStringLiteral("01:00:00"));
    EXPECT_EQ(grid()->timeTrack(1)->text(), QStringLiteral("01:00:00"));
}

TEST_F(EditorWindowTest, OptionBoxesFollowTheEnablingRulesAndAreStored)
{
    open(regularSegments(3));
    QCheckBox* binauralBeat = buffer()->option(OptBinauralBeat);
    ASSERT_TRUE(buffer()->option(OptDualBB)->isEnabled());
    // Unchecking the binaural beat disables Dual BB and clears kSoftBinauralBeat in stored record
    // 1.
    QTest::mouseClick(binauralBeat, Qt::LeftButton);
    EXPECT_FALSE(binauralBeat->isChecked());
    EXPECT_FALSE(buffer()->option(OptDualBB)->isEnabled());
    EXPECT_EQ(stored(1).SoftFlags & kSoftBinauralBeat, 0);
    EXPECT_TRUE(buffer()->field(3)->isEnabled()); // Dual LFOs still on

    // Turning Dual LFOs off disables field 3 and Sync and clears kModeDualLFOs in the stored
    // record.
    QTest::mouseClick(buffer()->option(OptDualLFOs), Qt::LeftButton);
    EXPECT_FALSE(buffer()->field(3)->isEnabled());
    EXPECT_FALSE(buffer()->option(OptSync)->isEnabled());
    EXPECT_EQ(stored(1).ModeFlags & kModeDualLFOs, 0);
    EXPECT_FALSE(cellEnabled(1, 3)); // the grid greys channel 2

    // A sound-table choice writes its number into the SoftFlags mask of the edited segment only;
    // segment 2 keeps 0.
    QTest::mouseClick(buffer()->soundTable(2), Qt::LeftButton);
    EXPECT_EQ(stored(1).SoftFlags & kSoftSoundTableMask, 2);
    EXPECT_EQ(stored(2).SoftFlags & kSoftSoundTableMask, 0);
}

TEST_F(EditorWindowTest, SelectionLabelsDoWhatTheMenuEntryDoesAndTypedCharactersAreReported)
{
    open(regularSegments(3));
    int boundary = 0;
    QString typed;
    window->implement(QStringLiteral("mnuSlctBndry"));
    QObject::connect(window->action(QStringLiteral("mnuSlctBndry")), &QAction::triggered, [&] { ++boundary; });
    QObject::connect(editor, &ui::EditorController::valueSliderKeyTyped, [&](QChar c) { typed += c; });
    // Each selection label triggers the same mnuSlctBndry action as the menu entry, so two clicks
    // count 2.
    QTest::mouseClick(grid()->selectionStartLabel(), Qt::LeftButton);
    QTest::mouseClick(grid()->selectionFinishLabel(), Qt::LeftButton);
    EXPECT_EQ(boundary, 2);
    clickField(2);
    // Characters typed on the value slider are re-emitted one at a time through
    // valueSliderKeyTyped.
    typeOnValueSlider(QStringLiteral("k1"));
    EXPECT_EQ(typed, QStringLiteral("k1"));
}

TEST_F(EditorWindowTest, RepeatDelayDialogKeepsItsValuesInTheSettings)
{
    // This dialog needs no open session.
    window->action(QStringLiteral("mnuSegRepeatDelay"))->trigger();
    auto* dialog = window->findChild<QWidget*>(QStringLiteral("fraSegRepeatTime"));
    auto* delay = window->findChild<QSlider*>(QStringLiteral("sldReptDelay"));
    auto* noRepeat = window->findChild<QCheckBox*>(QStringLiteral("chkNoRepeat"));
    ASSERT_TRUE(dialog && delay && noRepeat);
    EXPECT_TRUE(dialog->isVisible());
    // Each control writes tw->settings at once, before the dialog is confirmed.
    delay->setValue(7);
    EXPECT_EQ(tw->settings.repeatDelay, 7);
    QTest::mouseClick(noRepeat, Qt::LeftButton);
    EXPECT_TRUE(tw->settings.noRepeat);
    // Choosing no repeat disables the delay slider.
    EXPECT_FALSE(delay->isEnabled());
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdRptSegOkay")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(EditorWindowTest, TheUnitShowsTheHighlightedRowWhicheverFieldWasClicked)
{
    open(ramps(3));
    viewLive();
    clickField(1); // the start row is highlighted
    tw->link.queueCount = 0;
    // A click on the time field may queue rows, but every one must be the start row that is
    // highlighted.
    clickField(kTimeParam);
    for (const LiveRow row : queuedLiveRows())
        EXPECT_EQ(row, LiveRow::Start) << "time clicked with the start row highlighted";
    // A change to the time also sends the highlighted start row.
    QTest::keyClick(valueSlider(), Qt::Key_Right);
    ASSERT_FALSE(queuedLiveRows().isEmpty());
    EXPECT_EQ(queuedLiveRows().last(), LiveRow::Start);

    clickField(6); // the finish row is highlighted
    ASSERT_FALSE(queuedLiveRows().isEmpty());
    EXPECT_EQ(queuedLiveRows().last(), LiveRow::Finish);
    tw->link.queueCount = 0;
    clickField(0);
    for (const LiveRow row : queuedLiveRows())
        EXPECT_EQ(row, LiveRow::Finish) << "the number clicked with the finish row highlighted";
    clickField(1);
    ASSERT_FALSE(queuedLiveRows().isEmpty()) << "a click on a start field must bring the unit to the start row";
    EXPECT_EQ(queuedLiveRows().last(), LiveRow::Start);
}

TEST_F(EditorWindowTest, AClickOnTheValueSlidersGrooveStoresAndSendsThePageStep)
{
    open(ramps(3));
    viewLive();
    clickField(1); // LFO #1 8 Hz
    tw->link.queueCount = 0;
    QSlider* slider = valueSlider();
    const QPoint handle = handleCentre(slider);
    // The click lands a quarter of the width right of the thumb, capped three pixels short of the
    // edge so it stays on the groove.
    const QPoint groove(std::min(handle.x() + slider->width() / 4, slider->width() - 3), handle.y());
    QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, groove);
    EXPECT_FLOAT_EQ(stored(1).Ch1FreqStart, 18.0f); // the left button's page step is 10 Hz
    EXPECT_FALSE(tw->editor.dragInProgress);
    ASSERT_EQ(queuedLiveRows().size(), 1);
    // The work copy holds what was last sent to the unit, so it must match the stored 18 Hz.
    EXPECT_EQ(tw->editor.work.Ch1FreqStart, 18.0f);
}

TEST_F(EditorWindowTest, DraggingTheSegmentSlidersThumbLoadsAndSendsOnlyTheSegmentReached)
{
    open(ramps(60));
    viewLive();
    tw->link.queueCount = 0;
    QSlider* slider = segmentSlider();
    ASSERT_TRUE(slider->isVisible());
    const QPoint from = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
    // Eight moves of a sixteenth of the height carry the thumb down half the slider while the
    // button is held.
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(slider, from + QPoint(0, step * slider->height() / 16));
    EXPECT_EQ(tw->session.segmentInEditor, 1); // nothing else happens during the drag
    EXPECT_TRUE(queuedLiveRows().isEmpty());
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, slider->height() / 2));
    // A release halfway through 60 segments lands past segment 10, and only that segment is sent.
    EXPECT_GT(tw->session.segmentInEditor, 10);
    EXPECT_EQ(queuedLiveRows().size(), 1);
}

TEST_F(EditorWindowTest, TheValueSliderFollowsTheSegmentInTheEditor)
{
    std::vector<SegmentRecord> records = regularSegments(8);
    // Index 5 is segment 6, the only one at 40 Hz; the others keep 8 Hz.
    records[5].Ch1FreqStart = 40.0f;
    open(records);
    viewLive();
    clickCell(6, 1);
    ASSERT_TRUE(valueSlider()->isVisible());
    // 40 Hz in tenths.
    EXPECT_EQ(valueSlider()->value(), 400);
    QTest::keyClick(valueSlider(), Qt::Key_Down); // to the segment slider
    QTest::keyClick(segmentSlider(), Qt::Key_Down);
    ASSERT_EQ(tw->session.segmentInEditor, 7);
    QTest::keyClick(segmentSlider(), Qt::Key_Right); // back to the value slider
    // Right then Left nets no change; if the slider had kept segment 6's 400, segment 7 would end
    // at 40 Hz instead of 8.
    QTest::keyClick(valueSlider(), Qt::Key_Right);
    QTest::keyClick(valueSlider(), Qt::Key_Left);
    EXPECT_FLOAT_EQ(stored(7).Ch1FreqStart, 8.0f);
    EXPECT_FLOAT_EQ(stored(6).Ch1FreqStart, 40.0f);
    EXPECT_FLOAT_EQ(tw->editor.work.Ch1FreqStart, 8.0f); // what went to the unit last
}

TEST_F(EditorWindowTest, CodeWordsTypedOnTheValueSliderShowAndHideTheHiddenTools)
{
    ui::installHiddenToolsUi(*window, *editor);
    open(regularSegments(3));
    QAction* convertSx = window->action(QStringLiteral("mnuConvrtSX"));
    ASSERT_NE(convertSx, nullptr);
    EXPECT_FALSE(convertSx->isVisible());
    clickField(2);
    // Typing this word on the value slider turns hidden-tools mode on; typing the second word
    // turns it off and restores the toolbar label.
    typeOnValueSlider(QStringLiteral("lantern"));
    EXPECT_TRUE(tw->editor.hiddenToolsMode);
    EXPECT_TRUE(convertSx->isVisible());
    EXPECT_TRUE(window->action(QStringLiteral("mnuSeshnIncFile"))->isVisible());
    EXPECT_EQ(window->toolbarLabel(10)->text(), QStringLiteral("Convert SX file"));
    typeOnValueSlider(QStringLiteral("quilt"));
    EXPECT_FALSE(tw->editor.hiddenToolsMode);
    EXPECT_FALSE(convertSx->isVisible());
    EXPECT_EQ(window->toolbarLabel(10)->text(), QStringLiteral("Convert Ses Files"));
    EXPECT_EQ(stored(1).Ch1BriteStart, 15); // the letters changed no value
}

TEST_F(EditorWindowTest, AReadOnlySessionIsShownButItsEditorTakesNoChange)
{
    writeSession(path, regularSegments(3));
    // With only read permissions the window opens the session read-only.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    window->openSessionFile(path);
    QCoreApplication::processEvents();
    ASSERT_TRUE(tw->session.readOnly);
    clickField(1);
    // A field click shows no value slider, and the option boxes are disabled.
    EXPECT_FALSE(valueSlider()->isVisible());
    EXPECT_FALSE(buffer()->option(OptLightSoftOn)->isEnabled());
    QTest::keyClick(grid()->grid(), Qt::Key_Down); // looking around still works
    EXPECT_EQ(tw->session.segmentInEditor, 2);
    // Owner write is given back so the file is not left read-only after the test.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
