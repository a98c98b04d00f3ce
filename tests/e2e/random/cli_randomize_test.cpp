/*
 * Checks that the `randomize` command rewrites a session file with exactly the bytes the editor's
 * RandomizeSegments produces for the same selection, preferences and seed. The fixture writes one
 * 8-segment table with special segments to two files; one goes through the command and the other
 * through the editor in a TestWorkspace, and the two files are compared byte for byte. Further
 * tests cover repeatability, the --seed and --prefs options, and refusals that must leave every
 * file untouched.
 */
#include "random/randomizer.h"
#include "support/clirun.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class CliRandomizeTest : public ::testing::Test {
protected:
    TestWorkspace tw; // the editor, for comparison
    // The program folder is passed with --home on every run; the first run writes the random
    // preferences there.
    QString home = tw.path(QStringLiteral("home"));
    QString file = tw.path(QStringLiteral("script.KR2"));
    QString editorFile = tw.path(QStringLiteral("editor.KR2"));

    CliRun corvane(QStringList args)
    {
        // Every call becomes `randomize <args> --home <home>`.
        args.prepend(QStringLiteral("randomize"));
        args << QStringLiteral("--home") << home;
        return runCli(args);
    }
    // Regular segments around a biofeedback pair at 3-4 and a supplemental segment at 6.
    void prepare()
    {
        std::vector<SegmentRecord> table = regularSegments(8);
        // Indices 2, 3 and 5 are segments 3, 4 and 6.
        table[2] = specialSegment(SegmentKind::Biofeedback1, 3);
        table[3] = specialSegment(SegmentKind::Biofeedback2, 4);
        table[5] = specialSegment(SegmentKind::Supplemental, 6);
        writeSession(file, table);
        writeSession(editorFile, table);
    }
    // The editor's Randomize over start..finish, drawing the program's sequence.
    void editorRandomize(int start, int finish, const RandomPrefs& prefs, std::uint32_t seed = 327680)
    {
        ASSERT_TRUE(tw->document.openChosenFile(editorFile));
        tw->session.selectionStart = start;
        tw->session.selectionFinish = finish;
        // The default seed must match what the command draws without --seed, since the runs
        // without a seed are compared against it.
        SeededUniformSource uniform(seed);
        RandomizeSegments(tw->document, prefs, uniform);
        tw->document.closeFile();
    }
};

TEST_F(CliRandomizeTest, GivesTheBytesOfTheEditorsRandomizeWithTheWindowsSelectionRules)
{
    prepare();
    // A start on "BF Seg2" moves back to its "BF Seg1"; a finish below the start pulls the start down.
    const CliRun run = corvane({file, QStringLiteral("4"), QStringLiteral("7")});
    ASSERT_EQ(run.exitCode, 0);
    // Segments 3 to 7 hold 3 and 4 (biofeedback), 5, 6 (supplemental) and 7, so two of them are
    // regular: 5 and 7.
    EXPECT_EQ(run.out, QStringLiteral("randomized 3-7: 2 regular segments\n"));
    editorRandomize(3, 7, defaultRandomPrefs());
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
    // The program folder got the first-run preferences.
    EXPECT_EQ(readFileBytes(home + QStringLiteral("/RndmPref.da2")).size(), kRandomPrefsSize);

    prepare();
    // A finish of 2, below the start of 5, pulls the start down to 2, so only segment 2 is
    // randomized, matching the 2..2 given to the editor.
    ASSERT_EQ(corvane({file, QStringLiteral("5"), QStringLiteral("2")}).exitCode, 0);
    editorRandomize(2, 2, defaultRandomPrefs());
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
}

TEST_F(CliRandomizeTest, TwoRunsDrawTheSameAndASeedDrawsAnotherSequence)
{
    prepare();
    ASSERT_EQ(corvane({file, QStringLiteral("1"), QStringLiteral("8")}).exitCode, 0);
    const QByteArray first = readFileBytes(file);
    prepare();
    // The run uses a fresh copy of the same table, so equal bytes show that the draw does not
    // change between runs.
    ASSERT_EQ(corvane({file, QStringLiteral("1"), QStringLiteral("8")}).exitCode, 0);
    EXPECT_EQ(readFileBytes(file), first);

    prepare();
    ASSERT_EQ(corvane({file, QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("--seed"), QStringLiteral("7")})
                  .exitCode,
              0);
    // Seed 7 must draw differently from the default and must match the editor given the same seed.
    EXPECT_NE(readFileBytes(file), first);
    editorRandomize(1, 8, defaultRandomPrefs(), 7);
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
}

TEST_F(CliRandomizeTest, UsesTheGivenPreferenceFile)
{
    prepare();
    RandomPrefs prefs = defaultRandomPrefs();
    prefs.RndOptions = 0x1F; // flags drawn, no jumps
    prefs.setLimits(4, true, 600.0f, 590.0f);
    const QString prefsPath = tw.path(QStringLiteral("mine.da2"));
    ASSERT_TRUE(writeRandomPrefs(prefsPath, prefs));
    ASSERT_EQ(corvane({file, QStringLiteral("1"), QStringLiteral("8"), QStringLiteral("--prefs"), prefsPath}).exitCode, 0);
    editorRandomize(1, 8, prefs);
    EXPECT_EQ(readFileBytes(file), readFileBytes(editorFile));
    // Only the lower pitch limit of 590 is checked directly, on segment 8.
    EXPECT_GE(readSession(file)[7].PitchFinish, 590);
}

TEST_F(CliRandomizeTest, RefusalsLeaveTheSessionUntouched)
{
    prepare();
    const QByteArray before = readFileBytes(file);
    const QString damagedPrefs = tw.path(QStringLiteral("damaged.da2"));
    writeFileBytes(damagedPrefs, QByteArray(40, '\0'));
    const QString malformed = tw.path(QStringLiteral("bad.KR2"));
    writeFileBytes(malformed, QByteArray(50, '\1'));
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Argument errors give exit 2; the damaged preference file gives exit 1.
    const Case cases[] = {
        {"segment beyond the session", {file, "1", "9"}, 2, "segment 9 is not in the session (segments 1 to 8)"},
        {"not a number", {file, "one", "3"}, 2, "not a segment number: one"},
        {"bad seed", {file, "1", "3", "--seed", "x"}, 2, "not a seed: x"},
        {"damaged preference file", {file, "1", "3", "--prefs", damagedPrefs}, 1,
         "is not a random preference file: it must hold one record of 66 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = corvane(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        // Checked after each case, so no refusal may write the session.
        EXPECT_EQ(readFileBytes(file), before);
    }
    // The damaged preference file is not rewritten either.
    EXPECT_EQ(readFileBytes(damagedPrefs), QByteArray(40, '\0'));
    // A 50-byte session of 0x01 bytes cannot be read; the run gives exit 1 and the file stays
    // unchanged.
    const CliRun run = corvane({malformed, QStringLiteral("1"), QStringLiteral("1")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("File read ERROR!"))) << run.err.toStdString();
    EXPECT_EQ(readFileBytes(malformed), QByteArray(50, '\1'));
}

} // namespace
