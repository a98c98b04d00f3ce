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

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

class CliFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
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

    static ToolRun corvane(const QStringList& args) { return runAsOrdinaryUser(QStringLiteral(CORVANE_CLI), args); }
};

TEST_F(CliFilesTest, EditThroughASymbolicLinkEditsTheFileItNames)
{
    QDir(dir.path()).mkpath(QStringLiteral("real"));
    makeWorldWritable(path(QStringLiteral("real")));
    const QString real = userSession(QStringLiteral("real/t.KR2"), "RRR");
    const QString link = path(QStringLiteral("link.KR2"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/t.KR2"), link));

    const ToolRun run = corvane({QStringLiteral("edit"), link, QStringLiteral("delete"), QStringLiteral("2"),
                                 QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(layoutOf(readSession(real)), "RR");
    EXPECT_EQ(readSession(real)[1].PitchStart, 1003);
}

TEST_F(CliFilesTest, EditOfAHardLinkedFileWritesItInPlaceForBothNames)
{
    const QString first = userSession(QStringLiteral("a.KR2"), "RRR");
    const QString second = path(QStringLiteral("b.KR2"));
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const ino_t inode = statOf(first).st_ino;

    const ToolRun run = corvane({QStringLiteral("edit"), second, QStringLiteral("delete"), QStringLiteral("1"),
                                 QStringLiteral("1")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(layoutOf(readSession(first)), "RR");
    EXPECT_EQ(readFileBytes(first), readFileBytes(second));
    EXPECT_EQ(statOf(first).st_ino, inode);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.KR2", "b.KR2"}));
}

TEST_F(CliFilesTest, FilesTheUserMayNotWriteAreRefusedWithTheirPath)
{
    struct Case {
        const char* what;
        bool usersOwn;
        mode_t mode;
    };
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
            const ToolRun run = corvane(args);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, QStringLiteral("File write ERROR!: %1: Permission denied\n").arg(file));
            EXPECT_EQ(readFileBytes(file), before);
            const struct stat now = statOf(file);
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

    const ToolRun run = corvane({QStringLiteral("edit"), file, QStringLiteral("delete"), QStringLiteral("3"),
                                 QStringLiteral("3")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(layoutOf(readSession(file)), "RR");
    const struct stat now = statOf(file);
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);
    EXPECT_EQ(now.st_mode & 07777, 0666u);
}

} // namespace
