/*
 * Runs a program with a time limit and keeps its exit code and output, or collects lines from one
 * that is still running. runProgram leaves exitCode at -1 unless the process exited normally.
 * readLines polls in 100 ms waits until enough whole lines have arrived or the time runs out.
 */
#include "support/clirun.h"

#include <QElapsedTimer>
#include <QProcess>

namespace corvane::test {

CliRun runProgram(const QString& program, const QStringList& args, const CliOptions& options)
{
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    process.start(program, args);
    CliRun run;
    run.finished = process.waitForFinished(options.timeoutMs);
    // A timeout and a program that never started both make waitForFinished return false, so the
    // state check lets only a process that is still running be killed and then reaped.
    if (!run.finished && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    if (run.finished && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList readLines(QProcess& process, int count, int timeoutMs)
{
    QStringList lines;
    QElapsedTimer timer;
    timer.start();
    while (lines.size() < count && timer.elapsed() < timeoutMs) {
        if (!process.canReadLine())
            process.waitForReadyRead(100);
        while (process.canReadLine() && lines.size() < count)
            lines << QString::fromUtf8(process.readLine()).trimmed();
    }
    return lines;
}

} // namespace corvane::test
