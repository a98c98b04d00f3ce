// `corvane edit` and `corvane normalize` on links and protected files, run as
// an ordinary user.

#include "core/tableedit/tablelayout.h"
#include "support/ordinaryuser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The struct is value-initialised, so if stat fails the caller gets all-zero fields.
struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

class CliFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The commands run as the ordinary user must be able to create and replace entries in this
    // folder.
    void SetUp() override { makeWorldWritable(dir.path()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // A session of the user's own, as the user left it.
    QString userSession(const QString& name, const char* layout)
    {
        const QString file = path(name);
        writeSession(file, tableOf(layout));
        giveToOrdinaryUser(file);
        return file;
    }

    // Every command in these tests runs as the ordinary user.
    static CliRun corvane(const QStringList& args) { return runAsOrdinaryUser(QStringLiteral(CORVANE_CLI), args); }
};

TEST_F(CliFilesTest, EditThroughASymbolicLinkEditsTheFileItNames)
{
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    makeWorldWritable(path(QStringLiteral("real")));
    const QString real = userSession(QStringLiteral("real/t.KR2"), "RRR");
    const QString link = path(QStringLiteral("link.KR2"));
    // The link target is relative, so it resolves against the link's own folder, into real/.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/t.KR2"), link));

    const CliRun run = corvane({QStringLiteral("edit"), link, QStringLiteral("delete"), QStringLiteral("2"),
                                QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The edit went through the link; it did not replace the link with a plain file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(layoutOf(readSession(real)), "RR");
    // The remaining second row is checked by its PitchStart, so deleting the wrong row would show.
    EXPECT_EQ(readSession(real)[1].PitchStart, 1003);
}

TEST_F(CliFilesTest, EditOfAHardLinkedFileWritesItInPlaceForBothNames)
{
    const QString first = userSession(QStringLiteral("a.KR2"), "RRR");
    const QString second = path(QStringLiteral("b.KR2"));
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const ino_t inode = statOf(first).st_ino;

    const CliRun run = corvane({QStringLiteral("edit"), second, QStringLiteral("delete"), QStringLiteral("1"),
                                QStringLiteral("1")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(layoutOf(readSession(first)), "RR");
    EXPECT_EQ(readFileBytes(first), readFileBytes(second));
    // The same inode means the file was rewritten in place, not replaced, so both names see the
    // edit.
    EXPECT_EQ(statOf(first).st_ino, inode);
    // Listing hidden files too shows that no temporary file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.KR2", "b.KR2"}));
}

TEST_F(CliFilesTest, FilesTheUserMayNotWriteAreRefusedWithTheirPath)
{
    struct Case {
        const char* what;
        bool usersOwn;
        mode_t mode;
    };
    // The second case exists only when the user really switches: the file then belongs to the
    // test's user, and although the ordinary user may write the folder, the file itself is not
    // writable for them.
    std::vector<Case> cases{{"the user's own read-only file", true, 0444}};
    if (switchesUser())
        cases.push_back({"another's file in a folder anybody may write", false, 0644});
    for (const Case& c : cases) {
        for (const QStringList& command :
             {QStringList{QStringLiteral("edit"), QString(), QStringLiteral("delete"), QStringLiteral("1"),
                          QStringLiteral("1")},
              QStringList{QStringLiteral("normalize"), QString()}}) {
            SCOPED_TRACE(std::string(c.what) + ", " + command[0].toStdString());
            const QString file = path(QStringLiteral("ro.KR2"));
            QFile::remove(file);
            writeSession(file, tableOf("RRR")); // not normalized: normalize would rewrite it
            if (c.usersOwn)
                giveToOrdinaryUser(file);
            ::chmod(QFile::encodeName(file).constData(), c.mode);
            const QByteArray before = readFileBytes(file);
            const struct stat old = statOf(file);

            QStringList args = command;
            args[1] = file;
            const CliRun run = corvane(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, QStringLiteral("File write ERROR!: %1: Permission denied\n").arg(file));
            EXPECT_EQ(readFileBytes(file), before);
            const struct stat now = statOf(file);
            // Owner, mode and the folder's contents must all be as before the refused command.
            EXPECT_EQ(now.st_uid, old.st_uid);
            EXPECT_EQ(now.st_mode, old.st_mode);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ro.KR2"});
        }
    }
}

TEST_F(CliFilesTest, AFileSharedWithTheUserKeepsItsOwner)
{
    if (!switchesUser())
        GTEST_SKIP() << "needs a file of another owner that the user may write";
    const QString file = path(QStringLiteral("shared.KR2"));
    writeSession(file, tableOf("RRR"));
    ::chmod(QFile::encodeName(file).constData(), 0666);
    const struct stat old = statOf(file);

    const CliRun run = corvane({QStringLiteral("edit"), file, QStringLiteral("delete"), QStringLiteral("3"),
                                QStringLiteral("3")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(layoutOf(readSession(file)), "RR");
    const struct stat now = statOf(file);
    // A file created anew by the ordinary user would belong to them; these checks require the
    // original owner, group and permission bits.
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);
    EXPECT_EQ(now.st_mode & 07777, 0666u);
}

} // namespace

TEST_F(CliFilesTest, NumbersOutsideTheSessionAreUsageErrorsThatNameThem)
{
    const QString file = userSession(QStringLiteral("five.KR2"), "RRRRR");
    const QString other = userSession(QStringLiteral("other.KR2"), "RRR");
    const QByteArray before = readFileBytes(file);
    // Builds the expected detail: file has segments 1 to 5, other 1 to 3.
    const auto outside = [&](int n, const QString& in) {
        return QStringLiteral("segment %1 is outside %2, which has segments 1 to %3")
            .arg(n)
            .arg(in)
            .arg(in == file ? 5 : 3);
    };
    const struct {
        QStringList args;
        QString detail;
    } cases[] = {
        {{QStringLiteral("delete"), QStringLiteral("0"), QStringLiteral("0")}, outside(0, file)},
        {{QStringLiteral("delete"), QStringLiteral("7"), QStringLiteral("9")}, outside(7, file)},
        {{QStringLiteral("delete"), QStringLiteral("2"), QStringLiteral("6")}, outside(6, file)},
        {{QStringLiteral("delete"), QStringLiteral("4"), QStringLiteral("2")}, QStringLiteral("the start 4 lies after the end 2")},
        {{QStringLiteral("delete"), QStringLiteral("-3"), QStringLiteral("2")}, outside(-3, file)},
        {{QStringLiteral("delete"), QStringLiteral("--"), QStringLiteral("-3"), QStringLiteral("2")}, outside(-3, file)},
        {{QStringLiteral("insert-row"), QStringLiteral("99")}, outside(99, file)},
        {{QStringLiteral("insert-row"), QStringLiteral("0")}, outside(0, file)},
        {{QStringLiteral("paste"), QStringLiteral("6"), QStringLiteral("--from"), other, QStringLiteral("1"), QStringLiteral("1")},
         outside(6, file)},
        {{QStringLiteral("paste"), QStringLiteral("1"), QStringLiteral("--from"), other, QStringLiteral("-1"), QStringLiteral("2")},
         outside(-1, other)},
        {{QStringLiteral("paste"), QStringLiteral("1"), QStringLiteral("--from"), other, QStringLiteral("3"), QStringLiteral("2")},
         QStringLiteral("the start 3 lies after the end 2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = corvane(QStringList{QStringLiteral("edit"), file} + c.args);
        EXPECT_EQ(run.exitCode, 2);
        // The detail comes first, then the usage line; it is the delete usage line even for
        // insert-row and paste.
        EXPECT_TRUE(run.err.startsWith(c.detail + QStringLiteral("\nusage: corvane edit FILE delete S E\n")))
            << run.err.toStdString();
        EXPECT_EQ(readFileBytes(file), before);
    }
}

TEST_F(CliFilesTest, UsageTextsNameTheCommandNotTheProgramsPath)
{
    const struct {
        QStringList args;
        const char* usage;
    } cases[] = {
        {{QStringLiteral("new"), QStringLiteral("-3")}, "usage: corvane new COUNT -o FILE"},
        {{QStringLiteral("new"), QStringLiteral("--nope")}, "Usage: corvane new [options] COUNT"},
        {{QStringLiteral("edit"), QStringLiteral("--nope")}, "Usage: corvane edit [options] FILE OPERATION"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Each usage text must name the command, and stderr must never contain a path ending in
        // /corvane.
        const CliRun run = corvane(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.usage))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("/corvane"))) << run.err.toStdString(); // no path
    }
}

TEST_F(CliFilesTest, EveryCommandRefusesWhatTheEditorsOpenRefusesWithTheSameMessage)
{
    const SegmentRecord r = regularSegment();
    const SegmentRecord bf2 = specialSegment(SegmentKind::Biofeedback2);
    const struct {
        const char* name;
        QByteArray bytes;
        qint64 length; // the length of the file, made sparse beyond the bytes
        const char* detail; // none: the file does not exist
    } cases[] = {
        {"long.KR2", packSessionRecords(std::vector<SegmentRecord>(501, r)), 501 * 45,
         "It holds 501 segments; a session holds at most 500."},
        {"huge.KR2", QByteArray(), qint64(2000000) * 45, "It holds 2000000 segments; a session holds at most 500."},
        {"odd.KR2", QByteArray(46, '\x11'), 46, "It is 46 bytes long, not a whole number of 45-byte segments."},
        {"kinds.KR2", packSessionRecords({r, bf2, r}), 3 * 45,
         "Segment 2: a \"BF Seg2\" must directly follow its \"BF Seg1\"."},
        {"missing.KR2", QByteArray(), 0, nullptr},
    };
    const QList<QStringList> commands{
        {QStringLiteral("check")},
        {QStringLiteral("show")},
        {QStringLiteral("normalize")},
        {QStringLiteral("edit"), QStringLiteral("insert-row"), QStringLiteral("1")},
        {QStringLiteral("frame"), QStringLiteral("run"), QStringLiteral("1")},
    };
    for (const auto& c : cases) {
        const QString file = path(QString::fromLatin1(c.name));
        if (c.detail) {
            writeFileBytes(file, c.bytes);
            // resize pads with zeros up to the stated length; the missing case writes nothing at
            // all.
            QFile::resize(file, c.length);
            giveToOrdinaryUser(file);
        }
        const QString expected =
            c.detail ? QStringLiteral("File read ERROR!: Improper file structure or file corrupt.\n%1\n%2\n"
                                      "Use 'NEW FILE' as a starting file.\n")
                           .arg(file, QString::fromLatin1(c.detail))
                     : QStringLiteral("File read ERROR!: %1\nThe file does not exist.\n").arg(file);
        for (QStringList args : commands) {
            SCOPED_TRACE(std::string(c.name) + " " + args.join(u' ').toStdString());
            // The file goes after "frame run" for frame and straight after the command name
            // otherwise, e.g. {"frame", "run", file, "1"}.
            args.insert(args[0] == QStringLiteral("frame") ? 2 : 1, file);
            const CliRun run = corvane(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err.toStdString(), expected.toStdString());
            // No command may create, truncate or grow the file; for the missing case the size
            // reads as 0, which equals its length.
            EXPECT_EQ(QFileInfo::exists(file), c.detail != nullptr);
            EXPECT_EQ(QFileInfo(file).size(), c.length);
            // Bytes are compared only for the files under 100000 bytes, which skips reading the
            // huge one.
            if (c.detail && c.length < 100000) {
                EXPECT_EQ(readFileBytes(file).left(c.bytes.size()), c.bytes);
            }
        }
    }
}
