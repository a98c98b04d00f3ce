/*
 * Runs the `convert-old` and `album check` commands of the command-line program on files in
 * temporary folders, then checks exit codes, standard output, standard error and the files left
 * behind. oldSession builds an old-format session from identical packed records, and the album
 * tests build albums with albumFileBytes. Exit code 1 marks a file that was reported and then
 * skipped or refused, and 2 marks a bad argument. The last test runs the program under a shell
 * file-size limit so that a write fails.
 */
#include "manager/album.h"
#include "session/oldformat.h"
#include "support/clirun.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Builds `records` copies of one packed old record with both frequencies at 10 and the time text "
// 0:20.0"; the 7 characters are copied without a terminator.
QByteArray oldSession(int records)
{
    OldSegmentRecord r;
    r.freqStart = r.freqFinish = 10.0f;
    const char text[] = " 0:20.0";
    std::copy(text, text + 7, r.segTime.begin());
    const auto packed = packOldSegment(r);
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes.append(reinterpret_cast<const char*>(packed.data()), kOldSegmentRecordSize);
    return bytes;
}

} // namespace

TEST(ConvertOldCommand, ConvertsTheFolderAndFollowsTheOverwriteOption)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.Kro"));
    writeFileBytes(good, oldSession(2));
    // 36 zero bytes form an old session the converter rejects, so this run ends with exit 1.
    writeFileBytes(dir.filePath(QStringLiteral("bad.Kro")), QByteArray(36, '\0'));
    // The old album names good.Kro; the converted album must name good.Kr2 in the same line
    // format.
    writeFileBytes(dir.filePath(QStringLiteral("trip.KAL")), "C:\\Old\\good.Kro\r\n");

    CliRun run = runCli({QStringLiteral("convert-old"), dir.path()});
    EXPECT_EQ(run.exitCode, 1); // the malformed file was skipped
    EXPECT_TRUE(run.err.contains(QStringLiteral("Improper file structure or file corrupt.")));
    // The converted file must equal the library's conversion of the same bytes.
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("good.Kr2"))), *convertOldSessionBytes(oldSession(2)));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad.Kr2"))));
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("trip.KA2"))), QByteArray("C:\\Old\\good.Kr2\r\n"));

    // Existing targets are kept with --no and replaced with --yes.
    QFile::remove(dir.filePath(QStringLiteral("bad.Kro")));
    // With bad.Kro removed, a hand-written good.Kr2 shows whether an existing target is kept or
    // replaced.
    writeFileBytes(dir.filePath(QStringLiteral("good.Kr2")), "mine");
    run = runCli({QStringLiteral("convert-old"), dir.path(), QStringLiteral("--no")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("good.Kr2"))), QByteArray("mine"));
    run = runCli({QStringLiteral("convert-old"), dir.path(), QStringLiteral("--yes")});
    EXPECT_EQ(run.exitCode, 0);
    // 90 bytes is the conversion of the two-record session, so "mine" has been overwritten.
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("good.Kr2"))).size(), 90);
    // The source old session is left unchanged.
    EXPECT_EQ(readFileBytes(good), oldSession(2));

    // --yes and --no together contradict each other and give exit 2.
    EXPECT_EQ(runCli({QStringLiteral("convert-old"), dir.path(), QStringLiteral("--yes"), QStringLiteral("--no")}).exitCode, 2);
}

TEST(AlbumCheckCommand, PrintsEverySessionSizeAndTheTotal)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.KR2"));
    const QString b = dir.filePath(QStringLiteral("b.KR2"));
    writeFileBytes(a, QByteArray(45 * 3, '\0'));
    writeFileBytes(b, QByteArray(45, '\0'));
    const QString album = dir.filePath(QStringLiteral("trip.KA2"));
    // b is named without a folder; its output line shows the full path, so it is resolved against
    // the album's folder.
    writeFileBytes(album, albumFileBytes({a, QStringLiteral("b.KR2")}));

    const CliRun run = runCli({QStringLiteral("album"), QStringLiteral("check"), album});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The expected numbers fit 12 bytes per 45-byte record plus 2 per session (3 records give 38,
    // 1 record gives 14), with the total equal to their sum plus 7 (38 + 14 + 7 = 59).
    EXPECT_EQ(lines[0], a + QStringLiteral("\t38"));
    EXPECT_EQ(lines[1], b + QStringLiteral("\t14"));
    EXPECT_EQ(lines[2], QStringLiteral("total: 59"));
}

TEST(AlbumCheckCommand, RefusesAnAlbumTooLargeOrOfMoreThanAHundredSessions)
{
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.KR2"));
    writeFileBytes(big, QByteArray(45 * 1000, '\0')); // 12002 bytes each
    const QString album = dir.filePath(QStringLiteral("big.KA2"));
    writeFileBytes(album, albumFileBytes({big, big}));
    CliRun run = runCli({QStringLiteral("album"), QStringLiteral("check"), album});
    EXPECT_EQ(run.exitCode, 1);
    // Two sessions of 12002 give 2 × 12002 + 7 = 24011; the total is still printed before the
    // refusal.
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("total: 24011\n")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Session data occupies too much space!")));

    const QString tiny = dir.filePath(QStringLiteral("tiny.KR2"));
    writeFileBytes(tiny, QByteArray(45, '\0'));
    QStringList many;
    for (int i = 0; i < 101; ++i)
        many << tiny;
    writeFileBytes(album, albumFileBytes(many));
    run = runCli({QStringLiteral("album"), QStringLiteral("check"), album});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("A maximum of 100 sessions")));
    many.removeLast();
    writeFileBytes(album, albumFileBytes(many));
    EXPECT_EQ(runCli({QStringLiteral("album"), QStringLiteral("check"), album}).exitCode, 0);
}

TEST(AlbumCheckCommand, ReportsEverySessionTheUploadWouldLeaveOutWithItsMessage)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.KR2"));
    const QString empty = dir.filePath(QStringLiteral("empty.KR2"));
    const QString odd = dir.filePath(QStringLiteral("odd.KR2"));
    const QString gone = dir.filePath(QStringLiteral("gone.KR2"));
    writeFileBytes(good, QByteArray(45 * 2, '\0'));
    writeFileBytes(empty, QByteArray());
    // 46 bytes is not a whole number of 45-byte records.
    writeFileBytes(odd, QByteArray(46, '\0'));
    const QString album = dir.filePath(QStringLiteral("trip.KA2"));
    writeFileBytes(album, albumFileBytes({good, empty, odd, gone}));

    const CliRun run = runCli({QStringLiteral("album"), QStringLiteral("check"), album});
    EXPECT_EQ(run.exitCode, 1);
    // Each left-out session gets its own message with its reason, in album order; the good session
    // produces none.
    EXPECT_EQ(run.err.toStdString(),
              QStringLiteral("Error Reading File!: %1 has improper format\nand will not be used!\n"
                             "Error Reading File!: %2 has improper format\nand will not be used!\n"
                             "Error Reading File!: %3 was not found\nand will not be used!\n")
                  .arg(empty, odd, gone)
                  .toStdString());

    writeFileBytes(album, albumFileBytes({good}));
    EXPECT_EQ(runCli({QStringLiteral("album"), QStringLiteral("check"), album}).exitCode, 0);
}

TEST(AlbumCheckCommand, PathsAreEscapedAndAMissingAlbumIsNamed)
{
    QTemporaryDir dir;
    const QString album = dir.filePath(QStringLiteral("junk.KA2"));
    // The album line holds an escape sequence and a bell character inside the path.
    writeFileBytes(album, QByteArray("/no/wh\x1b[2Jere\x07.KR2\r\n"));
    CliRun run = runCli({QStringLiteral("album"), QStringLiteral("check"), album});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.contains(QChar(0x1b)) || run.out.contains(QChar(0x1b)));
    EXPECT_FALSE(run.err.contains(QChar(0x07)) || run.out.contains(QChar(0x07)));
    // The control characters come out as the literal text \x1b and \x07, so no raw control byte
    // reaches the terminal.
    EXPECT_TRUE(run.err.contains(QStringLiteral("/no/wh\\x1b[2Jere\\x07.KR2 was not found"))) << run.err.toStdString();

    const QString missing = dir.filePath(QStringLiteral("missing.KA2"));
    run = runCli({QStringLiteral("album"), QStringLiteral("check"), missing});
    EXPECT_EQ(run.exitCode, 1);
    // A missing album is reported under its own path, with exit 1.
    EXPECT_EQ(run.err, QStringLiteral("File read ERROR!: %1\nThe file does not exist.\n").arg(missing));
}

TEST(ConvertOldCommand, RandomBytesNamedAsAnOldAlbumAreReportedAndSkipped)
{
    QTemporaryDir dir;
    QByteArray junk(3000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919 + 13) % 256);
    const QString oldAlbum = dir.filePath(QStringLiteral("noise.KAL"));
    writeFileBytes(oldAlbum, junk);
    // 34 zero bytes is too short for an old session.
    writeFileBytes(dir.filePath(QStringLiteral("short.Kro")), QByteArray(34, '\0'));

    const CliRun run = runCli({QStringLiteral("convert-old"), dir.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("File read ERROR!: %1\n").arg(oldAlbum))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("\nAlbum file will be skipped\n")));
    // Old sessions are named with their extension.
    EXPECT_TRUE(run.err.contains(QStringLiteral("File read ERROR!: %1\nImproper file structure or file corrupt.\n")
                                     .arg(dir.filePath(QStringLiteral("short.Kro")))));
    // Both the noise album and the short session count as malformed; nothing is converted or kept.
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("converted: 0, kept: 0, skipped as malformed: 2\n")));
    // No converted album or session may be left behind after the failures.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.KA2"), QStringLiteral("*.Kr2")}, QDir::Files), QStringList());

    const QString nowhere = dir.filePath(QStringLiteral("nowhere"));
    const CliRun missing = runCli({QStringLiteral("convert-old"), nowhere});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, QStringLiteral("ERROR!: %1\nThe folder does not exist.\n").arg(nowhere));
}

TEST(WriteErrors, NameTheFileAndTheSystemsReason)
{
    QTemporaryDir dir;
    // The shell passes the program path as $0 and the target as $1 to exec, so the program itself
    // runs under the limit while writing a 500-segment session with `new 500 -o`.
    const QString target = dir.filePath(QStringLiteral("big.KR2"));
    // A file size limit of 1 KiB, its signal ignored: the write fails with EFBIG.
    const CliRun run = runProgram(QStringLiteral("/bin/sh"),
                                  {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$0\" new 500 -o \"$1\""),
                                   QStringLiteral(CORVANE_CLI), target});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    // The message names the target and the system's text for EFBIG.
    EXPECT_EQ(run.err, QStringLiteral("File write ERROR!: %1: File too large\n").arg(target));
    EXPECT_FALSE(QFile::exists(target));
    // Neither the target nor any hidden temporary file may remain in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
