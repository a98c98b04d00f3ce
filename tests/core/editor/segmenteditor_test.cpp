/*
 * Drives SegmentEditor against a session file on disk: loading a segment into the editor's fields,
 * committing field edits to the record, and writing one value, option or sound table across the
 * selection. Each test reads the file back to check which records changed and whether the session
 * was marked modified. They also check that special records, such as biofeedback pairs and
 * supplemental records, stay byte for byte.
 */
#include "editor/segmenteditor.h"
#include "editor/valuekind.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class SegmentEditorTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    QString path = tw.path(QStringLiteral("s.KR2"));

    // open writes the records, opens the file and clears sessionModified, so each test sees only
    // the modification its own calls cause.
    void open(const std::vector<SegmentRecord>& records)
    {
        writeSession(path, records);
        ASSERT_TRUE(tw->document.openChosenFile(path));
        tw->session.sessionModified = false;
    }
    // stored takes a 1-based segment number and rereads the file, so it shows what was written
    // rather than what the editor holds.
    SegmentRecord stored(int n) { return readSession(path).at(n - 1); }
};

} // namespace

TEST_F(SegmentEditorTest, LoadShowsTheRecordAndItsOptions)
{
    open(regularSegments(3));
    SegmentEditor editor(tw->document, tw->editor);
    editor.loadSegment(2);
    const EditorFields& f = editor.fields();
    EXPECT_EQ(tw->session.segmentInEditor, 2);
    EXPECT_EQ(f.text[0], QStringLiteral("2"));
    EXPECT_EQ(f.text[1], QStringLiteral("8"));
    // The time text carries a leading space before the minutes.
    EXPECT_EQ(f.text[11], QStringLiteral(" 0:20.0"));
    EXPECT_TRUE(f.checked[OptLightActive]);
    EXPECT_TRUE(f.checked[OptBinauralBeat]);
    EXPECT_TRUE(f.checked[OptDualLFOs]);
    EXPECT_TRUE(f.enabled[OptDualBB]);
    EXPECT_TRUE(f.enabled[OptSync]);
    EXPECT_TRUE(f.fieldEnabled[3]);
}

TEST_F(SegmentEditorTest, CommitWithoutChangesWritesNothingAndKeepsTheSessionUnmodified)
{
    open(regularSegments(3));
    const QByteArray before = readFileBytes(path);
    SegmentEditor editor(tw->document, tw->editor);
    editor.loadSegment(3);
    // Committing unchanged fields still reports success, but it leaves the file's bytes and the
    // modified flag as they were.
    EXPECT_TRUE(editor.commitToRecord(3));
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_FALSE(tw->session.sessionModified);
}

TEST_F(SegmentEditorTest, CommitStoresValuesAndTheEditorEncoding)
{
    open(regularSegments(3));
    SegmentEditor editor(tw->document, tw->editor);
    editor.loadSegment(2);
    editor.fields().text[1] = QStringLiteral("8.3");
    editor.fields().text[10] = QStringLiteral("639");
    editor.fields().text[11] = QStringLiteral("0:25.6");
    editor.fields().checked[OptDualLFOs] = false;
    editor.fields().soundTable = 2;
    editor.fields().applyEnablingRules();
    ASSERT_TRUE(editor.commitToRecord(2));
    const SegmentRecord r = stored(2);
    EXPECT_FLOAT_EQ(r.Ch1FreqStart, 8.3f);
    // The record keeps both the typed value and its device code, which is 41 for 8.3 Hz.
    EXPECT_EQ(r.CodeCh1Start, 41);
    EXPECT_EQ(r.PitchFinish, 639);
    EXPECT_EQ(r.segTimeText(), QStringLiteral(" 0:25.6"));
    // Times are stored as a code and a scale; at scale 1 one code unit is four tenths, so 25.6 s,
    // which is 256 tenths, codes as 64.
    EXPECT_EQ(r.CodeTime, 64); // 256 tenths at scale 1
    EXPECT_EQ(r.CodeScale & 3, 1);
    EXPECT_EQ(r.ModeFlags & kModeDualLFOs, 0);
    EXPECT_EQ(r.SoftFlags & kSoftSoundTableMask, 2);
    EXPECT_TRUE(tw->session.sessionModified);
}

TEST_F(SegmentEditorTest, CommitLeavesSpecialRecordsAlone)
{
    auto records = regularSegments(3);
    records[1] = specialSegment(SegmentKind::Supplemental, 2);
    open(records);
    const QByteArray before = readFileBytes(path);
    SegmentEditor editor(tw->document, tw->editor);
    editor.loadSegment(1);
    editor.fields().text[1] = QStringLiteral("20");
    // Record 2 is supplemental, so committing to it returns false and writes nothing.
    EXPECT_FALSE(editor.commitToRecord(2));
    EXPECT_EQ(readFileBytes(path), before);
}

TEST_F(SegmentEditorTest, ApplyToSelectionSkipsABiofeedbackPair)
{
    auto records = regularSegments(6);
    records[2] = specialSegment(SegmentKind::Biofeedback1, 3);
    records[3] = specialSegment(SegmentKind::Biofeedback2, 4);
    open(records);
    const QByteArray before = readFileBytes(path);
    tw->session.selectionStart = 2;
    tw->session.selectionFinish = 5;
    tw->editor.currentParam = 2; // channel 1 brightness start
    SegmentEditor editor(tw->document, tw->editor);
    // Selection 2 to 5 covers the BF pair at 3 and 4, so only records 2 and 5 take the new
    // brightness start, together with its device code.
    editor.applyToSelection(QStringLiteral("4"));
    const auto after = readSession(path);
    EXPECT_EQ(after[0].Ch1BriteStart, 15);
    EXPECT_EQ(after[1].Ch1BriteStart, 4);
    EXPECT_EQ(after[1].CodeBrite1, 0xF4);
    EXPECT_EQ(after[4].Ch1BriteStart, 4);
    EXPECT_EQ(after[5].Ch1BriteStart, 15);
    const QByteArray bytes = readFileBytes(path);
    // Records 3 and 4 start at byte offset 2 × kSegmentRecordSize in the file.
    EXPECT_EQ(bytes.mid(2 * kSegmentRecordSize, 2 * kSegmentRecordSize),
              before.mid(2 * kSegmentRecordSize, 2 * kSegmentRecordSize)); // the pair, byte for byte
    EXPECT_TRUE(tw->session.sessionModified);
}

TEST_F(SegmentEditorTest, ApplyToSelectionClampsTheRangeAndStoresTimes)
{
    open(regularSegments(4));
    tw->session.selectionStart = 3;
    tw->session.selectionFinish = 9;
    tw->editor.currentParam = kTimeParam;
    SegmentEditor editor(tw->document, tw->editor);
    // The selection reaches past the four records, so only records 3 and 4 change and none are
    // added; 1:30.0 is stored at scale 1 as 225 × 4 tenths.
    editor.applyToSelection(QStringLiteral("1:30.0"));
    const auto after = readSession(path);
    EXPECT_EQ(after[1].segTimeText(), QStringLiteral(" 0:20.0"));
    EXPECT_EQ(after[2].segTimeText(), QStringLiteral(" 1:30.0"));
    EXPECT_EQ(after[3].segTimeText(), QStringLiteral(" 1:30.0"));
    EXPECT_EQ(playedTenths(after[3]), 900); // 225 x 4 at scale 1
    EXPECT_EQ(after.size(), 4u);
}

TEST_F(SegmentEditorTest, SoftOffClearedOverTheWholeSessionStaysOnTheLastSegment)
{
    open(regularSegments(10));
    tw->session.selectionStart = 1;
    tw->session.selectionFinish = 10;
    SegmentEditor editor(tw->document, tw->editor);
    editor.loadSegment(10);
    ASSERT_TRUE(editor.fields().checked[OptLightSoftOff]);
    // The last segment must keep its light soft-off flag, so clearing the flag over the whole
    // session leaves record 10 set in the file.
    editor.writeOptionOverSelection(OptLightSoftOff, false);
    const auto after = readSession(path);
    for (int n = 1; n <= 9; ++n)
        EXPECT_EQ(after[n - 1].SoftFlags & kSoftLightOff, 0) << n;
    EXPECT_NE(after[9].SoftFlags & kSoftLightOff, 0);
    // The editor shows the last segment: its box shows the new state, while
    // committing it keeps the flag the last segment must have.
    EXPECT_FALSE(editor.fields().checked[OptLightSoftOff]);
    editor.commitToRecord(10);
    EXPECT_NE(stored(10).SoftFlags & kSoftLightOff, 0);
}

TEST_F(SegmentEditorTest, SoundTableOverTheSelection)
{
    auto records = regularSegments(4);
    records[2] = specialSegment(SegmentKind::Supplemental, 3);
    open(records);
    tw->session.selectionStart = 2;
    tw->session.selectionFinish = 4;
    SegmentEditor editor(tw->document, tw->editor);
    // Record 3 is supplemental and is skipped, so its SoftFlags keep 0x11 while records 2 and 4
    // take table 3.
    editor.writeSoundTableOverSelection(3);
    const auto after = readSession(path);
    EXPECT_EQ(after[0].SoftFlags & 3, 0);
    EXPECT_EQ(after[1].SoftFlags & 3, 3);
    EXPECT_EQ(after[2].SoftFlags, 0x11); // special record untouched
    EXPECT_EQ(after[3].SoftFlags & 3, 3);
}

TEST(EditorFields, EnablingRules)
{
    EditorFields f;
    f.checked[OptLightActive] = true;
    f.checked[OptSoundActive] = true;
    f.checked[OptBinauralBeat] = false;
    f.checked[OptDualBB] = true;
    f.checked[OptDualLFOs] = false;
    // Dual B B needs Bin. Beat checked, channel 2 fields follow Dual LFOs alone, and Sync needs
    // Dual LFOs both enabled and checked.
    f.applyEnablingRules();
    EXPECT_FALSE(f.enabled[OptDualBB]); // Bin. Beat unchecked
    EXPECT_FALSE(f.fieldEnabled[3]);    // channel 2 follows Dual LFOs alone
    EXPECT_FALSE(f.enabled[OptSync]);
    f.checked[OptDualLFOs] = true;
    f.applyEnablingRules();
    EXPECT_TRUE(f.fieldEnabled[8]);
    EXPECT_TRUE(f.enabled[OptSync]);

    // Turning lights off disables the light options and Dual LFOs, which in turn disables Sync.
    // Turning sound off then disables the sound tables and Bin. Beat, while OptNoBioFdCtrl stays
    // enabled.
    f.checked[OptLightActive] = false;
    f.applyEnablingRules();
    EXPECT_FALSE(f.enabled[OptLightSoftOn]);
    EXPECT_FALSE(f.enabled[OptDualLFOs]);
    EXPECT_FALSE(f.enabled[OptSync]); // Dual LFOs is disabled now
    EXPECT_TRUE(f.soundTablesEnabled);
    f.checked[OptSoundActive] = false;
    f.applyEnablingRules();
    EXPECT_FALSE(f.soundTablesEnabled);
    EXPECT_FALSE(f.enabled[OptBinauralBeat]);
    EXPECT_TRUE(f.enabled[OptNoBioFdCtrl]);
}

TEST_F(SegmentEditorTest, AValueChangeIsStoredAndEncodedOnceAsTheSliderValueSays)
{
    open(regularSegments(3));
    tw->session.segmentInEditor = 2;
    SegmentEditor editor(tw->document, tw->editor);
    editor.loadSegment(2);
    struct Case {
        Param param;
        int sliderValue;
        const char* text;
    } cases[] = {
        {Param::Ch1FreqStart, 125, "12.5"}, {Param::Ch2BriteFinish, 3, "3"},
        {Param::PitchStart, 30, "40"}, // below the pitch minimum: the caption rules lift it
        {Param::Time, 155, "0:15.5"},
    };
    for (const Case& c : cases) {
        // Each slider value passes through the caption rules before it is stored: 125 shows as
        // 12.5, a pitch of 30 is lifted to the minimum 40, and 155 tenths shows as 0:15.5.
        const SegmentEditor::ValueChange change = editor.changeValue(c.param, c.sliderValue);
        EXPECT_EQ(change.text, QString::fromLatin1(c.text)) << c.text;
        EXPECT_TRUE(change.sendable);
        EXPECT_EQ(editor.fields().text[index(c.param)], QString::fromLatin1(c.text));
        // What goes to the unit is exactly what was stored.
        EXPECT_EQ(tw->editor.work.deviceBytes(), stored(2).deviceBytes()) << c.text;
    }
    const SegmentRecord r = stored(2);
    EXPECT_FLOAT_EQ(r.Ch1FreqStart, 12.5f);
    EXPECT_EQ(r.Ch2BriteFinish, 3);
    EXPECT_EQ(r.PitchStart, 40);
    EXPECT_EQ(r.segTimeText(), QStringLiteral(" 0:15.5"));
    EXPECT_EQ(stored(1), readSession(path).at(0));
    EXPECT_TRUE(tw->session.sessionModified);
}
