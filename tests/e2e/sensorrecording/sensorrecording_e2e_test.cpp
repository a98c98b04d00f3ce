// `corvane record` on `corvane sim` over a pseudo-terminal, then the recording
// replayed by `corvane sim --replay` and recorded again.
#include "link/sensorrecording.h"
#include "support/clirun.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace corvane;
using namespace corvane::test;

namespace {

// `corvane sim` with the given options; stopped with SIGTERM when it goes.
class Sim {
public:
    // Reads the first stdout line as the pseudo-terminal path. If the start or that line does not
    // arrive within 5 s each, path stays empty, and the tests' startsWith("/dev/") checks catch
    // that.
    explicit Sim(const QStringList& options)
    {
        m_process.start(QStringLiteral(CORVANE_CLI), QStringList{QStringLiteral("sim")} + options);
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000))
            path = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Waits up to 5 s so that the simulator is gone before the next one starts or its recording is
    // read.
    ~Sim()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    QString path;

private:
    QProcess m_process;
};

// Keeps only Reading rows, in file order, as channel names. Problems are reported with EXPECT
// rather than ASSERT, so the channels are still returned for the caller's own checks.
QStringList channelsOf(const QString& path)
{
    const SensorRecordingContents recording = readSensorRecording(path);
    EXPECT_TRUE(recording.problems.isEmpty()) << recording.problems.join(u'\n').toStdString();
    QStringList channels;
    for (const RecordedRow& row : recording.rows)
        if (row.kind == RecordedRow::Kind::Reading)
            channels << recordedChannelName(row.channel);
    return channels;
}

TEST(SensorRecordingOnSimulatedUnit, ARecordingReplayedAndRecordedAgainHasTheSameChannelsInOrder)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("person.csv"));
    const QString second = dir.filePath(QStringLiteral("replayed.csv"));
    {
        Sim sim({QStringLiteral("--sensors"), QStringLiteral("20")});
        ASSERT_TRUE(sim.path.startsWith(QStringLiteral("/dev/")));
        const CliRun run = runCli({QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("1=") + sim.path,
                                QStringLiteral("-o"), first, QStringLiteral("--seconds"), QStringLiteral("3")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Six channels at 20 packets a second in all: about ten readings each.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        // The summary has eight lines: the seventh reports skin response with no readings, and the
        // last the total.
        ASSERT_EQ(lines.size(), 8) << run.out.toStdString();
        EXPECT_EQ(lines[6], QStringLiteral("Skin response: 0"));
        EXPECT_TRUE(lines[7].startsWith(QStringLiteral("total: ")));
    }
    const QStringList recorded = channelsOf(first);
    // At least 50 readings are required so that the order comparison below covers more than a
    // handful.
    ASSERT_GE(recorded.size(), 50) << recorded.size();
    {
        // The simulator plays the first recording back instead of generating readings.
        Sim sim({QStringLiteral("--replay"), first});
        ASSERT_TRUE(sim.path.startsWith(QStringLiteral("/dev/")));
        const CliRun run = runCli({QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("1=") + sim.path,
                                QStringLiteral("-o"), second, QStringLiteral("--seconds"), QStringLiteral("3")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    const QStringList replayed = channelsOf(second);
    // The two 3-second windows need not catch the same number of readings; with 60 recorded, 54 to
    // 66 replayed readings pass.
    EXPECT_NEAR(replayed.size(), recorded.size(), recorded.size() / 10.0);
    const qsizetype common = std::min(replayed.size(), recorded.size());
    // Only the common prefix is compared, so the order must match even when one run caught a few
    // more readings.
    EXPECT_EQ(replayed.mid(0, common), recorded.mid(0, common));
}

TEST(SensorRecordingOnSimulatedUnit, SigintEndsARecordingWithItsCounts)
{
    QTemporaryDir dir;
    Sim sim({QStringLiteral("--sensors"), QStringLiteral("30")});
    QProcess record;
    record.start(QStringLiteral(CORVANE_CLI), {QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("1=") + sim.path,
                                               QStringLiteral("-o"), dir.filePath(QStringLiteral("r.csv"))});
    ASSERT_TRUE(record.waitForStarted(5000));
    // A false result means the recorder was still running after 1.5 s.
    EXPECT_FALSE(record.waitForFinished(1500)); // no --seconds: it goes on
    ::kill(static_cast<pid_t>(record.processId()), SIGINT);
    ASSERT_TRUE(record.waitForFinished(5000));
    EXPECT_EQ(record.exitCode(), 0);
    const QString out = QString::fromUtf8(record.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("EDR 1: "))) << out.toStdString();
    // What was written before the signal must already hold more than ten readings.
    EXPECT_GT(channelsOf(dir.filePath(QStringLiteral("r.csv"))).size(), 10);
}

TEST(SensorRecordingOnSimulatedUnit, RefusalsSayWhyAndLeaveNoFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("r.csv"));
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Exit code 1 is for failures found while running, 2 for command lines that are refused before
    // anything runs. Each message is matched as a substring of stderr.
    const Case cases[] = {
        {{QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("1=") + dir.filePath(QStringLiteral("no-such-tty")),
          QStringLiteral("-o"), out, QStringLiteral("--seconds"), QStringLiteral("1")},
         1, "could not be opened"},
        {{QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("1=/dev/null"), QStringLiteral("-o"), out,
          QStringLiteral("--seconds"), QStringLiteral("0")},
         2, "--seconds takes a number of seconds greater than 0."},
        {{QStringLiteral("record"), QStringLiteral("-o"), out}, 2, "usage: corvane record --port N=PATH -o REC.csv"},
        {{QStringLiteral("sim"), QStringLiteral("--replay"), dir.filePath(QStringLiteral("missing.csv"))}, 1, "missing.csv is not a sensor recording."},
        {{QStringLiteral("sim"), QStringLiteral("--replay"), out, QStringLiteral("--sensors"), QStringLiteral("5")}, 2,
         "--sensors and --replay cannot go together"},
        {{QStringLiteral("sim"), QStringLiteral("--speed"), QStringLiteral("2")}, 2, "--speed goes with --replay."},
    };
    // An existing file is never emptied by a new recording.
    const QString kept = dir.filePath(QStringLiteral("kept.csv"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("yesterday's readings\n");
    }
    // Refused with exit code 1 even though the port path opens, because the output file already
    // exists.
    const CliRun existing = runCli({QStringLiteral("record"), QStringLiteral("--port"), QStringLiteral("1=/dev/null"),
                                    QStringLiteral("-o"), kept, QStringLiteral("--seconds"), QStringLiteral("1")});
    EXPECT_EQ(existing.exitCode, 1);
    EXPECT_TRUE(existing.err.contains(QStringLiteral("kept.csv exists; a recording is written into a new file."))) << existing.err.toStdString();
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    // The old contents are still there byte for byte.
    EXPECT_EQ(keptFile.readAll(), QByteArray("yesterday's readings\n"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        // Checked after every case, so a file left by one case is reported under that case's
        // trace.
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(SensorRecordingOnSimulatedUnit, PlotDrawsARecordingOverTheTimelineAndNamesSkippedLines)
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("s.KR2"));
    // A six-segment session for the plots.
    ASSERT_EQ(runCli({QStringLiteral("new"), QStringLiteral("6"), QStringLiteral("-o"), session}).exitCode, 0);
    const QString rec = dir.filePath(QStringLiteral("r.csv"));
    {
        QFile file(rec);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The header, two well-formed six-field rows and one malformed line, which is the file's
        // fourth line counting the header.
        file.write(QByteArray(kSensorRecordingHeader) + "\n0.5,30.0,2,Temp 1,,3300\n1.0,31.0,2,Temp 1,,3310\nbad line\n");
    }
    const QString plain = dir.filePath(QStringLiteral("plain.png"));
    const QString overlaid = dir.filePath(QStringLiteral("overlaid.png"));
    ASSERT_EQ(runCli({QStringLiteral("plot"), session, QStringLiteral("-o"), plain}).exitCode, 0);
    const CliRun run = runCli({QStringLiteral("plot"), session, QStringLiteral("--sensors"), rec, QStringLiteral("-o"), overlaid});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("r.csv line 4: expected 6 fields, found 1 (skipped)"))) << run.err.toStdString();
    const QImage a(plain);
    const QImage b(overlaid);
    ASSERT_EQ(a.size(), b.size());
    // Same size but different pixels: the readings are drawn onto the timeline without changing
    // the image size.
    EXPECT_NE(a, b);

    const QString none = dir.filePath(QStringLiteral("none.png"));
    // A session file given as the sensors input must be refused, and no image written.
    const CliRun refused = runCli({QStringLiteral("plot"), session, QStringLiteral("--sensors"), session, QStringLiteral("-o"), none});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("s.KR2 is not a sensor recording."))) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(none));
}

} // namespace
