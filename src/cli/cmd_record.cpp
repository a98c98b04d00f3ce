// corvane record --port N=PATH -o REC.csv [--seconds S]: records the sensor
// readings the unit passes on, as the editor's Record Sensor Readings does,
// until S seconds have passed or SIGINT/SIGTERM; then prints the readings per
// channel. The port is opened at the live speed (4800 baud).

#include "clicommand.h"
#include "portsession.h"

#include "link/devicelink.h"
#include "link/sensorrecording.h"
#include "link/sensorstream.h"
#include "seams/clock.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include <csignal>

namespace corvane::cli {
namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void onStopSignal(int)
{
    g_stopRequested = 1;
}

// Messages of the link on stderr; while the port is away the repeated
// failures of reopening it are kept quiet.
class RecordPrompt : public StderrPrompt {
public:
    bool quiet = false;
    PromptAnswer ask(const PromptMessage& message) override
    {
        return quiet ? PromptAnswer::Ok : StderrPrompt::ask(message);
    }
};

int usage(const QString& text)
{
    printError({}, text);
    return ExitUsage;
}

int runRecord(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Records the sensor readings the unit passes on to a CSV file, until --seconds have passed or\n"
        "SIGINT; then prints the readings per channel. A lost port is a gap in the recording, and the\n"
        "port is opened again when it comes back."));
    parser.addOption({QStringLiteral("port"), QStringLiteral("Record from port number N, the serial device PATH."),
                      QStringLiteral("N=PATH")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("The recording to write."),
                      QStringLiteral("REC.csv")});
    parser.addOption({QStringLiteral("seconds"), QStringLiteral("Stop after S seconds (default: at SIGINT)."),
                      QStringLiteral("S")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("corvane record takes no file arguments; the recording is named with -o."));
    if (!parser.isSet(QStringLiteral("port")) || !parser.isSet(QStringLiteral("output")))
        return usage(QStringLiteral("usage: corvane record --port N=PATH -o REC.csv [--seconds S]"));
    double seconds = 0;
    if (parser.isSet(QStringLiteral("seconds"))) {
        bool ok = false;
        seconds = parser.value(QStringLiteral("seconds")).toDouble(&ok);
        if (!ok || !(seconds > 0) || seconds > 7 * 24 * 3600)
            return usage(QStringLiteral("--seconds takes a number of seconds greater than 0."));
    }
    const std::optional<PortChoice> choice = readPortOption(parser.value(QStringLiteral("port")));
    if (!choice)
        return ExitUsage;

    // A recording is written as it goes, straight into its file: an existing
    // file would be emptied at the start, so it is never taken.
    const QString output = parser.value(QStringLiteral("output"));
    if (QFileInfo::exists(output)) {
        printError(QStringLiteral("corvane record"),
                   QStringLiteral("%1 exists; a recording is written into a new file. Remove it or name another.")
                       .arg(output));
        return ExitFailed;
    }

    RecordPrompt prompt;
    PortSession session(*choice, prompt);
    DeviceLink& link = session.link();
    SensorStream stream(link);
    SteadyClock clock;
    SensorRecorder recorder(stream, link, clock);
    // The port first: a port that does not open leaves no empty recording behind.
    if (!session.open(DeviceBaud::Live4800))
        return ExitFailed;
    QString error;
    if (!recorder.start(output, &error)) {
        printError(QStringLiteral("corvane record"), error);
        return ExitFailed;
    }

    g_stopRequested = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    QEventLoop loop;
    QObject::connect(&recorder, &SensorRecorder::failed, &loop, [&](const QString& text) {
        printError(QStringLiteral("corvane record"), text);
        exitCode = ExitFailed;
        loop.quit();
    });
    bool portAway = false;
    QObject::connect(&link, &DeviceLink::portLost, &loop, [&] {
        QTextStream(stderr) << "corvane record: the port is gone; recording the gap and waiting for it\n";
        portAway = true;
    });
    const double started = clock.seconds();
    double lastReopen = started;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        recorder.flushIfDue();
        if (g_stopRequested || (seconds > 0 && clock.seconds() - started >= seconds)) {
            loop.quit();
            return;
        }
        if (portAway && clock.seconds() - lastReopen >= 1.0) {
            lastReopen = clock.seconds();
            prompt.quiet = true;
            portAway = !session.open(DeviceBaud::Live4800);
            prompt.quiet = false;
            if (!portAway)
                QTextStream(stderr) << "corvane record: the port is back\n";
        }
    });
    check.start(50);
    loop.exec();
    recorder.stop();
    if (link.portOpen())
        link.CloseDevicePort();

    QTextStream out(stdout);
    for (int i = 0; i < kRecordedChannels; ++i)
        out << recordedChannelName(static_cast<RecordedChannel>(i)) << ": " << recorder.channelCounts()[i] << '\n';
    out << "total: " << recorder.count() << '\n';
    return exitCode;
}

const CliCommandRegistration registerRecord(QStringLiteral("record"),
                                            QStringLiteral("record the unit's sensor readings to a CSV file"), runRecord);

} // namespace
} // namespace corvane::cli
