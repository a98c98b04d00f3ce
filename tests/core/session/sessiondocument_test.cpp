/*
 * Exercises SessionDocument on a TestWorkspace whose scripted prompt records each message and
 * answers from a queue. Opening validates the whole file first, then normalizes the segments and
 * writes them back. Each writeSegment reaches the file at once, so a backup taken at open and
 * refreshed by each save is what a No on close copies back. Also covered are read-only files, the
 * scratch New.KR2, the count limits of a new session, and a copy back that fails.
 */
#include "session/atomicfile.h"
#include "session/sessiondocument.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class SessionDocumentTest : public ::testing::Test {
protected:
    TestWorkspace tw;
    SessionDocument& doc() { return tw->document; }
    SessionState& state() { return tw->session; }

    void SetUp() override
    {
        // The template written at start-up.
        writeSession(tw->folder.templateFile(), {defaultSegment()});
    }
};

QByteArray sessionBytes(const std::vector<SegmentRecord>& records) { return packSessionRecords(records); }

TEST_F(SessionDocumentTest, MalformedFilesAreRefusedWithTheRuleAndNeverRewritten)
{
    const SegmentRecord r = regularSegment();
    const SegmentRecord bf1 = specialSegment(SegmentKind::Biofeedback1);
    const SegmentRecord bf2 = specialSegment(SegmentKind::Biofeedback2);
    const SegmentRecord spcl = specialSegment(SegmentKind::Supplemental);
    // A file must be non-empty and a whole number of 45-byte segments, at most 500. Every BF Seg1
    // must be followed directly by its BF Seg2, and the last segment must be regular. Two control
    // segments of one type need a regular one between them; biofeedback segments in between do not
    // count for supplementals.
    const struct {
        QByteArray bytes;
        const char* detail;
    } cases[] = {
        {QByteArray(), "The file is empty."},
        {QByteArray(44, '\x5A'), "It is 44 bytes long, not a whole number of 45-byte segments."},
        {QByteArray(46, '\x5A'), "It is 46 bytes long, not a whole number of 45-byte segments."},
        {QByteArray(89, '\x5A'), "It is 89 bytes long, not a whole number of 45-byte segments."},
        {sessionBytes(std::vector<SegmentRecord>(501, r)), "It holds 501 segments; a session holds at most 500."},
        {sessionBytes({r, bf2, r}), "Segment 2: a \"BF Seg2\" must directly follow its \"BF Seg1\"."},
        {sessionBytes({r, bf1, r}), "Segment 2: a \"BF Seg1\" must be followed directly by its \"BF Seg2\"."},
        {sessionBytes({r, spcl}), "Segment 2: the last segment must be a regular segment."},
        {sessionBytes({bf1, bf2, spcl, bf1, bf2, r}),
         "Segment 4: two biofeedback control segments need a regular segment between them."},
        {sessionBytes({spcl, bf1, bf2, spcl, r}),
         "Segment 4: two supplemental command segments need a regular segment between them."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        const QString path = tw.path(QStringLiteral("bad.KR2"));
        writeFileBytes(path, c.bytes);
        tw.prompt.clear();
        EXPECT_FALSE(doc().openChosenFile(path));
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().title, QStringLiteral("File read ERROR!"));
        EXPECT_EQ(tw.prompt.last().text.toStdString(),
                  QStringLiteral("Improper file structure or file corrupt.\r%1\r%2\rUse 'NEW FILE' as a starting file.")
                      .arg(path, QString::fromLatin1(c.detail))
                      .toStdString());
        EXPECT_EQ(tw.prompt.last().icon, PromptIcon::Exclamation);
        // The table stays hidden, so nothing is open after a refused file.
        EXPECT_FALSE(state().tableShown);
        EXPECT_EQ(readFileBytes(path), c.bytes);
        // Closing it afterwards asks nothing and leaves it alone as well.
        EXPECT_TRUE(doc().closeSession([] { return false; }));
        EXPECT_EQ(readFileBytes(path), c.bytes);
    }
}

TEST_F(SessionDocumentTest, OpeningAMissingFileNamesItAndMakesNothing)
{
    const QString path = tw.path(QStringLiteral("missing.KR2"));
    EXPECT_FALSE(doc().openChosenFile(path));
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("File read ERROR!"));
    EXPECT_EQ(tw.prompt.last().text.toStdString(), QStringLiteral("%1\rThe file does not exist.").arg(path).toStdString());
    // A failed open makes no file of that name.
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(state().tableShown);
    EXPECT_FALSE(state().sessionOpen);
}

// The mode is set after writing. Opening still succeeds, but with one message, read-only state,
// and insert and delete off.
TEST_F(SessionDocumentTest, AFileThatMayNotBeWrittenIsShownReadOnly)
{
    const QString path = tw.path(QStringLiteral("ro.KR2"));
    writeSession(path, {regularSegment(), regularSegment()}); // not normalized yet
    const QByteArray before = readFileBytes(path);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    ASSERT_TRUE(doc().openChosenFile(path));
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Read-only session"));
    EXPECT_EQ(tw.prompt.last().text.toStdString(),
              QStringLiteral("%1\rPermission denied\rThe session is shown read-only: changes are not stored in it. "
                             "Save As makes a copy that can be changed.")
                  .arg(path)
                  .toStdString());
    EXPECT_TRUE(state().readOnly);
    EXPECT_TRUE(state().tableShown);
    EXPECT_FALSE(state().insertEnabled);
    EXPECT_FALSE(state().deleteEnabled);
    // Shown normalized, as any session, from the copy in memory.
    SegmentRecord r;
    ASSERT_TRUE(doc().readSegment(1, r));
    EXPECT_EQ(r.SoftFlags & (kSoftLightOn | kSoftSoundOn), kSoftLightOn | kSoftSoundOn);
    r.Ch1FreqStart = 20.0f;
    // Writes are refused, and a plain save asks for Save As instead.
    EXPECT_FALSE(doc().writeSegment(1, r));
    EXPECT_EQ(doc().saveSession(), SessionDocument::SaveOutcome::NeedsSaveAs);

    // Save As makes a copy that can be changed; the file stays as it was.
    const QString copy = tw.path(QStringLiteral("copy.KR2"));
    ASSERT_TRUE(doc().saveSessionAs(copy));
    EXPECT_FALSE(state().readOnly);
    EXPECT_EQ(readFileBytes(path), before);
    ASSERT_TRUE(doc().writeSegment(1, r));
    EXPECT_FLOAT_EQ(readSession(copy)[0].Ch1FreqStart, 20.0f);
    // The one message is still the one from open: Save As asked nothing more.
    EXPECT_EQ(tw.prompt.messages.size(), 1u);
}

TEST_F(SessionDocumentTest, OneRecordFileOpensWithDeleteDisabled)
{
    const QString path = tw.path(QStringLiteral("one.KR2"));
    writeSession(path, {regularSegment(7)});
    ASSERT_TRUE(doc().openChosenFile(path));
    EXPECT_EQ(state().segmentCount, 1);
    EXPECT_TRUE(state().tableShown);
    // Delete is off for a single segment, while insert stays on.
    EXPECT_FALSE(state().deleteEnabled);
    EXPECT_TRUE(state().insertEnabled);
    EXPECT_EQ(state().currentSessionName, QStringLiteral("one.KR2"));
    SegmentRecord r;
    ASSERT_TRUE(doc().readSegment(1, r));
    EXPECT_EQ(r.SegNum, 1);
    EXPECT_EQ(r.SoftFlags, 64 | 32 | 8 | 128 | 16 | 4); // both soft on and soft off, last segment
}

TEST_F(SessionDocumentTest, OpenAddsSoftFlagsAroundLeadingSpecialSegments)
{
    const QString path = tw.path(QStringLiteral("spcl.KR2"));
    SegmentRecord a = regularSegment(), b = regularSegment();
    a.SoftFlags = b.SoftFlags = 0;
    writeSession(path, {specialSegment(SegmentKind::Supplemental), a, b});
    ASSERT_TRUE(doc().openChosenFile(path));
    // Read from disk, so these checks also show that open writes its normalization back to the
    // file.
    const auto records = readSession(path);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].SoftFlags, 0x11); // special records keep their bytes
    EXPECT_EQ(records[1].SoftFlags, 32 | 8);
    EXPECT_EQ(records[2].SoftFlags, 128 | 16 | 4);
    // Segment numbers are rewritten as 1, 2, 3 in file order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(records[i].SegNum, i + 1);
}

TEST_F(SessionDocumentTest, CreateNewSessionRefusesOutOfRangeCounts)
{
    struct Case {
        const char* text;
        const char* message;
    } const cases[] = {
        {"0", "You must insert at least one segment in the sesson.\r\nPlease enter another value."},
        {"", "You must insert at least one segment in the sesson.\r\nPlease enter another value."},
        {"501", "The maximum number of segments allowed\r\nin a session is 500.\r\nPlease enter another value."},
    };
    // An empty entry counts like 0, and no scratch file is made for a refused count.
    for (const auto& c : cases) {
        tw.prompt.clear();
        EXPECT_FALSE(doc().createNewSession(QString::fromLatin1(c.text)));
        ASSERT_EQ(tw.prompt.messages.size(), 1u);
        EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Create New Session"));
        EXPECT_EQ(tw.prompt.last().text, QString::fromLatin1(c.message));
        EXPECT_FALSE(QFile::exists(tw->folder.scratchSession()));
    }
}

TEST_F(SessionDocumentTest, CreateFiveHundredSegmentsDisablesInsert)
{
    ASSERT_TRUE(doc().createNewSession(QStringLiteral("500")));
    // 500 segments of 45 bytes is 22500. Insert is off at the limit.
    EXPECT_EQ(QFile(tw->folder.scratchSession()).size(), 22500);
    EXPECT_FALSE(state().insertEnabled);
    EXPECT_TRUE(state().deleteEnabled);
    EXPECT_EQ(state().currentSessionName, QStringLiteral("New.KR2"));
    const auto records = readSession(tw->folder.scratchSession());
    EXPECT_EQ(records.front().SoftFlags, 64 | 32 | 8);
    EXPECT_EQ(records.back().SoftFlags, 64 | 128 | 16 | 4);
    EXPECT_EQ(records.back().SegNum, 500);
    EXPECT_EQ(readFileBytes(state().backupPath), readFileBytes(tw->folder.templateFile()));
}

// Only New.KR2, in any letter case, inside the program folder is the scratch session, whose plain
// save asks for Save As. The same name elsewhere, or Renew.KR2, saves normally.
TEST_F(SessionDocumentTest, OnlyNewKr2OfTheProgramFolderIsTheScratchSession)
{
    const struct {
        bool inProgramFolder;
        const char* name;
        SessionDocument::SaveOutcome save;
    } cases[] = {
        {true, "New.KR2", SessionDocument::SaveOutcome::NeedsSaveAs},
        {true, "new.kr2", SessionDocument::SaveOutcome::NeedsSaveAs},
        {true, "NEW.KR2", SessionDocument::SaveOutcome::NeedsSaveAs},
        {true, "Renew.KR2", SessionDocument::SaveOutcome::Saved},
        {false, "New.KR2", SessionDocument::SaveOutcome::Saved},
        {false, "new.kr2", SessionDocument::SaveOutcome::Saved},
        {false, "Renew.KR2", SessionDocument::SaveOutcome::Saved},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString path = c.inProgramFolder ? tw->folder.file(name) : tw.path(name);
        SCOPED_TRACE(path.toStdString());
        writeSession(path, {regularSegment()});
        ASSERT_TRUE(doc().openChosenFile(path));
        EXPECT_EQ(doc().saveSession(), c.save);
        // Closing and removing the file resets both document and folder for the next case.
        doc().closeFile();
        QFile::remove(path);
    }
}

// A new.kr2 outside the program folder is an ordinary file, so No reverts it like any other.
TEST_F(SessionDocumentTest, CloseWithNoRevertsAUsersOwnNewKr2)
{
    const QString path = tw.path(QStringLiteral("new.kr2"));
    writeSession(path, {regularSegment(), regularSegment()});
    const QByteArray asOpened = readFileBytes(path);
    ASSERT_TRUE(doc().openChosenFile(path));
    SegmentRecord r;
    ASSERT_TRUE(doc().readSegment(1, r));
    r.PitchStart = 420;
    ASSERT_TRUE(doc().writeSegment(1, r));
    doc().setModified(true);

    tw.prompt.queue(PromptAnswer::No);
    EXPECT_TRUE(doc().closeSession([] { return false; }));
    EXPECT_EQ(readFileBytes(path), asOpened);
}

TEST_F(SessionDocumentTest, CloseWithNoRestoresTheFileByteForByte)
{
    const QString path = tw.path(QStringLiteral("mine.KR2"));
    writeSession(path, {regularSegment(), regularSegment()});
    const QByteArray asOpened = readFileBytes(path); // before open normalizes it
    ASSERT_TRUE(doc().openChosenFile(path));
    SegmentRecord r;
    ASSERT_TRUE(doc().readSegment(2, r));
    r.Ch1FreqStart = 12.5f;
    ASSERT_TRUE(doc().writeSegment(2, r));
    doc().setModified(true);
    // Open's normalization and the edit have already reached the file before close.
    ASSERT_NE(readFileBytes(path), asOpened);

    tw.prompt.queue(PromptAnswer::No);
    EXPECT_TRUE(doc().closeSession([] { return false; }));
    EXPECT_EQ(tw.prompt.last().text, QStringLiteral("Save changes to current file?"));
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("Close File"));
    EXPECT_EQ(tw.prompt.last().buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(readFileBytes(path), asOpened);
    EXPECT_FALSE(state().tableShown);
}

// Sets LFO #1 of segment n and marks the session modified, as the editor does.
void editSegment(SessionDocument& doc, int n, float hertz)
{
    // A failed ASSERT here ends only this helper, not the calling test.
    SegmentRecord r;
    ASSERT_TRUE(doc.readSegment(n, r));
    r.Ch1FreqStart = hertz;
    ASSERT_TRUE(doc.writeSegment(n, r));
    doc.setModified(true);
}

// n counts from 1, and at throws for a segment the file lacks.
float lfo1(const QString& path, int n) { return readSession(path).at(n - 1).Ch1FreqStart; }

// The save refreshes the backup. No therefore keeps the saved 11.0 in segment 1 and returns
// segment 2 to the 8.0 it was written with.
TEST_F(SessionDocumentTest, NoAfterASaveGoesBackToWhatWasSaved)
{
    const QString path = tw.path(QStringLiteral("mine.KR2"));
    writeSession(path, {regularSegment(), regularSegment()});
    ASSERT_TRUE(doc().openChosenFile(path));
    editSegment(doc(), 1, 11.0f);
    ASSERT_EQ(doc().saveSession(), SessionDocument::SaveOutcome::Saved);
    editSegment(doc(), 2, 22.0f);

    tw.prompt.queue(PromptAnswer::No);
    EXPECT_TRUE(doc().closeSession([] { return false; }));
    EXPECT_FLOAT_EQ(lfo1(path, 1), 11.0f);
    EXPECT_FLOAT_EQ(lfo1(path, 2), 8.0f);
}

// Save As reverts the old file to its last save (11.0 and 8.0), and the new file takes both edits
// without a question.
TEST_F(SessionDocumentTest, SaveAsLeavesTheOldFileAsItWasLastSaved)
{
    const QString oldPath = tw.path(QStringLiteral("old.KR2"));
    const QString newPath = tw.path(QStringLiteral("new name.KR2"));
    writeSession(oldPath, {regularSegment(), regularSegment()});
    ASSERT_TRUE(doc().openChosenFile(oldPath));
    editSegment(doc(), 1, 11.0f);
    ASSERT_EQ(doc().saveSession(), SessionDocument::SaveOutcome::Saved);
    editSegment(doc(), 2, 22.0f);

    ASSERT_TRUE(doc().saveSessionAs(newPath));
    EXPECT_FLOAT_EQ(lfo1(oldPath, 1), 11.0f);
    EXPECT_FLOAT_EQ(lfo1(oldPath, 2), 8.0f);
    EXPECT_FLOAT_EQ(lfo1(newPath, 1), 11.0f);
    EXPECT_FLOAT_EQ(lfo1(newPath, 2), 22.0f);
    EXPECT_TRUE(tw.prompt.messages.empty());
}

// The revert fails in two ways: the backup is removed after open, or backupPath points into a
// missing folder, which open already reports. Either way, close and exit return false after two
// messages, the question and the write error. The session stays open, modified and editable, with
// the file as edited.
TEST_F(SessionDocumentTest, AFailedRevertIsToldAndTheSessionStaysOpenWithItsChanges)
{
    const QString path = tw.path(QStringLiteral("mine.KR2"));
    // The backup goes missing after open, or cannot be taken at all (its
    // folder does not exist).
    for (const bool takenAtOpen : {true, false}) {
        for (const bool exiting : {false, true}) {
            SCOPED_TRACE(std::string(takenAtOpen ? "backup removed" : "no backup") + (exiting ? ", exit" : ", close"));
            writeSession(path, {regularSegment(), regularSegment()});
            // Set before open, because open takes the backup at this path.
            state().backupPath = takenAtOpen ? tw->folder.backupFile() : tw.path(QStringLiteral("gone/Backup.bak"));
            tw.prompt.clear();
            ASSERT_TRUE(doc().openChosenFile(path));
            if (takenAtOpen) {
                QFile::remove(state().backupPath);
            } else {
                ASSERT_EQ(tw.prompt.messages.size(), 1u); // told at open already
                EXPECT_TRUE(tw.prompt.last().text.startsWith(QStringLiteral("No backup copy of %1 could be made:").arg(path)));
            }
            editSegment(doc(), 1, 11.0f);
            const QByteArray edited = readFileBytes(path);

            tw.prompt.clear();
            tw.prompt.queue(PromptAnswer::No);
            const auto noSaveAs = [] { return false; };
            EXPECT_FALSE(exiting ? doc().closeForExit(noSaveAs) : doc().closeSession(noSaveAs));
            ASSERT_EQ(tw.prompt.messages.size(), 2u);
            EXPECT_EQ(tw.prompt.last().title, QStringLiteral("File write ERROR!"));
            EXPECT_TRUE(tw.prompt.last().text.startsWith(QStringLiteral("The changes to %1 could not be undone:\r").arg(path)));
            EXPECT_TRUE(state().tableShown);
            EXPECT_TRUE(state().sessionModified);
            EXPECT_EQ(readFileBytes(path), edited);
            // The session is still usable.
            editSegment(doc(), 2, 12.0f);
            EXPECT_FLOAT_EQ(lfo1(path, 2), 12.0f);
            // Closes the document so the next pass can open the file afresh.
            doc().closeFile();
        }
    }
}

// The revert writes to the file the name leads to: through a symbolic link to real/t.KR2, or to
// the inode a hard link shares. Both names then read the bytes as opened.
TEST_F(SessionDocumentTest, NoOnASessionOpenedByAnotherNameRevertsTheFileItNames)
{
    QDir(tw.dir.path()).mkpath(QStringLiteral("real"));
    const QString real = tw.path(QStringLiteral("real/t.KR2"));
    const struct {
        const char* name;
        bool (*makeName)(const QString& real, const QString& name);
    } cases[] = {
        {"symbolic.KR2", [](const QString& r, const QString& n) { return QFile::link(r, n); }},
        {"hard.KR2",
         [](const QString& r, const QString& n) {
             return ::link(QFile::encodeName(r).constData(), QFile::encodeName(n).constData()) == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = tw.path(QString::fromLatin1(c.name));
        writeSession(real, {regularSegment(), regularSegment()});
        const QByteArray asOpened = readFileBytes(real);
        ASSERT_TRUE(c.makeName(real, name));
        ASSERT_TRUE(doc().openChosenFile(name));
        editSegment(doc(), 2, 30.0f);

        tw.prompt.queue(PromptAnswer::No);
        ASSERT_TRUE(doc().closeSession([] { return false; }));
        EXPECT_EQ(readFileBytes(real), asOpened);
        EXPECT_EQ(readFileBytes(name), asOpened);
        // True only in the symbolic case, where the link must stay a link; the hard link stays a
        // plain file.
        EXPECT_EQ(QFileInfo(name).isSymLink(), QFileInfo(name).fileName() == QStringLiteral("symbolic.KR2"));
        QFile::remove(name);
    }
}

// With no changes, close asks nothing. Once the session is modified, Cancel keeps the table shown
// and the modified flag set.
TEST_F(SessionDocumentTest, CloseWithoutChangesAsksNothingAndCancelKeepsTheSession)
{
    const QString path = tw.path(QStringLiteral("mine.KR2"));
    writeSession(path, {regularSegment()});
    ASSERT_TRUE(doc().openChosenFile(path));
    EXPECT_TRUE(doc().closeSession([] { return false; }));
    EXPECT_TRUE(tw.prompt.messages.empty());

    ASSERT_TRUE(doc().openChosenFile(path));
    doc().setModified(true);
    tw.prompt.queue(PromptAnswer::Cancel);
    EXPECT_FALSE(doc().closeSession([] { return false; }));
    EXPECT_TRUE(state().tableShown);
    EXPECT_TRUE(state().sessionModified);
}

// Yes on a scratch session needs Save As, and the callback returns false, so close fails and the
// scratch file stays.
TEST_F(SessionDocumentTest, ScratchSessionWhoseSaveAsIsCancelledStaysOpen)
{
    ASSERT_TRUE(doc().createNewSession(QStringLiteral("2")));
    doc().setModified(true);
    tw.prompt.queue(PromptAnswer::Yes);
    EXPECT_FALSE(doc().closeSession([] { return false; }));
    EXPECT_TRUE(state().tableShown);
    EXPECT_TRUE(QFile::exists(tw->folder.scratchSession()));
}

// After Save As the old file is back to its opened bytes and the new one holds the edit. The
// session name and backup follow the new file, and the session counts as unmodified.
TEST_F(SessionDocumentTest, SaveAsWritesTheNewFileAndRevertsTheOldOne)
{
    const QString oldPath = tw.path(QStringLiteral("old.KR2"));
    writeSession(oldPath, {regularSegment(), regularSegment()});
    const QByteArray asOpened = readFileBytes(oldPath);
    ASSERT_TRUE(doc().openChosenFile(oldPath));
    SegmentRecord r;
    doc().readSegment(1, r);
    r.PitchStart = 300;
    doc().writeSegment(1, r);
    doc().setModified(true);

    const QString newPath = tw.path(QStringLiteral("new name.KR2"));
    ASSERT_TRUE(doc().saveSessionAs(newPath));
    EXPECT_EQ(readFileBytes(oldPath), asOpened);
    EXPECT_EQ(readSession(newPath)[0].PitchStart, 300);
    EXPECT_EQ(state().currentSessionName, QStringLiteral("new name.KR2"));
    EXPECT_FALSE(state().sessionModified);
    EXPECT_EQ(readFileBytes(state().backupPath), readFileBytes(newPath));
}

// Saving under the open file's own name keeps the edit rather than reverting it.
TEST_F(SessionDocumentTest, SaveAsUnderItsOwnNameKeepsTheChanges)
{
    const QString path = tw.path(QStringLiteral("same.KR2"));
    writeSession(path, {regularSegment()});
    ASSERT_TRUE(doc().openChosenFile(path));
    SegmentRecord r;
    doc().readSegment(1, r);
    r.PitchStart = 300;
    doc().writeSegment(1, r);
    ASSERT_TRUE(doc().saveSessionAs(path));
    EXPECT_EQ(readSession(path)[0].PitchStart, 300);
}

// A file made by replaceFileContents is readable by others. Once tightened to owner-only, a second
// replacement keeps that.
TEST(AtomicFile, NewFilesAreNotPrivateAndReplacedFilesKeepTheirPermissions)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.KA2"));
    ASSERT_TRUE(replaceFileContents(fresh, QByteArray("x")));
    EXPECT_TRUE(QFile(fresh).permissions() & QFileDevice::ReadOther);
    QFile(fresh).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(replaceFileContents(fresh, QByteArray("y")));
    EXPECT_FALSE(QFile(fresh).permissions() & QFileDevice::ReadOther);
}

TEST(AtomicFile, FailedRenameLeavesTheOldFileAndNoTemporary)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("t.KR2"));
    writeFileBytes(target, QByteArray("old"));
    // The hook returns false, so the rename never happens: the old content stays and the temporary
    // is removed, leaving one file.
    setBeforeRenameHookForTesting([](const QString&, const QString&) { return false; });
    EXPECT_FALSE(replaceFileContents(target, QByteArray("new")));
    // Cleared before the next call, which then goes through. Until cleared, the hook applies to
    // every replacement.
    setBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(readFileBytes(target), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(replaceFileContents(target, QByteArray("new")));
    EXPECT_EQ(readFileBytes(target), QByteArray("new"));
}

} // namespace
