// `corvane edit insert-spcl|insert-bf`, `corvane frame spcl|bf` and
// `corvane show` on special records, against the editor's own insert.
#include "core/tableedit/tablelayout.h"
#include "editor/auxoptions.h"
#include "editor/auxsegments.h"
#include "session/tableedit.h"
#include "support/clirun.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Runs a CLI edit on one copy of a session and the same edit through TableEditor on an identical
// copy, then compares the files byte for byte; other tests check refusals and the frame and show
// output.
class CliAuxTest : public ::testing::Test {
protected:
    TestWorkspace tw; // the editor, for comparison
    // Built from tw's document and table edit state, which is why tw is declared first.
    TableEditor editor{tw->document, tw->tableEdit};
    QString home = tw.path(QStringLiteral("home")); // no settings file: the first-run values
    QString file = tw.path(QStringLiteral("script.KR2"));
    QString editorFile = tw.path(QStringLiteral("editor.KR2"));

    // Edits and frames take their initial values from `home`.
    CliRun corvane(QStringList args)
    {
        if (args.value(0) != QLatin1String("show"))
            args << QStringLiteral("--home") << home;
        return runCli(args);
    }
    void prepare(const SegmentTable& table)
    {
        // Both copies start identical, so any difference afterwards comes from the two inserts.
        writeSession(file, table);
        writeSession(editorFile, table);
        // Only the editor's copy is opened; the CLI edits file on disk. This ASSERT ends only
        // prepare, not the test.
        ASSERT_TRUE(tw->document.openChosenFile(editorFile));
    }
};

TEST_F(CliAuxTest, InsertBiofeedbackGivesTheBytesOfTheEditorsInsert)
{
    prepare(tableOf("RSRR"));
    const QStringList sets{QStringLiteral("lfo2-finish=33.3"), QStringLiteral("sensor-volume=HB1"),
                           QStringLiteral("sens-hb1=9"), QStringLiteral("dual-bbs=0"), QStringLiteral("table=2")};
    QStringList args{QStringLiteral("edit"), file, QStringLiteral("insert-bf"), QStringLiteral("3")};
    for (const QString& set : sets)
        args << QStringLiteral("--set") << set;
    ASSERT_EQ(corvane(args).exitCode, 0);

    // The editor: the default block with the same settings, inserted before 3.
    BiofeedbackSettings settings = clampedSettings(decodeBiofeedbackBlock(Settings{}.defaultBFBlock));
    for (const QString& set : sets)
        ASSERT_TRUE(applyBiofeedbackSetting(settings, set).isEmpty());
    // The insertion position, 3, is the same number the CLI was given.
    tw->session.segmentInEditor = 3;
    ASSERT_TRUE(editor.insertSpecialBlock(biofeedbackBlockRecords(buildBiofeedbackBlock(settings)),
                                          InsertKind::Biofeedback));
    EXPECT_EQ(layoutOf(readSession(file)), "RSBRR");
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
    // The high nibble of the third device byte of the record at zero-based index 3 must equal
    // SensorHb1, from sensor-volume=HB1.
    EXPECT_EQ(readSession(file)[3].deviceBytes()[2] >> 4, SensorHb1);
}

TEST_F(CliAuxTest, InsertSupplementalGivesTheBytesOfTheEditorsInsert)
{
    prepare(tableOf("RBRR"));
    ASSERT_EQ(corvane({QStringLiteral("edit"), file, QStringLiteral("insert-spcl"), QStringLiteral("2"),
                       QStringLiteral("--pitch"), QStringLiteral("999.9"), QStringLiteral("--brightness"),
                       QStringLiteral("7"), QStringLiteral("--include"), QStringLiteral("pitch,ratio")})
                  .exitCode,
              0);
    SupplementalValues values = supplementalValuesOfCaptions(Settings{}.spclValueChecked, Settings{}.spclValueCaption);
    // The CLI's --pitch 999.9 appears here as 9999, the value with one decimal place kept as an
    // integer.
    values.value[SpPitch] = 9999;
    values.value[SpBrightness] = 7;
    // --include replaces the default choice: only two of the six flags are set, for the two names
    // given.
    values.included = {false, false, true, false, false, true};
    tw->session.segmentInEditor = 2;
    ASSERT_TRUE(editor.insertSpecialBlock(supplementalBlockRecords(values), InsertKind::Supplemental));
    EXPECT_EQ(layoutOf(readSession(file)), "RSBRR");
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
}

TEST_F(CliAuxTest, RefusalsAndBadValuesLeaveTheFileAlone)
{
    writeSession(file, tableOf("RSRBR"));
    const QByteArray before = readFileBytes(file);
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Exit code 1 for an insert the table refuses, 2 for an out-of-range value, an unknown key or
    // option, or options of another command.
    const Case cases[] = {
        {{QStringLiteral("insert-spcl"), QStringLiteral("3")}, 1, "Insertion error (3)!"},
        {{QStringLiteral("insert-bf"), QStringLiteral("5")}, 1, "Insertion error (2)!"},
        {{QStringLiteral("insert-bf"), QStringLiteral("2"), QStringLiteral("--set"), QStringLiteral("pitch-start=700")},
         2, "pitch-start"},
        {{QStringLiteral("insert-bf"), QStringLiteral("2"), QStringLiteral("--set"), QStringLiteral("glow=1")}, 2,
         "glow"},
        {{QStringLiteral("insert-spcl"), QStringLiteral("2"), QStringLiteral("--ratio"), QStringLiteral("3")}, 2,
         "--ratio"},
        {{QStringLiteral("insert-spcl"), QStringLiteral("2"), QStringLiteral("--include"), QStringLiteral("lfo3")}, 2,
         "lfo3"},
        {{QStringLiteral("insert-row"), QStringLiteral("2"), QStringLiteral("--lfo1"), QStringLiteral("3")}, 2,
         "insert-spcl"},
    };
    for (const Case& c : cases) {
        const CliRun run = corvane(QStringList{QStringLiteral("edit"), file} + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        // Checked after every case, so each refused command must leave the file as written.
        EXPECT_EQ(readFileBytes(file), before) << c.args.join(u' ').toStdString();
    }
}

TEST_F(CliAuxTest, FramesAndTheReadableListing)
{
    const CliRun bf = corvane({QStringLiteral("frame"), QStringLiteral("bf")});
    const QStringList lines = bf.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The two frames of the biofeedback pair carry different command bytes before their data.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("A3 BA 2D 00 ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("A3 BA 2B 00 ")));
    // The supplemental command of the worked example: LFO #1 at 12 Hz included.
    const CliRun spcl = corvane({QStringLiteral("frame"), QStringLiteral("spcl"), QStringLiteral("--lfo1"),
                                 QStringLiteral("12"), QStringLiteral("--default")});
    // --lfo1 12 with --default must give this opening of the frame.
    EXPECT_TRUE(spcl.out.startsWith(QStringLiteral("A3 BA 2F AC 00 "))) << spcl.out.toStdString();

    writeSession(file, tableOf("R"));
    ASSERT_EQ(corvane({QStringLiteral("edit"), file, QStringLiteral("insert-bf"), QStringLiteral("1"),
                       QStringLiteral("--set"), QStringLiteral("sensor-lfo2=Temp 1"), QStringLiteral("--set"),
                       QStringLiteral("sens-temp1=15")})
                  .exitCode,
              0);
    ASSERT_EQ(corvane({QStringLiteral("edit"), file, QStringLiteral("insert-spcl"), QStringLiteral("3"),
                       QStringLiteral("--volume"), QStringLiteral("99")})
                  .exitCode,
              0);
    // `show` gets no --home from the corvane helper.
    const QString text = corvane({QStringLiteral("show"), file}).out;
    EXPECT_TRUE(text.contains(QStringLiteral("LFO #2: Temp 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Temp 1 10,"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("second record of the biofeedback pair at 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Volume 99 (included); Brightness 192 (left out)"))) << text.toStdString();
    const QString json = corvane({QStringLiteral("show"), file, QStringLiteral("--format"), QStringLiteral("json")}).out;
    EXPECT_TRUE(json.contains(QStringLiteral("\"biofeedback\""))) << json.toStdString();
    EXPECT_TRUE(json.contains(QStringLiteral("\"supplemental\""))) << json.toStdString();
    const QString csv = corvane({QStringLiteral("show"), file, QStringLiteral("--format"), QStringLiteral("csv")}).out;
    // The CSV starts with its header row; a field holding separators is quoted.
    EXPECT_TRUE(csv.startsWith(QStringLiteral("number,kind,"))) << csv.toStdString();
    EXPECT_TRUE(csv.contains(QStringLiteral("\"LFO #1 7.83 Hz (left out);"))) << csv.toStdString();
}

} // namespace
