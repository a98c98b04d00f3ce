#include "manager/album.h"
#include "session/oldformat.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::readFileBytes;
using corvane::test::writeFileBytes;

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

CliRun corvaneCli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(CORVANE_CLI), args);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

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
    writeFileBytes(dir.filePath(QStringLiteral("bad.Kro")), QByteArray(36, '\0'));
    writeFileBytes(dir.filePath(QStringLiteral("trip.KAL")), "C:\\Old\\good.Kro\r\n");

    CliRun run = corvaneCli({QStringLiteral("convert-old"), dir.path()});
    EXPECT_EQ(run.exitCode, 1); // the malformed file was skipped
    EXPECT_TRUE(run.err.contains(QStringLiteral("Improper file structure or file corrupt.")));
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("good.Kr2"))), *convertOldSessionBytes(oldSession(2)));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad.Kr2"))));
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("trip.KA2"))), QByteArray("C:\\Old\\good.Kr2\r\n"));

    // Existing targets are kept with --no and replaced with --yes.
    QFile::remove(dir.filePath(QStringLiteral("bad.Kro")));
    writeFileBytes(dir.filePath(QStringLiteral("good.Kr2")), "mine");
    run = corvaneCli({QStringLiteral("convert-old"), dir.path(), QStringLiteral("--no")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("good.Kr2"))), QByteArray("mine"));
    run = corvaneCli({QStringLiteral("convert-old"), dir.path(), QStringLiteral("--yes")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readFileBytes(dir.filePath(QStringLiteral("good.Kr2"))).size(), 90);
    EXPECT_EQ(readFileBytes(good), oldSession(2));

    EXPECT_EQ(corvaneCli({QStringLiteral("convert-old"), dir.path(), QStringLiteral("--yes"), QStringLiteral("--no")}).exitCode, 2);
}

TEST(AlbumCheckCommand, PrintsEverySessionSizeAndTheTotal)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.KR2"));
    const QString b = dir.filePath(QStringLiteral("b.KR2"));
    writeFileBytes(a, QByteArray(45 * 3, '\0'));
    writeFileBytes(b, QByteArray(45, '\0'));
    const QString album = dir.filePath(QStringLiteral("trip.KA2"));
    writeFileBytes(album, albumFileBytes({a, QStringLiteral("b.KR2")}));

    const CliRun run = corvaneCli({QStringLiteral("album"), QStringLiteral("check"), album});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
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
    CliRun run = corvaneCli({QStringLiteral("album"), QStringLiteral("check"), album});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("total: 24011\n")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Session data occupies too much space!")));

    const QString tiny = dir.filePath(QStringLiteral("tiny.KR2"));
    writeFileBytes(tiny, QByteArray(45, '\0'));
    QStringList many;
    for (int i = 0; i < 101; ++i)
        many << tiny;
    writeFileBytes(album, albumFileBytes(many));
    run = corvaneCli({QStringLiteral("album"), QStringLiteral("check"), album});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("A maximum of 100 sessions")));
    many.removeLast();
    writeFileBytes(album, albumFileBytes(many));
    EXPECT_EQ(corvaneCli({QStringLiteral("album"), QStringLiteral("check"), album}).exitCode, 0);
}
