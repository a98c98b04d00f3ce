#pragma once
// The end-to-end tests run `corvane` (and the odd other program) as a user's
// script would: start it, wait for its end, look at the exit code and what it
// printed.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QProcess;

namespace corvane::test {

struct CliRun {
    // The process ended within the time; a crash counts as ended.
    bool finished = false;
    // -1 unless the process exited by itself: a crash, a program that did not
    // start or one stopped for taking too long must never pass for an exit code.
    int exitCode = -1;
    QString out;
    QString err;
};

struct CliOptions {
    // Uploads over a paced pseudo-terminal and installs take longer than this.
    int timeoutMs = 60000;
    QString workingDirectory{}; // empty: the test's own
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// Runs program with args to its end; one that outlasts the time is killed.
CliRun runProgram(const QString& program, const QStringList& args, const CliOptions& options = {});

// CORVANE_CLI is the path of the built tool, defined by the test targets that run it.
#ifdef CORVANE_CLI
inline CliRun runCli(const QStringList& args, const CliOptions& options = {})
{
    return runProgram(QStringLiteral(CORVANE_CLI), args, options);
}
#endif

// Reads lines of a tool still running (`corvane sim` logs what reaches it)
// until `count` lines or the time is up; the lines come trimmed.
QStringList readLines(QProcess& process, int count, int timeoutMs);

} // namespace corvane::test
