/*
 * Installs the build tree once per suite with `cmake --install` into a temporary DESTDIR under
 * prefix /usr, then checks the installed tree: both programs run and report the project version,
 * the CLI creates and checks a session, and the desktop entry, icons, manual pages and documents
 * are in place. The shipped MIME package is merged with the system's freedesktop types into a
 * private database to check how the program's files and a Sun audio file are classified. Every
 * InstalledTree test fails in SetUp when the install did not succeed. The second-start test runs
 * the build-tree editor and hands it a file through the instance channel.
 */
#include "app/settingsfile.h"
#include "instance/instancechannel.h"
#include "session/programfolder.h"
#include "support/clirun.h"
#include "support/testworkspace.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// A copy of the environment with the offscreen platform, so the editor starts without a display.
QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Width and height from a PNG's header chunk.
QSize pngSize(const QByteArray& png)
{
    // 24 bytes cover the 8-byte signature and the header chunk's length, type, width and height;
    // shorter or unsigned data gives an invalid QSize.
    if (png.size() < 24 || !png.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    auto be32 = [&](int at) {
        int v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    // After the signature, the length and the chunk type, width lies at offset 16 and height at
    // 20, each big-endian.
    return {be32(16), be32(20)};
}

class InstalledTree : public ::testing::Test {
protected:
    // Runs once for all tests of the suite with up to 120 s; the result stays in installRun for
    // SetUp to check.
    static void SetUpTestSuite()
    {
        destdir = new QTemporaryDir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), destdir->path());
        installRun = runProgram(QStringLiteral(CORVANE_CMAKE),
                                {QStringLiteral("--install"), QStringLiteral(CORVANE_BUILD_DIR), QStringLiteral("--prefix"),
                                 QStringLiteral("/usr")},
                                {.timeoutMs = 120000, .environment = env});
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir removes the installed tree.
        delete destdir;
        destdir = nullptr;
    }
    // The install's stderr is shown in each failing test.
    void SetUp() override { ASSERT_EQ(installRun.exitCode, 0) << installRun.err.toStdString(); }

    // For example "bin/corvane" maps to <destdir>/usr/bin/corvane.
    static QString installed(const QString& path) { return destdir->path() + QStringLiteral("/usr/") + path; }

    // Kept on the heap so the directory lives across all the tests and goes only in
    // TearDownTestSuite.
    static inline QTemporaryDir* destdir = nullptr;
    static inline CliRun installRun;
};

TEST_F(InstalledTree, BothProgramsRunFromTheInstalledTreeAndTellTheProjectVersion)
{
    const QString version = QStringLiteral(CORVANE_PROJECT_VERSION);
    const CliRun cli = runProgram(installed(QStringLiteral("bin/corvane")), {QStringLiteral("--version")});
    EXPECT_EQ(cli.exitCode, 0);
    // The CLI prints its name in lower case, the editor below with a capital, each followed by the
    // version.
    EXPECT_EQ(cli.out, QStringLiteral("corvane ") + version + u'\n');

    const CliRun editor = runProgram(installed(QStringLiteral("bin/corvane-editor")), {QStringLiteral("--version")},
                                     {.environment = offscreen()});
    EXPECT_EQ(editor.exitCode, 0);
    EXPECT_EQ(editor.out, QStringLiteral("Corvane ") + version + u'\n');

    QTemporaryDir work;
    const CliRun created = runProgram(installed(QStringLiteral("bin/corvane")),
                                      {QStringLiteral("new"), QStringLiteral("3"), QStringLiteral("-o"), QStringLiteral("x.KR2")},
                                      {.workingDirectory = work.path()});
    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    // Three segments of 45 bytes each make 135 bytes.
    EXPECT_EQ(QFileInfo(work.filePath(QStringLiteral("x.KR2"))).size(), 3 * 45);
    EXPECT_EQ(runProgram(installed(QStringLiteral("bin/corvane")), {QStringLiteral("check"), QStringLiteral("x.KR2")},
                         {.workingDirectory = work.path()})
                  .exitCode,
              0);
}

TEST_F(InstalledTree, TheMenuFindsTheEditorWithItsIconAndSessionType)
{
    const QString entry = QString::fromUtf8(readFileBytes(installed(QStringLiteral("share/applications/corvane-editor.desktop"))));
    // Each line must appear as a whole line of the desktop entry, not merely as part of one.
    for (const char* line : {"Exec=corvane-editor %f", "Icon=corvane-editor", "Type=Application",
                             "MimeType=application/x-corvane-session;"})
        EXPECT_TRUE(entry.split(u'\n').contains(QString::fromLatin1(line))) << line;

    EXPECT_TRUE(readFileBytes(installed(QStringLiteral("share/icons/hicolor/scalable/apps/corvane-editor.svg")))
                    .contains("<svg"));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString png = installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/corvane-editor.png").arg(size));
        // For example the 48x48 directory must hold a PNG whose header says 48 by 48; a missing or
        // short file yields an invalid size and fails.
        EXPECT_EQ(pngSize(readFileBytes(png)), QSize(size, size)) << png.toStdString();
    }
    for (const char* page : {"share/man/man1/corvane.1.gz", "share/man/man1/corvane-editor.1.gz",
                             "share/doc/corvane/copyright", "share/doc/corvane/changelog.gz"})
        EXPECT_TRUE(QFileInfo(installed(QString::fromLatin1(page))).isFile()) << page;
}

TEST_F(InstalledTree, TheFileTypesNameTheProgramsFilesAndLeaveSunAudioAlone)
{
    // The system's types and ours in one database, as the package's trigger builds it.
    QTemporaryDir data;
    const QString packages = data.filePath(QStringLiteral("share/mime/packages"));
    QDir().mkpath(packages);
    QDir().mkpath(data.filePath(QStringLiteral("home")));
    // Needs the system's freedesktop package; the test stops here where it is absent.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                            packages + QStringLiteral("/freedesktop.org.xml")));
    ASSERT_TRUE(QFile::copy(installed(QStringLiteral("share/mime/packages/corvane.xml")),
                            packages + QStringLiteral("/corvane.xml")));
    // Compiles both packages into the private tree, as the system would.
    const CliRun update = runProgram(QStringLiteral("update-mime-database"), {data.filePath(QStringLiteral("share/mime"))});
    ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
    // QMimeDatabase reads these once, at its first use in this process.
    qputenv("XDG_DATA_DIRS", data.filePath(QStringLiteral("share")).toUtf8());
    // An empty home data directory keeps the user's own MIME types out of the result.
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("home")).toUtf8());

    const QMimeDatabase db;
    const QByteArray soundTable(269, '\x40');
    // ".snd" followed by zeros is the Sun audio header, so content must separate it from a sound
    // table with the same extension.
    const QByteArray sunAudio = QByteArray(".snd") + QByteArray(28, '\0');
    const struct {
        const char* name;
        QByteArray content;
        const char* type;
    } cases[] = {
        {"relax.KR2", QByteArray(90, '\0'), "application/x-corvane-session"},
        {"converted.Kr2", QByteArray(45, '\1'), "application/x-corvane-session"},
        {"trip.KA2", "/home/u/relax.KR2\r\n", "application/x-corvane-album"},
        {"code.kts", QByteArray(64, '\xFF'), "application/x-corvane-code-image"},
        {"table1.snd", soundTable, "application/x-corvane-sound-table"},
        {"bell.snd", sunAudio, "audio/basic"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.mimeTypeForFileNameAndData(QString::fromLatin1(c.name), c.content).name(),
                  QString::fromLatin1(c.type))
            << c.name;
    // The album type must count as plain text, its content being path lines.
    EXPECT_TRUE(db.mimeTypeForName(QStringLiteral("application/x-corvane-album")).inherits(QStringLiteral("text/plain")));
}

TEST(SecondStart, HandsItsFileToTheRunningEditorAndEnds)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    // The editor is started with this home; the backup file checked below lives there.
    const ProgramFolder folder{home};
    // A settings file as after the first run, so the editor comes up without its first-run notice.
    writeFileBytes(folder.settingsFile(), firstRunSettings(0, {}));
    ASSERT_EQ(runCli({QStringLiteral("new"), QStringLiteral("4"), QStringLiteral("-o"), QStringLiteral("handed.KR2")},
                     {.workingDirectory = dir.path()})
                  .exitCode,
              0);
    // The bytes the running editor's backup must end up equal to.
    const QByteArray session = readFileBytes(dir.filePath(QStringLiteral("handed.KR2")));

    QProcess running;
    running.setProcessEnvironment(offscreen());
    running.start(QStringLiteral(CORVANE_EDITOR), {QStringLiteral("--home"), home});
    ASSERT_TRUE(running.waitForStarted());
    // Ready once it answers; an empty request only brings it to the front.
    const QString name = instanceServerName(home);
    const QDeadlineTimer startUp(60000);
    // Tries every 100 ms, each attempt waiting up to 1 s, until the editor answers Opening or 60 s
    // pass.
    while (handOverToRunningInstance(name, QString(), 1000) != HandoffResult::Opening && !startUp.hasExpired())
        QThread::msleep(100);
    ASSERT_FALSE(startUp.hasExpired()) << "the running editor never answered";

    // Started from another folder with a relative path, as a file manager may.
    const CliRun second = runProgram(QStringLiteral(CORVANE_EDITOR), {QStringLiteral("--home"), home, QStringLiteral("handed.KR2")},
                                     {.workingDirectory = dir.path(), .environment = offscreen()});
    // The second start must end with exit code 0.
    EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();

    // Opening a session takes its backup copy first.
    const QDeadlineTimer opened(30000);
    // Polls every 100 ms for up to 30 s until the backup equals the handed session.
    while (readFileBytes(folder.backupFile()) != session && !opened.hasExpired())
        QThread::msleep(100);
    EXPECT_EQ(readFileBytes(folder.backupFile()), session) << "the running editor did not open the handed file";
    // Handing over a file must leave the running editor running.
    EXPECT_EQ(running.state(), QProcess::Running);
    running.kill();
    running.waitForFinished();
}

} // namespace
