// corvane sim [--sensors HZ | --replay REC.csv [--speed X]] [--dump FILE]: the
// simulated unit on a pseudo-terminal. With --replay it sends the readings of a
// sensor recording at their recorded times (divided by X), counted from the
// first byte the program on the other end sends (opening the port for live work
// sends the live marker): a replay started before anyone listens would be lost. Prints the path of the terminal's device end on the first
// line, then one line per message received (format in sim/framedecoder.h and
// the README); SIGINT or SIGTERM end it cleanly.

#include "clicommand.h"

#include "session/atomicfile.h"
#include "sim/sensorreplay.h"
#include "sim/simunit.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace corvane::cli {
namespace {

// Runs the simulated unit behind a pseudo-terminal until SIGINT or SIGTERM. runSim checks the
// options, reads the recording when replaying, opens the terminal and installs the handlers. It
// then loops on poll over the controlling end and the signal pipe: bytes read go to the SimUnit,
// and sensor packets or due replay readings are written back on their own timers. Afterwards it
// flushes the unit, writes the memory image if asked and reports counters on stderr, which keeps
// stdout to the path and message lines. g_signalPipe is a self-pipe: onSignal writes one byte to
// index 1, and a readable index 0 stops the loop.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // write is async-signal-safe, so the handler does nothing but wake the loop through the pipe;
    // its result is ignored because one byte is all the loop needs.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// The pseudo-terminal: the unit reads and writes the controlling end; the
// program under test opens the device end. We keep a descriptor of the device
// end ourselves so that the controlling end never sees a hang-up between two
// clients.
struct PseudoTerminal {
    int master = -1;
    int slave = -1;
    QString path;
    QString error;

    bool open()
    {
        // O_NOCTTY keeps the terminal from becoming this process's controlling terminal; grantpt
        // and unlockpt must succeed before the device end can be opened by name.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            return fail();
        const char* name = ::ptsname(master);
        if (!name)
            return fail();
        path = QString::fromLocal8Bit(name);
        slave = ::open(name, O_RDWR | O_NOCTTY);
        if (slave < 0)
            return fail();
        // cfmakeraw turns off echo, line editing and character translation, so bytes pass between
        // the two ends unchanged; if tcgetattr fails, the terminal is left in its current mode.
        termios raw{};
        if (::tcgetattr(slave, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(slave, TCSANOW, &raw);
        }
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        // By here the controlling end is non-blocking, so a write to a terminal that nobody drains
        // returns at once instead of stalling the loop.
        return true;
    }

    bool fail()
    {
        // This reads errno, so it must be called straight after the failing call, before anything
        // else can change it.
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }

    ~PseudoTerminal()
    {
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }
};

bool installSignalHandlers()
{
    if (::pipe(g_signalPipe) != 0)
        return false;
    // sa_flags stays zero; a signal that arrives during poll makes poll fail with EINTR, which the
    // loop treats as a wake-up rather than an error.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return true;
}

int runSim(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The simulated unit on a pseudo-terminal. The first line printed is the path of its device end;\n"
        "then one line per message received. SIGINT or SIGTERM end it."));
    parser.addOption({QStringLiteral("sensors"), QStringLiteral("Send sensor packets at HZ per second (0: none)."),
                      QStringLiteral("HZ"), QStringLiteral("0")});
    parser.addOption({QStringLiteral("replay"),
                      QStringLiteral("Send the readings of a sensor recording at their recorded times instead,\n"
                                     "from the first byte the program on the other end sends."),
                      QStringLiteral("REC.csv")});
    parser.addOption({QStringLiteral("speed"), QStringLiteral("Replay X times as fast (default 1)."),
                      QStringLiteral("X"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("dump"), QStringLiteral("Write the 64 KiB memory image to FILE on exit."),
                      QStringLiteral("FILE")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    bool rateOk = false;
    const double hz = parser.value(QStringLiteral("sensors")).toDouble(&rateOk);
    // A rate that does not parse is refused like one out of range; 0, the default, means no sensor
    // packets.
    if (!rateOk || hz < 0 || hz > 1000) {
        printError({}, QStringLiteral("--sensors takes a rate from 0 to 1000 packets per second."));
        return ExitUsage;
    }
    const bool replaying = parser.isSet(QStringLiteral("replay"));
    bool speedOk = false;
    const double speed = parser.value(QStringLiteral("speed")).toDouble(&speedOk);
    // The speed is validated even without --replay, where its default of 1 always passes.
    if (!speedOk || speed < 0.01 || speed > 100) {
        printError({}, QStringLiteral("--speed takes a factor from 0.01 to 100."));
        return ExitUsage;
    }
    if (replaying && hz > 0) {
        printError({}, QStringLiteral("--sensors and --replay cannot go together: the replay stands in for the made-up readings."));
        return ExitUsage;
    }
    if (parser.isSet(QStringLiteral("speed")) && !replaying) {
        printError({}, QStringLiteral("--speed goes with --replay."));
        return ExitUsage;
    }
    sim::SensorReplay replay;
    if (replaying) {
        const QString path = parser.value(QStringLiteral("replay"));
        const SensorRecordingContents recording = readSensorRecording(path);
        for (const QString& problem : recording.problems)
            printError(QStringLiteral("corvane sim"), QStringLiteral("%1 %2 (skipped)").arg(path, problem));
        // Problems in single rows are reported and skipped. Only a recording left with no readings
        // fails, and the message separates a file without the recording header from one with the
        // header but no readings.
        if (recording.readingCount() == 0) {
            printError(QStringLiteral("corvane sim"), recording.headerFound
                                                          ? QStringLiteral("%1 holds no sensor readings.").arg(path)
                                                          : QStringLiteral("%1 is not a sensor recording.").arg(path));
            return ExitFailed;
        }
        replay = sim::SensorReplay(recording, speed);
    }

    PseudoTerminal pty;
    if (!pty.open()) {
        printError(QStringLiteral("corvane sim"), QStringLiteral("Cannot open a pseudo-terminal: ") + pty.error);
        return ExitFailed;
    }
    if (!installSignalHandlers()) {
        printError(QStringLiteral("corvane sim"), QStringLiteral("Cannot install the signal handlers."));
        return ExitFailed;
    }

    QTextStream out(stdout);
    // The path goes out first and Qt::endl flushes it, so a script reading stdout can open the
    // device end before any message line appears.
    out << pty.path << Qt::endl;
    sim::SimUnit unit;
    unit.setKeepHistory(false);
    unit.logLine = [&out](const QString& line) { out << line << Qt::endl; };
    sim::SensorSource sensors;

    // The period is in whole milliseconds, truncated: 30 per second gives 33 ms and 0.5 per second
    // gives 2000 ms; 0 turns the sensor timer off.
    const qint64 sensorPeriodMs = hz > 0 ? std::max<qint64>(1, static_cast<qint64>(1000.0 / hz)) : 0;
    QElapsedTimer clock;
    clock.start();
    qint64 nextSensorMs = sensorPeriodMs;
    qint64 replayStartMs = -1; // not yet: nobody has spoken to the unit
    char buffer[4096];
    bool running = true;
    while (running) {
        // poll waits without limit unless a timer is running. The replay deadline replaces the
        // sensor one; the two never run together because --sensors and --replay are refused
        // together.
        int timeout = -1;
        if (sensorPeriodMs > 0)
            timeout = static_cast<int>(std::max<qint64>(0, nextSensorMs - clock.elapsed()));
        if (const std::optional<double> due = replay.nextDue(); due && replayStartMs >= 0)
            timeout = static_cast<int>(std::max<qint64>(0, replayStartMs + static_cast<qint64>(std::ceil(*due * 1000.0)) - clock.elapsed()));
        pollfd fds[2] = {{pty.master, POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        // EINTR comes from a signal during poll; the loop goes round again and then sees the byte
        // in the pipe. Any other failure leaves the loop.
        if (ready < 0 && errno != EINTR)
            break;
        // The stop request is only noted; this pass still handles input and timers before the loop
        // condition is checked.
        if (fds[1].revents & POLLIN)
            running = false;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(pty.master, buffer, sizeof buffer);
            if (n > 0)
                unit.receive(QByteArrayView(buffer, n));
            // The replay clock starts at the first bytes read, so no reading is sent before the
            // other program has the device end open and has spoken.
            if (n > 0 && replaying && replayStartMs < 0)
                replayStartMs = clock.elapsed();
        }
        if (sensorPeriodMs > 0 && clock.elapsed() >= nextSensorMs) {
            const QByteArray packet = sensors.nextPacket();
            // A full terminal (nobody reading) drops the packet, as a line would.
            [[maybe_unused]] const ssize_t written = ::write(pty.master, packet.constData(), packet.size());
            nextSensorMs += sensorPeriodMs;
            // After a stall longer than a period the schedule restarts from now instead of sending
            // a burst. With a 33 ms period, the next packet due at 66 ms and 200 ms elapsed, 99 is
            // already past, so the next packet is due at 233 ms.
            if (nextSensorMs < clock.elapsed())
                nextSensorMs = clock.elapsed() + sensorPeriodMs;
        }
        if (replayStartMs >= 0 && !replay.finished()) {
            const QByteArray due = replay.takeDue((clock.elapsed() - replayStartMs) / 1000.0);
            if (!due.isEmpty())
                [[maybe_unused]] const ssize_t written = ::write(pty.master, due.constData(), due.size());
            if (replay.finished())
                QTextStream(stderr) << "corvane sim: the replay of " << replay.size() << " readings is over\n";
        }
    }
    unit.flush();

    // The image is written only after the loop has stopped and the unit was flushed.
    if (parser.isSet(QStringLiteral("dump"))) {
        const FileResult written = replaceFileContents(parser.value(QStringLiteral("dump")), unit.memoryImage());
        if (!written) {
            printError(QStringLiteral("corvane sim"), QStringLiteral("Cannot write the memory image: ") + written.error);
            return ExitFailed;
        }
    }
    const sim::SimCounters& c = unit.counters();
    QTextStream(stderr) << "corvane sim: " << c.messages << " messages, " << c.badChecksums << " bad check sums, "
                        << c.unknown << " unknown, " << c.junkBytes << " bytes skipped\n";
    return ExitOk;
}

const CliCommandRegistration registerSim(QStringLiteral("sim"), QStringLiteral("run the simulated unit on a pseudo-terminal"), runSim);

} // namespace
} // namespace corvane::cli
