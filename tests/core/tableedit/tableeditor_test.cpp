/*
 * Tests the table editor's cut, copy, paste, delete and insert on a session file built from layout
 * letters. Each test checks the records on disk, the session state fields and the prompts shown.
 * Every test opens a freshly written session through the fixture and sets the selection or the
 * editor position directly in the session state. It then runs one editor call and rereads the
 * file. Refused operations must leave the file byte-for-byte unchanged and remove the scratch
 * files. The last tests install a rename hook or fork a child that gets killed, to check that
 * replacing the file leaves either the old table or the new one, never a partial file.
 */
#include "core/tableedit/tablelayout.h"
#include "session/atomicfile.h"
#include "session/sessionbuilder.h"
#include "session/tableedit.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Members are initialised in declaration order: the workspace first, then the editor bound to its
// document and table-edit state, then the session path inside the workspace. Moving tw below the
// others would use it before it exists.
class TableEditorTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    TableEditor editor{tw->document, tw->tableEdit};
    QString sessionPath = tw.path(QStringLiteral("work.KR2"));

    SessionState& state() { return tw->session; }

    void open(const SegmentTable& table)
    {
        writeSession(sessionPath, table);
        ASSERT_TRUE(tw->document.openChosenFile(sessionPath));
        // The prompt log is cleared after the open, so tests count only the messages from the
        // operation under test.
        tw.prompt.clear();
    }
    void open(std::string_view layout) { open(tableOf(layout)); }
    SegmentTable onDisk() { return readSession(sessionPath); }
    // Sets the selection labels directly, without any widening the grid would apply, so a test can
    // hand the editor a selection that splits a pair.
    void select(int start, int finish)
    {
        state().selectionStart = start;
        state().selectionFinish = finish;
    }
    bool scratchFilesGone()
    {
        // True only when neither the scratch file nor the paste-block file remains after an
        // operation, whether it succeeded or was refused.
        return !QFileInfo::exists(editor.scratchPath()) && !QFileInfo::exists(editor.pasteBlockPath());
    }
};

TEST_F(TableEditorTest, CopyThenPasteElsewhere)
{
    open("RRRR");
    select(4, 4); // the last segment, soft off and last-segment bit set by the open
    ASSERT_TRUE(onDisk()[3].SoftFlags & kSoftLastSegment);
    ASSERT_TRUE(editor.copySelection());
    EXPECT_EQ(tw->tableEdit.clipboardCount, 1);
    EXPECT_TRUE(editor.clipboardExists());
    EXPECT_TRUE(state().pasteEnabled);

    state().segmentInEditor = 2;
    // Paste inserts the clipboard before the segment in the editor: record 4 pasted at 2 gives
    // origins 1 4 2 3 4.
    ASSERT_TRUE(editor.paste());
    const SegmentTable table = onDisk();
    EXPECT_EQ(originsOf(table), "1 4 2 3 4");
    // The pasted copy is a middle segment now: no soft off, no last-segment bit.
    EXPECT_EQ(table[1].SoftFlags & (kSoftLastSegment | kSoftLightOff | kSoftSoundOff), 0);
    EXPECT_TRUE(table[4].SoftFlags & kSoftLastSegment);
    // Segment numbers are renumbered 1 to 5 after the insert, so no record keeps its old SegNum.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(table[n - 1].SegNum, n);
    EXPECT_EQ(state().segmentCount, 5);
    EXPECT_EQ(state().segmentInEditor, 2);
    // After a paste the selection covers the pasted block, here the single segment 2.
    EXPECT_EQ(std::make_pair(state().selectionStart, state().selectionFinish), std::make_pair(2, 2));
    EXPECT_TRUE(state().sessionModified);
    EXPECT_TRUE(tw.prompt.messages.empty());
    EXPECT_TRUE(scratchFilesGone());
}

TEST_F(TableEditorTest, CutRemovesTheSelectionAndKeepsItForPaste)
{
    open("RRBRR"); // 6 records, pair at 3-4
    select(2, 3);  // ends on "BF Seg1": the pair goes with it
    ASSERT_TRUE(editor.cutSelection());
    // "RRBRR" holds records 1 2 (3 4) 5 6, so a cut of 2 to 3 widens to record 4. That sends 2 3 4
    // to the clipboard file and leaves 1 5 6.
    EXPECT_EQ(originsOf(onDisk()), "1 5 6");
    EXPECT_EQ(originsOf(readSession(editor.clipboardPath())), "2 3 4");
    EXPECT_EQ(tw->tableEdit.clipboardCount, 3);
    // The selection collapses onto the segment now in the editor.
    EXPECT_EQ(state().segmentInEditor, 2);
    EXPECT_EQ(std::make_pair(state().selectionStart, state().selectionFinish), std::make_pair(2, 2));

    state().segmentInEditor = 3;
    ASSERT_TRUE(editor.paste());
    EXPECT_EQ(layoutOf(onDisk()), "RRRBR");
    // Pasting the three records before segment 3 of origins 1 5 6 gives 1 5 2 3 4 6, which reads
    // "RRRBR". The selection then spans the pasted records 3 to 5.
    EXPECT_EQ(std::make_pair(state().selectionStart, state().selectionFinish), std::make_pair(3, 5));
}

TEST_F(TableEditorTest, ALoneBiofeedbackHalfIsNeverCopiedAlone)
{
    open("RBR");
    select(2, 2); // set directly, bypassing the grid's widening
    ASSERT_TRUE(editor.cutSelection());
    // Only record 2, the first half, was selected, yet both halves of the pair were cut and the
    // two regular segments remain.
    EXPECT_EQ(layoutOf(readSession(editor.clipboardPath())), "B");
    EXPECT_EQ(layoutOf(onDisk()), "RR");
}

TEST_F(TableEditorTest, RefusalsLeaveTheFileUntouched)
{
    // Each case pairs a layout and a selection that cutSelection must refuse with the title of the
    // single error prompt it must show.
    struct Case {
        const char* layout;
        int start, finish;
        const char* title;
    } cases[] = {
        {"RR", 1, 2, "Deletion error (2)!"},
        {"RSR", 3, 3, "Deletion error (3)!"},
        {"RBRBR", 4, 4, "Deletion error (5)!"},
        {"RSRSR", 3, 3, "Deletion error (6)!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        open(c.layout);
        // The bytes are taken after the open, so the comparison below catches any write made by
        // the refused cut.
        const QByteArray before = readFileBytes(sessionPath);
        select(c.start, c.finish);
        EXPECT_FALSE(editor.cutSelection());
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(readFileBytes(sessionPath), before);
        EXPECT_FALSE(state().sessionModified);
        EXPECT_TRUE(scratchFilesGone());
    }
}

TEST_F(TableEditorTest, DeleteAsksAndTakesTheWholePair)
{
    open("RBRR");
    state().segmentInEditor = 2;
    select(4, 5);
    // The queued No answers the confirmation, so nothing may change on disk.
    tw.prompt.queue(PromptAnswer::No);
    EXPECT_FALSE(editor.deleteEditorSegment());
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Do you really want to delete this segment?"));
    EXPECT_EQ(tw.prompt.last().buttons, PromptButtons::YesNo);
    EXPECT_EQ(tw.prompt.last().icon, PromptIcon::Exclamation);
    EXPECT_EQ(layoutOf(onDisk()), "RBRR");

    tw.prompt.queue(PromptAnswer::Yes);
    ASSERT_TRUE(editor.deleteEditorSegment());
    // Segment 2 is the pair's first half, so Yes removes records 2 and 3, leaving origins 1 4 5.
    EXPECT_EQ(originsOf(onDisk()), "1 4 5");
    EXPECT_EQ(state().segmentInEditor, 2);
    // Delete leaves the selection labels as they were, inside the session.
    EXPECT_EQ(std::make_pair(state().selectionStart, state().selectionFinish), std::make_pair(3, 3));
}

TEST_F(TableEditorTest, DeletingDownToOneSegmentDisablesDelete)
{
    open("RR");
    EXPECT_TRUE(state().deleteEnabled);
    state().segmentInEditor = 2;
    tw.prompt.queue(PromptAnswer::Yes);
    ASSERT_TRUE(editor.deleteEditorSegment());
    EXPECT_EQ(state().segmentCount, 1);
    EXPECT_EQ(state().segmentInEditor, 1);
    // With one segment left, Delete is disabled.
    EXPECT_FALSE(state().deleteEnabled);
    // The remaining segment is first and last at once.
    EXPECT_EQ(onDisk()[0].SoftFlags & 0xBC, kSoftLastSegment | kSoftLightOn | kSoftSoundOn | kSoftLightOff | kSoftSoundOff);
}

TEST_F(TableEditorTest, InsertRowBeforeTheFirstSegment)
{
    SegmentTable table = tableOf("RR");
    table[0].Ch1FreqStart = 5.0f;
    table[0].Ch1FreqFinish = 10.0f;
    open(table);
    ASSERT_TRUE(onDisk()[0].SoftFlags & kSoftLightOn);
    state().segmentInEditor = 1;
    ASSERT_TRUE(editor.insertRow());
    const SegmentTable after = onDisk();
    ASSERT_EQ(after.size(), 3u);
    // The new row takes the first segment's channel 1 ramp reversed: 5 -> 10 becomes 10 -> 5.
    EXPECT_EQ(after[0].Ch1FreqStart, 10.0f);
    EXPECT_EQ(after[0].Ch1FreqFinish, 5.0f);
    // The new first segment gets soft on from the reopen; the old first loses it.
    EXPECT_EQ(after[0].SoftFlags & (kSoftLightOn | kSoftSoundOn), kSoftLightOn | kSoftSoundOn);
    EXPECT_EQ(after[1].SoftFlags & (kSoftLightOn | kSoftSoundOn), 0);
    EXPECT_EQ(after[1].Ch1FreqStart, 5.0f);
    EXPECT_EQ(state().segmentInEditor, 1); // the editor shows the new row
    // After the insert no insert mark stays active and no scratch files remain.
    EXPECT_FALSE(tw->tableEdit.insertMarkActive);
    EXPECT_TRUE(scratchFilesGone());
}

TEST_F(TableEditorTest, InsertRowOnTheSecondHalfOfAPairGoesBeforeThePair)
{
    open("RBR");
    state().segmentInEditor = 3;
    ASSERT_TRUE(editor.insertRow());
    // Record 3 is the pair's second half. The new row goes before record 2, giving "RRBR", and the
    // editor follows it to position 2.
    EXPECT_EQ(layoutOf(onDisk()), "RRBR");
    EXPECT_EQ(state().segmentInEditor, 2);
}

TEST_F(TableEditorTest, SpecialSegmentsFromTheirEditors)
{
    open("RBR");
    // A pair directly before another pair is refused and nothing changes.
    state().segmentInEditor = 2;
    const QByteArray before = readFileBytes(sessionPath);
    // The editor is on record 2, the pair's first half. A biofeedback block there is refused and
    // the file bytes stay the same.
    EXPECT_FALSE(editor.insertSpecialBlock(tableOf("B"), InsertKind::Biofeedback));
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Insertion error (2)!"));
    EXPECT_EQ(readFileBytes(sessionPath), before);

    // A supplemental segment there is fine; the editor stays on its segment.
    ASSERT_TRUE(editor.insertSpecialBlock(tableOf("S"), InsertKind::Supplemental));
    EXPECT_EQ(layoutOf(onDisk()), "RSBR");
    // The S lands at 2 and the pair moves to 3-4, so the editor index moves to 3 to stay on the
    // same segment.
    EXPECT_EQ(state().segmentInEditor, 3);

    // And a second one right before it is refused with (3).
    state().segmentInEditor = 2;
    EXPECT_FALSE(editor.insertSpecialBlock(tableOf("S"), InsertKind::Supplemental));
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Insertion error (3)!"));
    EXPECT_TRUE(scratchFilesGone());
}

TEST_F(TableEditorTest, PasteStaysWithinFiveHundredSegments)
{
    for (int count : {491, 490}) {
        SCOPED_TRACE(count);
        open(newSessionRecords(count));
        select(1, 10);
        ASSERT_TRUE(editor.copySelection());
        const QByteArray before = readFileBytes(sessionPath);
        const bool pasted = editor.paste();
        // 491 + 10 copied records is 501, over the limit, so the paste is refused with the message
        // compared verbatim. 490 + 10 reaches exactly 500, which is allowed and disables Insert.
        if (count == 491) {
            EXPECT_FALSE(pasted);
            ASSERT_EQ(tw.prompt.messages.size(), 1u);
            EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Cannot Paste so many segments\r\nMaximum number of segmnets =  500"));
            EXPECT_EQ(readFileBytes(sessionPath), before);
        } else {
            EXPECT_TRUE(pasted);
            EXPECT_EQ(state().segmentCount, 500);
            EXPECT_FALSE(state().insertEnabled);
        }
    }
}

TEST_F(TableEditorTest, PasteBeforeAnyCopyDoesNothing)
{
    open("RR");
    const QByteArray before = readFileBytes(sessionPath);
    // No copy or cut was made in this fixture, so paste returns false without a prompt and writes
    // nothing.
    EXPECT_FALSE(editor.paste());
    EXPECT_TRUE(tw.prompt.messages.empty());
    EXPECT_EQ(readFileBytes(sessionPath), before);
}

// ------------------------------------------------- faults at replacement

bool failRename(const QString&, const QString&) { return false; }

TEST_F(TableEditorTest, AFailedRenameLeavesTheOldFileAndTheSessionOpen)
{
    open("RRR");
    const QByteArray before = readFileBytes(sessionPath);
    // The hook makes the rename step report failure. It is reset right after the call so that the
    // later writeSegment runs normally.
    setBeforeRenameHookForTesting(failRename);
    state().segmentInEditor = 2;
    tw.prompt.queue(PromptAnswer::Yes);
    const bool deleted = editor.deleteEditorSegment();
    setBeforeRenameHookForTesting(nullptr);

    EXPECT_FALSE(deleted);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("File write ERROR!"));
    EXPECT_EQ(readFileBytes(sessionPath), before);
    // After the failed replacement the table is still shown with its three segments.
    EXPECT_TRUE(state().tableShown);
    EXPECT_EQ(state().segmentCount, 3);
    EXPECT_TRUE(scratchFilesGone());
    // No stray temporary file next to the session either.
    EXPECT_EQ(QDir(tw.path(QString())).entryList({QStringLiteral("work.KR2*")}, QDir::Files).size(), 1);
    // The session still works: edits are written through.
    SegmentRecord r;
    ASSERT_TRUE(tw->document.readSegment(2, r));
    r.Ch1BriteStart = 4;
    EXPECT_TRUE(tw->document.writeSegment(2, r));
    EXPECT_EQ(onDisk()[1].Ch1BriteStart, 4);
}

// Kills the process just before the rename, so the return is never reached.
bool killBeforeRename(const QString&, const QString&)
{
    ::raise(SIGKILL);
    return true;
}

// Runs one Delete of segment 2 in a child process; returns how it ended.
int deleteInChild(TestWorkspace& tw, TableEditor& editor, bool killAtRename)
{
    // The child reopens the document on its copy, optionally arms the kill hook and deletes
    // segment 2. It leaves through _exit, which skips atexit handlers and stream flushing in the
    // copy. The parent waits and returns the raw wait status.
    const pid_t child = ::fork();
    if (child == 0) {
        tw->document.reopenAfterReplace();
        if (killAtRename)
            setBeforeRenameHookForTesting(killBeforeRename);
        tw->session.segmentInEditor = 2;
        tw.prompt.queue(PromptAnswer::Yes);
        ::_exit(editor.deleteEditorSegment() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(TableEditorTest, AProcessKilledDuringReplacementLeavesOldOrNewNeverTorn)
{
    open("RRRRR");
    // The parent closes the document's handle before forking, and each child calls
    // reopenAfterReplace on its own copy.
    tw->document.closeHandleForReplace();
    const QByteArray oldBytes = readFileBytes(sessionPath);

    const int killed = deleteInChild(tw, editor, true);
    ASSERT_TRUE(WIFSIGNALED(killed));
    // A child killed at the rename leaves the file byte-identical to the old one.
    EXPECT_EQ(readFileBytes(sessionPath), oldBytes);

    const int finished = deleteInChild(tw, editor, false);
    ASSERT_TRUE(WIFEXITED(finished) && WEXITSTATUS(finished) == 0);
    const SegmentTable after = onDisk();
    // A child that finishes removes record 2. Five records become 1 3 4 5, and the file is exactly
    // four records long.
    EXPECT_EQ(originsOf(after), "1 3 4 5");
    EXPECT_EQ(readFileBytes(sessionPath).size(), 4 * kSegmentRecordSize);
}

TEST_F(TableEditorTest, KilledAtAnyMomentTheFileIsOneOfTheTwoTables)
{
    // A child alternates Insert and Delete of segment 2 as fast as it can; it is
    // killed at varying moments and the file must always be whole.
    open("RRRR");
    const QByteArray fourRecords = readFileBytes(sessionPath);
    QByteArray fiveRecords;
    {
        // This records the bytes of the five-record table made by one Insert at segment 2. It also
        // checks that Delete of segment 2 restores the four-record bytes exactly. These are the
        // only two states the loop may leave.
        state().segmentInEditor = 2;
        ASSERT_TRUE(editor.insertRow());
        fiveRecords = readFileBytes(sessionPath);
        tw.prompt.queue(PromptAnswer::Yes);
        ASSERT_TRUE(editor.deleteEditorSegment());
        ASSERT_EQ(readFileBytes(sessionPath), fourRecords);
    }
    tw->document.closeHandleForReplace();
    for (int round = 0; round < 20; ++round) {
        // Each round restores the four-record file first. The child then loops Insert and Delete
        // until it is killed after 500 + 700 × round microseconds, from 500 µs in round 0 to 13
        // 800 µs in round 19.
        writeFileBytes(sessionPath, fourRecords);
        const pid_t child = ::fork();
        if (child == 0) {
            tw->document.reopenAfterReplace();
            for (;;) {
                tw->session.segmentInEditor = 2;
                editor.insertRow();
                tw.prompt.queue(PromptAnswer::Yes);
                editor.deleteEditorSegment();
            }
        }
        ::usleep(static_cast<useconds_t>(500 + round * 700));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QByteArray now = readFileBytes(sessionPath);
        // Any other content, such as a shorter or mixed file, means the replacement was seen half
        // done.
        EXPECT_TRUE(now == fourRecords || now == fiveRecords) << "round " << round << " size " << now.size();
    }
}

} // namespace
