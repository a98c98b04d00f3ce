/*
 * Widget tests of the biofeedback and supplemental editors, installed in the main window next to
 * the edit history. The fixture extends EditorWindowTest with helpers that find children by object
 * name, click and type into them, build a session holding a biofeedback pair and split the fake
 * port's wire into frames. Tests drive the panels by mouse and keys, then check the labels, the
 * stored records' device bytes, the commands sent, and the undo text and its effect.
 */
#include "link/protocol.h"
#include "ui/app/edithistoryui.h"
#include "ui/editor/auxeditorsui.h"
#include "ui/editor/biofeedbackpanel.h"
#include "ui/editor/supplementalpanel.h"
#include "../editor/editorfixture.h"

#include <QListWidget>
#include <QRadioButton>

using namespace corvane;
using namespace corvane::test;

namespace {

// The main window with the editor, the undo history and both auxiliary editors.
class AuxEditorsTest : public EditorWindowTest {
protected:
    ui::EditHistoryUi* history = nullptr;
    ui::AuxEditorsUi* aux = nullptr;

    void SetUp() override
    {
        EditorWindowTest::SetUp();
        history = ui::installEditHistoryUi(*window);
        aux = ui::installAuxEditorsUi(*window, *editor);
        // refreshCommands runs after both installs, so it covers the actions they added.
        window->refreshCommands();
        // Waits for the port's queue run the pacing tick.
        tw.waiter.step = [this] { tw->deviceLink.PacingTick(); };
    }

    template <typename T = QWidget>
    T* child(const QString& name)
    {
        T* widget = window->findChild<T*>(name);
        // EXPECT_NE records a failure that names the widget and lets the test go on. The null is
        // still returned to the caller.
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    void click(const QString& name, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* widget = child(name);
        // A check box takes clicks on its box and caption only, not on the room
        // a wide window gives it beyond them.
        const QPoint at = qobject_cast<QCheckBox*>(widget) ? QPoint(std::min(8, widget->width() / 2), widget->height() / 2)
                                                           : widget->rect().center();
        QTest::mouseClick(widget, button, Qt::NoModifier, at);
    }
    // The named widget must be a QLabel, or findChild returns null.
    QString text(const QString& name) { return child<QLabel>(name)->text(); }
    void clickToolbar(int index, Qt::MouseButton button)
    {
        QLabel* label = window->toolbarLabel(index);
        // The given button lands at the label's centre, so a right and a left click can run
        // different commands, as labels 8 and 2 do in these tests.
        QTest::mouseClick(label, button, Qt::NoModifier, label->rect().center());
    }
    void type(QWidget* on, const QString& keys)
    {
        // Each character is sent as its Latin-1 key, so keys holds plain characters such as "12.5"
        // or "300".
        for (const QChar c : keys)
            QTest::keyClick(on, c.toLatin1());
    }
    // A pair of the given block between regular segments: R B R R.
    std::vector<SegmentRecord> withPair(const BiofeedbackBytes& block)
    {
        // Regular segment 1, then the block's records, then regular segments 4 and 5, which makes
        // five records, as the later size checks expect.
        std::vector<SegmentRecord> records = regularSegments(1);
        for (const SegmentRecord& r : biofeedbackBlockRecords(block))
            records.push_back(r);
        records.push_back(regularSegment(4));
        records.push_back(regularSegment(5));
        return records;
    }
    std::array<std::uint8_t, 12> bytesOf(int n) { return stored(n).deviceBytes(); }
    // The frames on the fake port besides the live markers of opening and
    // closing: start, group, command, twelve data bytes and the check sum each.
    std::vector<QByteArray> framesSent(const FakeDevicePort& port)
    {
        const QByteArray wire = port.wire();
        std::vector<QByteArray> frames;
        // The loop stops once fewer than three bytes remain, because the command byte at offset at
        // + 2 must exist to be read. A live marker takes 5 bytes and any other frame takes 17, so
        // a wire of marker, frame, marker (5 + 17 + 5 bytes) yields only the middle 17.
        for (qsizetype at = 0; at + 2 < wire.size();) {
            const bool marker = static_cast<std::uint8_t>(wire.at(at + 2)) == DeviceCommand::LiveMarker;
            if (!marker)
                frames.push_back(wire.mid(at, 17));
            at += marker ? 5 : 17;
        }
        return frames;
    }
    std::vector<int> commandsSent(const FakeDevicePort& port)
    {
        std::vector<int> commands;
        for (const QByteArray& frame : framesSent(port))
            commands.push_back(static_cast<std::uint8_t>(frame.at(2)));
        return commands;
    }
    // Data bytes follow the start, group and command bytes, so data byte i sits at offset 3 + i.
    // Data byte 10 is at offset 13.
    static int dataByte(const QByteArray& frame, int i) { return static_cast<std::uint8_t>(frame.at(3 + i)); }
};

TEST_F(AuxEditorsTest, BiofeedbackEditedWithMouseAndKeysIsInsertedAsOneUndoStep)
{
    open(regularSegments(3));
    // Row 2 is the insertion point. The pair lands at 2 and 3, and the segment shown there moves
    // to 4, as checked below.
    clickCell(2, 1);
    // One undo must bring back exactly these bytes.
    const QByteArray before = readFileBytes(path);
    window->action(QStringLiteral("mnuEditBFseg"))->trigger();
    auto* panel = child<ui::BiofeedbackPanel>(QStringLiteral("fraKvctrl"));
    ASSERT_TRUE(panel->isVisible());
    // With a regular segment selected, the button inserts and the segment-number label stays
    // hidden. The update case comes in the next test.
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdInsertInSes"))->text(), "Insert into Session Table");
    EXPECT_FALSE(child(QStringLiteral("lblSgNm"))->isVisible());

    // LFO #1 start typed on its slider.
    click(QStringLiteral("LblKvParm_0"));
    auto* slider = child<QSlider>(QStringLiteral("sldrKvctrl"));
    ASSERT_TRUE(slider->isVisible());
    type(slider, QStringLiteral("12.5"));
    // Typing opens the entry box beside the slider, and Return then commits 12.5 to the label.
    EXPECT_TRUE(child(QStringLiteral("txtBFVals"))->isVisible());
    QTest::keyClick(slider, Qt::Key_Return);
    EXPECT_EQ(text(QStringLiteral("LblKvParm_0")), "12.5");
    // Pitch finish moved to the end of its slider, and one step back.
    click(QStringLiteral("LblKvParm_12"));
    QTest::keyClick(slider, Qt::Key_End);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(text(QStringLiteral("LblKvParm_12")), "590");
    // Pitch driven by "Temp 2".
    click(QStringLiteral("lblKvctrl3_4"));
    auto* list = child<QListWidget>(QStringLiteral("lstKvctrl"));
    ASSERT_TRUE(list->isVisible());
    // For a source label the list replaces the slider.
    EXPECT_FALSE(slider->isVisible());
    const QRect item = list->visualItemRect(list->findItems(QStringLiteral("Temp 2"), Qt::MatchExactly).first());
    // The click goes to the list's viewport at the item's rectangle, as a user's would, and
    // choosing an item closes the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(text(QStringLiteral("lblKvctrl3_4")), "Temp 2");
    // EDR 1 at its highest sensitivity.
    click(QStringLiteral("lblSenstive_0"));
    QTest::keyClick(child(QStringLiteral("HsldrSenstv")), Qt::Key_End);
    EXPECT_EQ(text(QStringLiteral("lblSenstive_0")), "1000");
    // Stand-alone: sound modulation (on in the default block) off, and Table3.
    click(QStringLiteral("lblBFsetBits"));
    ASSERT_TRUE(child(QStringLiteral("fraAdjBFbits"))->isVisible());
    click(QStringLiteral("chkSetBFbits_3"));
    click(QStringLiteral("optBFsnd_2"));
    click(QStringLiteral("Command3"));
    EXPECT_FALSE(child(QStringLiteral("fraAdjBFbits"))->isVisible());

    // Insert writes the pair into the file and hides the panel.
    click(QStringLiteral("cmdInsertInSes"));
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(readSession(path).size(), 5u);
    EXPECT_EQ(stored(2).kind(), SegmentKind::Biofeedback1);
    EXPECT_EQ(stored(3).kind(), SegmentKind::Biofeedback2);
    const auto first = bytesOf(2);
    const auto second = bytesOf(3);
    EXPECT_EQ(first[1], 62);                   // 12.5 Hz
    EXPECT_TRUE(first[6] & 0x04);              // its odd tenth
    // 590 is stored as 590 / 40 = 14 in the high nibble of byte 5, and 59 % 4 = 3 in the top two
    // bits of byte 6.
    EXPECT_EQ(first[5] >> 4, 590 / 40);        // pitch finish
    EXPECT_EQ((first[6] >> 6) & 3, 59 % 4);
    EXPECT_EQ(first[7] & 3, 2);                // Table3
    EXPECT_EQ(first[8], 0x04);                 // sync kept, sound modulation cleared
    EXPECT_EQ(first[9] & 0x60, 0x20);
    EXPECT_EQ(second[1] >> 4, SensorTemp2);    // function 4 in the high nibble
    EXPECT_EQ(second[5] & 0x0F, 15);           // EDR 1 step
    EXPECT_EQ(second[9] & 0x60, 0x40);
    EXPECT_EQ(stored(2).segTimeText(), "BF Seg1");
    EXPECT_FLOAT_EQ(stored(2).Ch1FreqStart, 12.5f);
    EXPECT_EQ(tw->session.segmentInEditor, 4); // still on the segment it showed
    EXPECT_TRUE(tw->session.sessionModified);

    EXPECT_EQ(history->undoAction()->text(), QStringLiteral("&Undo insert of a biofeedback segment"));
    // Undo is pressed as the standard key sequence on the window. One press must restore the file
    // byte for byte, so the whole insert is a single step.
    QTest::keySequence(window.get(), QKeySequence::Undo);
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(AuxEditorsTest, GridClickOnTheSecondRecordUpdatesThePairWhenTheEditorIsLeft)
{
    // The default block is decoded, its volume is set to start 3 and finish 12, and it is
    // re-encoded as the pair between regular segments.
    BiofeedbackSettings s = decodeBiofeedbackBlock(tw->settings.defaultBFBlock);
    s.values[BfVolume] = {3, 12};
    open(withPair(buildBiofeedbackBlock(s)));
    clickCell(3, 1); // the "BF Seg2" row
    auto* panel = child<ui::BiofeedbackPanel>(QStringLiteral("fraKvctrl"));
    ASSERT_TRUE(panel->isVisible());
    // Clicking a record of a pair turns the button into an update and shows the segment-number
    // label.
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdInsertInSes"))->text(), "Update Session Table");
    EXPECT_TRUE(child(QStringLiteral("lblSgNm"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("LblKvParm_5")), "3");
    EXPECT_EQ(text(QStringLiteral("LblKvParm_13")), "12");

    click(QStringLiteral("LblKvParm_5"));
    // One step right takes the volume start from 3 to 4.
    QTest::keyClick(child(QStringLiteral("sldrKvctrl")), Qt::Key_Right);
    EXPECT_EQ(text(QStringLiteral("LblKvParm_5")), "4");
    // Leaving through the toolbar stores the pair first.
    clickToolbar(8, Qt::RightButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(child(QStringLiteral("fraXtraCmnds"))->isVisible());
    EXPECT_EQ(readSession(path).size(), 5u);
    // 0xC4 is 12 * 16 + 4 = 196: the finish in the high nibble and the start in the low one.
    EXPECT_EQ(bytesOf(3)[10], 0xC4); // volume finish 12, start 4
    // The update is named by segment 2, the first record of the pair, although row 3 was clicked.
    EXPECT_EQ(history->undoAction()->text(), QStringLiteral("&Undo update of the biofeedback segment at 2"));
}

TEST_F(AuxEditorsTest, LeavingAnUnchangedPairWritesNothing)
{
    open(withPair(buildBiofeedbackBlock(decodeBiofeedbackBlock(tw->settings.defaultBFBlock))));
    const QByteArray before = readFileBytes(path);
    clickCell(2, 1);
    ASSERT_TRUE(child(QStringLiteral("fraKvctrl"))->isVisible());
    // Moving from the pair to row 1 leaves the editor. With nothing changed, the file keeps its
    // bytes and no undo step is made.
    clickCell(1, 1);
    EXPECT_FALSE(child(QStringLiteral("fraKvctrl"))->isVisible());
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_FALSE(history->undoAction()->isEnabled());
}

TEST_F(AuxEditorsTest, BiofeedbackSendWithoutSessionBecomesTheDefaultBlock)
{
    // With the fake port attached and no session open, the panel can only send, so the insert
    // button is hidden.
    tw->deviceLink.attachPort(livePort);
    window->action(QStringLiteral("mnuEditBFseg"))->trigger();
    EXPECT_FALSE(child(QStringLiteral("cmdInsertInSes"))->isVisible());
    click(QStringLiteral("LblKvParm_2"));
    QTest::keyClick(child(QStringLiteral("sldrKvctrl")), Qt::Key_Home);
    EXPECT_EQ(text(QStringLiteral("LblKvParm_2")), "0.5");
    // With chkUpBFSeg checked, the second command expected is BiofeedbackSecondUpdate.
    click(QStringLiteral("chkUpBFSeg"));
    click(QStringLiteral("cmdSend2Corv"));
    // The send only queues frames. The pacing tick is run by hand until the link's queue is empty,
    // which writes the frames to the fake port.
    while (tw->link.queueCount > 0)
        tw->deviceLink.PacingTick();
    EXPECT_EQ(commandsSent(livePort), (std::vector<int>{DeviceCommand::BiofeedbackFirst,
                                                         DeviceCommand::BiofeedbackSecondUpdate}));
    EXPECT_EQ(tw->settings.defaultBFBlock[10], 2); // 0.5 Hz = 5 tenths
    EXPECT_TRUE(tw->settings.defaultBFBlock[9] & 0x04);
    // The same value goes out as data byte 10 of the first frame, at wire offset 13.
    EXPECT_EQ(dataByte(framesSent(livePort).at(0), 10), 2);
    EXPECT_FALSE(livePort.isOpen()); // the send opened it and closed it again
}

TEST_F(AuxEditorsTest, SupplementalKeysStepByModifiersAndTheInsertKeepsEveryValue)
{
    open(regularSegments(2));
    // A right click on toolbar label 8 opens the supplemental panel.
    clickToolbar(8, Qt::RightButton);
    ASSERT_TRUE(child(QStringLiteral("fraXtraCmnds"))->isVisible());
    // The settings file's first-run values, the ratio text clamped.
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_0")), "7.83");
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_5")), "2.0");
    EXPECT_TRUE(child(QStringLiteral("lblSpclValu_0"))->isEnabled());
    // Label 3 starts disabled, its value left out. Checking its box further down lets it take the
    // slider.
    EXPECT_FALSE(child(QStringLiteral("lblSpclValu_3"))->isEnabled());

    click(QStringLiteral("lblSpclValu_0"));
    auto* slider = child<QSlider>(QStringLiteral("sldrSpclValu"));
    ASSERT_TRUE(slider->isVisible());
    // For this label, Ctrl steps by 0.01, Shift with Ctrl by 10, no modifier by 1 and Shift by
    // 0.1. So 7.83 goes to 7.84, then 17.84, then 16.84 on Left, then 16.94.
    QTest::keyClick(slider, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_0")), "7.84");
    QTest::keyClick(slider, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_0")), "17.84");
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_0")), "16.84");
    QTest::keyClick(slider, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_0")), "16.94");

    // A label left out does not take the slider over.
    click(QStringLiteral("lblSpclValu_3"));
    // The slider still belongs to label 0, which steps to 16.95, while label 3 keeps 200.
    QTest::keyClick(slider, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_0")), "16.95");
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_3")), "200");

    // Volume: included by its box, typed beyond its range.
    click(QStringLiteral("chkSpclValu_3"));
    // Checking the box hides the slider until a label is clicked again.
    EXPECT_FALSE(slider->isVisible());
    click(QStringLiteral("lblSpclValu_3"));
    type(slider, QStringLiteral("300"));
    // 300 is clamped to 255, and Shift then steps the volume down by 5, to 250.
    QTest::keyClick(slider, Qt::Key_Return);
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_3")), "255");
    QTest::keyClick(slider, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_3")), "250");
    // Ratio one position down.
    click(QStringLiteral("chkSpclValu_5"));
    click(QStringLiteral("lblSpclValu_5"));
    QTest::keyClick(slider, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_5")), "1.5");

    click(QStringLiteral("cmdSpclValus_0"));
    // The new record lands at 1, ahead of the two regular segments, which makes three records.
    ASSERT_EQ(readSession(path).size(), 3u);
    const SegmentRecord record = stored(1);
    EXPECT_EQ(record.kind(), SegmentKind::Supplemental);
    EXPECT_FLOAT_EQ(record.Ch1FreqStart, 16.95f);
    const auto b = record.deviceBytes();
    EXPECT_EQ(b[0] >> 4, 0x8 | 1); // included, e = 1
    EXPECT_EQ(b[2] & 0x80, 0);     // LFO #2 left out but encoded
    EXPECT_NE(b[2] | b[3], 0);
    EXPECT_EQ(b[6], 250);
    EXPECT_EQ(b[7], 192);          // brightness left out, its value kept
    EXPECT_EQ(b[8], 1);            // "1.5"
    EXPECT_EQ(b[9], 0x60 | 0x01 | 0x04);
    // The regular segment after it, now at 2, must have both the light and the sound soft flags
    // set.
    EXPECT_EQ(stored(2).SoftFlags & (kSoftLightOn | kSoftSoundOn), kSoftLightOn | kSoftSoundOn);
}

TEST_F(AuxEditorsTest, RefusedInsertShowsTheMessageAndKeepsFileAndPanel)
{
    std::vector<SegmentRecord> records = regularSegments(3);
    // Record 2 is made a supplemental record from the first-run captions, and row 3 is selected
    // before the panel opens from the menu. Inserting there must be refused.
    records[1] = supplementalRecord(supplementalValuesOfCaptions(tw->settings.spclValueChecked,
                                                                 tw->settings.spclValueCaption));
    open(records);
    clickCell(3, 1);
    const QByteArray before = readFileBytes(path);
    window->action(QStringLiteral("mnuSendSupCmnds"))->trigger();
    click(QStringLiteral("cmdSpclValus_0"));
    // Exactly one message is shown, the refusal, with its number in the title.
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.messages[0].title, "Insertion error (3)!");
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_TRUE(child(QStringLiteral("fraXtraCmnds"))->isVisible());
    EXPECT_EQ(tw->session.segmentInEditor, 3);
}

TEST_F(AuxEditorsTest, SupplementalSendAndTheValuesKeptAtExit)
{
    tw->deviceLink.attachPort(livePort);
    window->action(QStringLiteral("mnuSendSupCmnds"))->trigger();
    EXPECT_FALSE(child(QStringLiteral("cmdSpclValus_0"))->isVisible());
    // The first send goes out with value 2 included. Checking chkUpDateSpcl then makes the second
    // send the update command.
    click(QStringLiteral("chkSpclValu_2"));
    click(QStringLiteral("cmdSpclValus_1"));
    click(QStringLiteral("chkUpDateSpcl"));
    click(QStringLiteral("cmdSpclValus_1"));
    while (tw->link.queueCount > 0)
        tw->deviceLink.PacingTick();
    EXPECT_EQ(commandsSent(livePort), (std::vector<int>{DeviceCommand::Supplemental, DeviceCommand::SupplementalUpdate}));
    // Data byte 4 is at wire offset 7. Its high nibble 0x9 is the included bit 0x8 plus e = 1.
    EXPECT_EQ(dataByte(framesSent(livePort).at(0), 4) & 0xF0, 0x90); // pitch 273.2: included, e = 1
    // Runs every hook registered to come before the settings file is written. The panel's checked
    // boxes and captions must then be in the settings, with the ratio caption still 2.0.
    for (const auto& before : window->hooks().beforeSettingsWritten)
        before();
    EXPECT_TRUE(tw->settings.spclValueChecked[2]);
    EXPECT_EQ(tw->settings.spclValueCaption[5], "2.0");
}

TEST_F(AuxEditorsTest, GridClickOnASupplementalRecordLoadsItAndUpdateRewritesIt)
{
    SupplementalValues v = supplementalValuesOfCaptions(tw->settings.spclValueChecked, tw->settings.spclValueCaption);
    // Pitch is held in tenths: 4567 shows as 456.7, and one Ctrl step right gives 4568, shown as
    // 456.8.
    v.value[SpPitch] = 4567;
    // Only value 2, the pitch, is included.
    v.included = {false, false, true, false, false, false};
    std::vector<SegmentRecord> records = regularSegments(3);
    records[1] = supplementalRecord(v);
    open(records);
    const QByteArray before = readFileBytes(path);
    // A click on row 2, column 3 loads the supplemental record into its editor.
    clickCell(2, 3);
    ASSERT_TRUE(child(QStringLiteral("fraXtraCmnds"))->isVisible());
    EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdSpclValus_0"))->text(), "Update Session Table");
    EXPECT_TRUE(child(QStringLiteral("lblSgNmx"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("lblSpclValu_2")), "456.7");
    EXPECT_TRUE(child<QCheckBox>(QStringLiteral("chkSpclValu_2"))->isChecked());
    EXPECT_FALSE(child<QCheckBox>(QStringLiteral("chkSpclValu_0"))->isChecked());

    click(QStringLiteral("lblSpclValu_2"));
    QTest::keyClick(child(QStringLiteral("sldrSpclValu")), Qt::Key_Right, Qt::ControlModifier);
    click(QStringLiteral("cmdSpclValus_0"));
    EXPECT_FALSE(child(QStringLiteral("fraXtraCmnds"))->isVisible());
    ASSERT_EQ(readSession(path).size(), 3u);
    EXPECT_FLOAT_EQ(stored(2).Ch1FreqFinish, 456.8f);
    v.value[SpPitch] = 4568;
    // The rewritten record must equal a block built from the same values with pitch 4568, and one
    // undo must restore the file.
    EXPECT_EQ(stored(2).deviceBytes(), buildSupplementalBlock(v));
    QTest::keySequence(window.get(), QKeySequence::Undo);
    EXPECT_EQ(readFileBytes(path), before);
}

} // namespace
