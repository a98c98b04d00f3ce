/*
 * Each test puts the same segment table in two files, runs `corvane edit` on one and the
 * in-process TableEditor on the other, then requires the two files to match byte for byte. The
 * refusal tests instead check the exact stderr text, exit code 1 and an unchanged file. Usage
 * mistakes give exit code 2, and a malformed file gives a read error. The fixture's TestWorkspace
 * supplies the document and table-edit state the editor works on, so the editor side must be
 * opened through prepare before it edits.
 */
#include "core/tableedit/tablelayout.h"
#include "session/sessionbuilder.h"
#include "session/tableedit.h"
#include "support/clirun.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class CliEditTest : public ::testing::Test {
protected:
    TestWorkspace tw; // the editor, for comparison
    // This relies on tw being declared first, because members are initialised in declaration
    // order.
    TableEditor editor{tw->document, tw->tableEdit};
    QString file = tw.path(QStringLiteral("script.KR2"));
    QString editorFile = tw.path(QStringLiteral("editor.KR2"));

    // The CLI works on file and the editor on editorFile; both start from identical bytes.
    void prepare(const SegmentTable& table)
    {
        writeSession(file, table);
        writeSession(editorFile, table);
        ASSERT_TRUE(tw->document.openChosenFile(editorFile));
    }
};

TEST_F(CliEditTest, DeleteGivesTheBytesOfTheEditorsCut)
{
    prepare(tableOf("RRBRSRR"));
    // Segments 2 to 3 are deleted from seven, which leaves the five of "RRSRR".
    ASSERT_EQ(runCli({QStringLiteral("edit"), file, QStringLiteral("delete"), QStringLiteral("2"), QStringLiteral("3")}).exitCode, 0);
    tw->session.selectionStart = 2;
    tw->session.selectionFinish = 3; // ends on "BF Seg1": the pair goes too
    ASSERT_TRUE(editor.cutSelection());
    EXPECT_EQ(layoutOf(readSession(file)), "RRSRR");
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
}

TEST_F(CliEditTest, InsertRowGivesTheBytesOfTheEditorsInsert)
{
    SegmentTable table = tableOf("RSRR");
    // The rows on either side of position 2 get distinct frequencies, so the byte comparison would
    // catch any difference in what the two tools do with them.
    table[0].Ch1FreqFinish = 12.0f;
    table[2].Ch1FreqStart = 3.0f;
    prepare(table);
    ASSERT_EQ(runCli({QStringLiteral("edit"), file, QStringLiteral("insert-row"), QStringLiteral("2")}).exitCode, 0);
    // The editor's counterpart of the CLI's insert position 2.
    tw->session.segmentInEditor = 2;
    ASSERT_TRUE(editor.insertRow());
    EXPECT_EQ(layoutOf(readSession(file)), "RRSRR");
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
}

TEST_F(CliEditTest, PasteGivesTheBytesOfTheEditorsCopyAndPaste)
{
    const QString other = tw.path(QStringLiteral("other.KR2"));
    writeSession(other, tableOf("RSBRR"));
    prepare(tableOf("RRR"));
    ASSERT_EQ(runCli({QStringLiteral("edit"), file, QStringLiteral("paste"), QStringLiteral("2"),
                      QStringLiteral("--from"), other, QStringLiteral("2"), QStringLiteral("5")})
                  .exitCode,
              0);

    // The editor: open OTHER, copy 2..5, open the target, paste at 2.
    ASSERT_TRUE(tw->document.openChosenFile(other));
    tw->session.selectionStart = 2;
    tw->session.selectionFinish = 5;
    ASSERT_TRUE(editor.copySelection());
    ASSERT_TRUE(tw->document.openChosenFile(editorFile));
    tw->session.segmentInEditor = 2;
    ASSERT_TRUE(editor.paste());
    EXPECT_EQ(layoutOf(readSession(file)), "RSBRRR");
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
}

TEST_F(CliEditTest, RefusalsPrintTitleAndTextExitOneAndLeaveTheFile)
{
    const QString other = tw.path(QStringLiteral("other.KR2"));
    writeSession(other, tableOf("RBR"));
    struct Case {
        const char* layout;
        QStringList args;
        const char* stderrText;
    } cases[] = {
        {"RBRBR", {QStringLiteral("delete"), QStringLiteral("4"), QStringLiteral("4")},
         "Deletion error (5)!: Deletion not allowed!\nThere must be one regular segment placed\n"
         "between two Biofeedback control\nsegments in the session table.\n"},
        {"RR", {QStringLiteral("delete"), QStringLiteral("1"), QStringLiteral("2")},
         "Deletion error (2)!: Can not cut all the segments\n"},
        {"RBR", {QStringLiteral("paste"), QStringLiteral("2"), QStringLiteral("--from"), other, QStringLiteral("2"),
                 QStringLiteral("2")},
         "Insertion error (2)!: Insertion not allowed!\nThere must be one regular segment placed\n"
         "between two Biofeedback control\nsegments in the session table.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        // The file is rewritten for each case, so before holds that case's bytes.
        writeSession(file, tableOf(c.layout));
        const QByteArray before = readFileBytes(file);
        const CliRun run = runCli(QStringList{QStringLiteral("edit"), file} + c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, QString::fromLatin1(c.stderrText));
        EXPECT_EQ(readFileBytes(file), before);
    }
}

TEST_F(CliEditTest, PasteBeyondFiveHundredIsRefused)
{
    const QString other = tw.path(QStringLiteral("other.KR2"));
    // 491 segments plus 10 pasted would make 501, one more than the 500 allowed.
    writeSession(other, newSessionRecords(10));
    writeSession(file, newSessionRecords(491));
    const QByteArray before = readFileBytes(file);
    const CliRun run = runCli({QStringLiteral("edit"), file, QStringLiteral("paste"), QStringLiteral("1"),
                               QStringLiteral("--from"), other, QStringLiteral("1"), QStringLiteral("10")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("Cannot Paste so many segments\nMaximum number of segmnets =  500\n"));
    EXPECT_EQ(readFileBytes(file), before);
}

TEST_F(CliEditTest, UsageErrorsAndMalformedFiles)
{
    writeSession(file, tableOf("RRR"));
    // Each of these exits 2: a missing end, a non-number, paste without --from, and an unknown
    // operation.
    EXPECT_EQ(runCli({QStringLiteral("edit"), file, QStringLiteral("delete"), QStringLiteral("1")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("edit"), file, QStringLiteral("delete"), QStringLiteral("x"), QStringLiteral("2")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("edit"), file, QStringLiteral("paste"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}).exitCode, 2);
    EXPECT_EQ(runCli({QStringLiteral("edit"), file, QStringLiteral("move"), QStringLiteral("1")}).exitCode, 2);

    // A file that is not a valid session must be refused with exit code 1 and left byte for byte
    // as it was.
    const QByteArray bad(46, '\x11');
    writeFileBytes(file, bad);
    const CliRun run = runCli({QStringLiteral("edit"), file, QStringLiteral("insert-row"), QStringLiteral("1")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("File read ERROR!: ")));
    EXPECT_EQ(readFileBytes(file), bad);
}

} // namespace
