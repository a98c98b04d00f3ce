/*
 * Checks replaceFileContents on a POSIX file system. It must write through symbolic links
 * (relative, absolute, chained and dangling) while the links stay links, and write a hard-linked
 * file in place so its inode and both names survive. It must refuse a file nobody may write, even
 * as the superuser, and keep owner, group and mode. The tests also check how its temporaries are
 * named and cleared. They compare folder listings, so any leftover file counts as a failure.
 */
#include "session/atomicfile.h"
#include "support/testworkspace.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using corvane::test::readFileBytes;
using corvane::test::writeFileBytes;

namespace {

struct stat statOf(const QString& path)
{
    // The struct is value-initialised, so if stat fails every field, the inode included, reads
    // zero.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

class AtomicFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Hidden and system entries are listed too, so no leftover temporary escapes the comparison.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

TEST_F(AtomicFileTest, ALinkIsFollowedAndStaysALink)
{
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    const QString real = path(QStringLiteral("real/t.KR2"));
    writeFileBytes(real, "old");
    const struct {
        const char* link;
        const char* pointsTo; // as written in the link
    } cases[] = {
        {"relative.KR2", "real/t.KR2"},
        {"absolute.KR2", nullptr}, // the absolute path of real/t.KR2
        {"chain.KR2", "relative.KR2"},
    };
    // The chain case links to relative.KR2, which the first case made, so the order of cases
    // matters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const QString link = path(QString::fromLatin1(c.link));
        ASSERT_TRUE(QFile::link(c.pointsTo ? QString::fromLatin1(c.pointsTo) : real, link));
        const QByteArray contents = QByteArray("new via ") + c.link;
        ASSERT_TRUE(replaceFileContents(link, contents));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readFileBytes(real), contents);
    }
    // Only the target is in its folder, so no temporary was left beside it.
    EXPECT_EQ(QDir(path(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden), QStringList{"t.KR2"});
}

TEST_F(AtomicFileTest, ADanglingLinkGetsItsTargetMade)
{
    const QString link = path(QStringLiteral("dangling.KR2"));
    ASSERT_TRUE(QFile::link(QStringLiteral("made.KR2"), link));
    ASSERT_TRUE(replaceFileContents(link, "made"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFileBytes(path(QStringLiteral("made.KR2"))), QByteArray("made"));
}

TEST_F(AtomicFileTest, AHardLinkedFileIsWrittenInPlaceAndBothNamesSeeIt)
{
    const QString first = path(QStringLiteral("a.KR2"));
    const QString second = path(QStringLiteral("b.KR2"));
    writeFileBytes(first, "old content, longer than the new");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    // Taken before the write, so the test can show the same inode was rewritten rather than
    // replaced.
    const ino_t inode = statOf(first).st_ino;

    ASSERT_TRUE(replaceFileContents(first, "new"));
    EXPECT_EQ(readFileBytes(first), QByteArray("new"));
    EXPECT_EQ(readFileBytes(second), QByteArray("new"));
    EXPECT_EQ(statOf(first).st_ino, inode);
    EXPECT_EQ(statOf(second).st_nlink, 2u);
    // The old content is longer than the new, so a leftover tail would also show up in
    // readFileBytes.
    EXPECT_EQ(files(), (QStringList{"a.KR2", "b.KR2"})); // the copy of the old content is gone
}

TEST_F(AtomicFileTest, AFileNobodyMayWriteIsRefusedEvenForTheSuperuser)
{
    const QString target = path(QStringLiteral("ro.KR2"));
    // Tries read-only for everyone, then no permissions at all. Both must be refused with
    // "Permission denied", and the content must be kept.
    for (const QFileDevice::Permissions mode : {QFileDevice::Permissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                                         | QFileDevice::ReadOther),
                                                QFileDevice::Permissions()}) {
        writeFileBytes(target, "kept");
        ASSERT_TRUE(QFile::setPermissions(target, mode));
        const FileResult result = replaceFileContents(target, "lost");
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, QStringLiteral("Permission denied"));
        // Owner read and write are restored so the content can be read back and the file removed
        // before the next mode.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(readFileBytes(target), QByteArray("kept"));
        EXPECT_EQ(files(), QStringList{"ro.KR2"});
        QFile::remove(target);
    }
}

TEST_F(AtomicFileTest, OwnerGroupAndModeOfTheReplacedFileAreKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner takes the superuser";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    const QString target = path(QStringLiteral("theirs.KR2"));
    writeFileBytes(target, "old");
    const QByteArray native = QFile::encodeName(target);
    ASSERT_EQ(::chown(native.constData(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(native.constData(), 0640), 0);

    ASSERT_TRUE(replaceFileContents(target, "new"));
    const struct stat st = statOf(target);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFileBytes(target), QByteArray("new"));
}

TEST_F(AtomicFileTest, TemporariesAreRecognisableAndStaleOnesAreRemoved)
{
    const QString target = path(QStringLiteral("s.KR2"));
    writeFileBytes(target, "old");
    // Left by a killed replacement of s.KR2: removed.
    writeFileBytes(path(QStringLiteral("s.KR2.corvane-ZZhSHE.tmp")), "half");
    // Held by a replacement still running: stays.
    const QString live = path(QStringLiteral("s.KR2.corvane-Live01.tmp"));
    writeFileBytes(live, "busy");
    QFile liveFile(live);
    ASSERT_TRUE(liveFile.open(QIODevice::ReadOnly));
    // This lock is held for the rest of the test, so this temporary must survive the clean-up.
    ASSERT_EQ(::flock(liveFile.handle(), LOCK_EX), 0);
    // Not temporaries of s.KR2: stay.
    for (const char* name : {"s.KR2.corvane-Keep01.orig", "t.KR2.corvane-Other1.tmp", "s.KR2.corvane-short.tmp"})
        writeFileBytes(path(QString::fromLatin1(name)), "other");

    // Static so the lambda, which captures nothing, can still record the temporary's name.
    static QString seenTemp;
    setBeforeRenameHookForTesting([](const QString& temp, const QString&) {
        seenTemp = QFileInfo(temp).fileName();
        return true;
    });
    const FileResult result = replaceFileContents(target, "new");
    setBeforeRenameHookForTesting(nullptr);
    ASSERT_TRUE(result);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^s\\.KR2\\.corvane-[A-Za-z0-9]{6}\\.tmp$")).match(seenTemp).hasMatch())
        << seenTemp.toStdString();
    // Only the stale temporary is gone: it matched the pattern and nobody held its lock.
    EXPECT_EQ(files(), (QStringList{"s.KR2", "s.KR2.corvane-Keep01.orig", "s.KR2.corvane-Live01.tmp",
                                    "s.KR2.corvane-short.tmp", "t.KR2.corvane-Other1.tmp"}));
}

} // namespace
