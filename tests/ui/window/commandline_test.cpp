// corvane-editor --help and --version answer on a machine without a display.
#include "corvaneversion.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// An exitCode of -1 stands for a run that timed out or did not exit normally.
struct Answer {
    int exitCode = -1;
    QString out;
};

Answer runWithoutDisplay(const QStringList& args)
{
    // Starts from the test's own environment with both display variables removed.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // A window system that cannot start here: only an answer without it succeeds.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(CORVANE_EDITOR), args);
    // Gives the editor 20 seconds. On timeout the process is killed and reaped, and the default
    // Answer, with exit code -1, is returned.
    if (!editor.waitForFinished(20000)) {
        editor.kill();
        editor.waitForFinished();
        return {};
    }
    // A crash reports -1 rather than whatever exit code the process left.
    return {editor.exitStatus() == QProcess::NormalExit ? editor.exitCode() : -1,
            QString::fromLocal8Bit(editor.readAllStandardOutput())};
}

} // namespace

TEST(EditorCommandLine, HelpAndVersionPrintAndExitWithoutADisplay)
{
    // --version and -v are both expected to print this line.
    const QString version = QStringLiteral("Corvane %1").arg(QString::fromLatin1(corvane::kProgramVersion));
    struct Case {
        QStringList args;
        QString expected;
    } cases[] = {
        {{QStringLiteral("--help")}, QStringLiteral("--home <DIR>")},
        {{QStringLiteral("-h")}, QStringLiteral("Session file (.KR2) to open.")},
        {{QStringLiteral("--version")}, version},
        {{QStringLiteral("--home"), QStringLiteral("/nonexistent"), QStringLiteral("-v")}, version},
    };
    // Each case must exit with 0 and print its expected text. The arguments or the output go into
    // the failure message.
    for (const Case& c : cases) {
        const Answer answer = runWithoutDisplay(c.args);
        EXPECT_EQ(answer.exitCode, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(answer.out.contains(c.expected)) << answer.out.toStdString();
    }
}
