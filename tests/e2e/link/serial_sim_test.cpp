// SerialDevicePort -> pseudo-terminal -> `corvane sim`, and `corvane frame`.
#include "link/devicelink.h"
#include "link/transmitframe.h"
#include "link/uploadsequence.h"
#include "linkserial/serialdeviceport.h"
#include "session/segmentencoding.h"
#include "support/clirun.h"
#include "support/scriptedprompt.h"
#include "support/testworkspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Path of the command-line program, fixed at build time; every test here starts it as a child
// process.
const QString kCli = QStringLiteral(CORVANE_CLI);

} // namespace

// Sends 98 live segments between the opening and closing markers over a pseudo-terminal, then
// checks the simulator's log line by line and its exit summary of 100 messages with no bad check
// sums.
TEST(SerialToSim, HundredPacedFramesArriveWithCorrectCheckSums)
{
    QProcess sim;
    sim.start(kCli, {QStringLiteral("sim")});
    ASSERT_TRUE(sim.waitForStarted(5000));
    // The simulator's first line on standard output is the pseudo-terminal path the port must
    // open; if it is missing, standard error is shown.
    const QStringList first = readLines(sim, 1, 5000);
    ASSERT_EQ(first.size(), 1) << sim.readAllStandardError().toStdString();
    const QString ptyPath = first.front();
    ASSERT_TRUE(ptyPath.startsWith(QStringLiteral("/dev/"))) << ptyPath.toStdString();

    PortMap map;
    // Ports are opened by number, so port 1 is mapped to the pseudo-terminal path, and
    // state.commPortNumber below must name the same number.
    map.assign(1, ptyPath);
    SerialDevicePort port(map);
    LinkState state;
    ScriptedPrompt prompt;
    EventLoopWaiter waiter;
    DeviceLink link(state, waiter, prompt);
    link.attachPort(port);
    QTimer timer1;
    // PacingTick runs every 10 ms, so the queued segments go out over time instead of in one call.
    QObject::connect(&timer1, &QTimer::timeout, [&] { link.PacingTick(); });
    timer1.start(10);

    state.commPortNumber = 1;
    state.deviceBaud = DeviceBaud::Live4800;
    link.OpenDevicePort();
    ASSERT_TRUE(port.isOpen());

    // The marker of the open, 98 live segments with differing data, the marker of the close.
    QStringList expected{QStringLiteral("LIVE_MARKER")};
    for (int i = 0; i < 98; ++i) {
        SegmentRecord r = defaultSegment();
        // With i below 99, i % 99 is just i, so the frequency runs 0.5, 1.0 … 49.0, PitchStart
        // runs 40 to 525 and Ch2BriteStart cycles 0 to 15; every queued segment therefore carries
        // different bytes.
        r.Ch1FreqStart = 0.5f + 0.5f * static_cast<float>(i % 99);
        r.PitchStart = static_cast<std::int16_t>(40 + 5 * i);
        r.Ch2BriteStart = static_cast<std::uint8_t>(i % 16);
        EncodeSegment(r);
        // Even i go out as Start rows and odd i as Finish rows, so both row kinds reach the
        // simulator.
        const LiveRow row = i % 2 ? LiveRow::Finish : LiveRow::Start;
        link.QueueLiveSegment(r.deviceBytes(), row);
        // The expected log line is built from the same liveSegmentData the link sends, printed as
        // hex over its first 12 bytes.
        const DeviceBytes data = liveSegmentData(r.deviceBytes(), row);
        expected << QStringLiteral("LIVE_SEGMENT ")
                        + hexPairs(QByteArray(reinterpret_cast<const char*>(data.data()), 12));
    }
    expected << QStringLiteral("LIVE_MARKER");
    link.CloseDevicePort();
    EXPECT_FALSE(port.isOpen());
    // Any prompt would mean the link reported an error while opening, queueing or closing.
    EXPECT_TRUE(prompt.messages.empty());

    // 100 lines: the opening marker, 98 segments and the closing marker, waited for up to 20 s.
    const QStringList lines = readLines(sim, 100, 20000);
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());

    sim.terminate(); // SIGTERM: a clean exit with a summary
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    const QString summary = QString::fromUtf8(sim.readAllStandardError());
    EXPECT_TRUE(summary.contains(QStringLiteral("100 messages, 0 bad check sums"))) << summary.toStdString();
}

// Uploads a 200-byte image to address 0x8000 at 19200 baud, then checks both the simulator's log
// and the 64 KiB memory image it dumps when it exits.
TEST(SerialToSim, UploadFillsTheDumpedMemoryImage)
{
    QTemporaryDir dir;
    const QString dump = dir.filePath(QStringLiteral("image.bin"));
    QProcess sim;
    sim.start(kCli, {QStringLiteral("sim"), QStringLiteral("--dump"), dump});
    const QStringList first = readLines(sim, 1, 5000);
    ASSERT_EQ(first.size(), 1);

    PortMap map;
    map.assign(2, first.front());
    SerialDevicePort port(map);
    LinkState state;
    ScriptedPrompt prompt;
    EventLoopWaiter waiter;
    DeviceLink link(state, waiter, prompt);
    link.attachPort(port);
    QTimer timer1;
    QObject::connect(&timer1, &QTimer::timeout, [&] { link.PacingTick(); });
    timer1.start(10);
    state.commPortNumber = 2;
    state.deviceBaud = DeviceBaud::Upload19200;
    link.OpenDevicePort();
    ASSERT_TRUE(port.isOpen());

    QByteArray image(200, '\0');
    // Each byte's value comes from its offset, so a shifted or dropped message shows up as a
    // mismatch in the dump.
    for (int i = 0; i < image.size(); ++i)
        image[i] = static_cast<char>(i * 7);
    UploadSequence upload(link);
    upload.start(QStringLiteral("Primary Session"), dataMessageCount(image.size()));
    upload.queueSection(0x8000, image);
    // Every queued section must be sent before finish() closes the upload.
    ASSERT_TRUE(upload.waitUntilDrained());
    upload.finish();
    link.CloseDevicePort();

    // Seven lines: the start, the address, four DATA messages stepping by 0x40 (64) from 0x8000,
    // and the END line with the count 4.
    const QStringList lines = readLines(sim, 7, 10000);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("UPLOAD_START"), QStringLiteral("ADDRESS 8000"),
                                  QStringLiteral("DATA 8000 +64"), QStringLiteral("DATA 8040 +64"),
                                  QStringLiteral("DATA 8080 +64"), QStringLiteral("DATA 80C0 +64"),
                                  QStringLiteral("END 4")}));
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    // The dump is read only after waitForFinished, once the simulator has exited.
    const QByteArray memory = readFileBytes(dump);
    ASSERT_EQ(memory.size(), 65536);
    EXPECT_EQ(memory.mid(0x8000, 200), image);
    // Four messages of 64 bytes carry 256 bytes for 200 of data, so the 56 bytes from 0x80C8 to
    // 0x80FF must hold the fill value.
    EXPECT_EQ(memory.mid(0x8000 + 200, 56), QByteArray(56, '\xFF')); // padding of the last message
}

// Reads the simulator's sensor stream in 9-byte chunks and checks the header and two-byte sum of
// each aligned packet.
TEST(SerialToSim, SensorPacketsArriveNineBytesAtATime)
{
    QProcess sim;
    sim.start(kCli, {QStringLiteral("sim"), QStringLiteral("--sensors"), QStringLiteral("200")});
    const QStringList first = readLines(sim, 1, 5000);
    ASSERT_EQ(first.size(), 1);
    PortMap map;
    map.assign(1, first.front());
    SerialDevicePort port(map);
    QList<QByteArray> packets;
    // Each dataReceived signal takes one chunk of up to 9 bytes; the loop below asserts that every
    // chunk is exactly 9.
    QObject::connect(&port, &DevicePort::dataReceived, [&] { packets << port.read(9); });
    // The port is opened directly, with no DeviceLink, using a settings string for 4800 baud.
    ASSERT_EQ(port.open(1, QStringLiteral("4800,N,8,1")), PortOpened);

    QElapsedTimer timer;
    timer.start();
    // Events are processed until 12 chunks arrive or 5 s pass.
    while (packets.size() < 12 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GE(packets.size(), 12);
    // The receiver may join the stream anywhere; after the first whole packet
    // every chunk is one packet with its sum.
    int checked = 0;
    for (const QByteArray& p : packets) {
        ASSERT_EQ(p.size(), 9);
        // A chunk that does not start with 0xA3 comes from joining the stream mid-packet and is
        // skipped.
        if (static_cast<std::uint8_t>(p[0]) != 0xA3)
            continue;
        unsigned sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += static_cast<std::uint8_t>(p[i]);
        EXPECT_EQ(static_cast<std::uint8_t>(p[1]), 0x9A);
        // The sum of bytes 0 to 6 must equal bytes 7 and 8 read as a big-endian 16-bit value.
        EXPECT_EQ(sum, static_cast<unsigned>(static_cast<std::uint8_t>(p[7]) << 8 | static_cast<std::uint8_t>(p[8])));
        ++checked;
    }
    // At least 10 of the 12 or more chunks must be aligned packets.
    EXPECT_GE(checked, 10);
    port.close();
    sim.terminate();
    sim.waitForFinished(5000);
}

// Kills the simulator while the link is open, then checks that the link closes the port, enables
// the port items again and shows exactly one error prompt.
TEST(SerialToSim, AVanishingDeviceClosesThePortAndIsReportedOnce)
{
    QProcess sim;
    sim.start(kCli, {QStringLiteral("sim")});
    const QStringList first = readLines(sim, 1, 5000);
    ASSERT_EQ(first.size(), 1);
    PortMap map;
    map.assign(1, first.front());
    SerialDevicePort port(map);
    LinkState state;
    ScriptedPrompt prompt;
    EventLoopWaiter waiter;
    DeviceLink link(state, waiter, prompt);
    link.attachPort(port);
    state.commPortNumber = 1;
    state.deviceBaud = DeviceBaud::Upload19200;
    link.OpenDevicePort();
    ASSERT_TRUE(port.isOpen());
    // Opening the port disables the port items; after the device disappears they must be enabled
    // again.
    ASSERT_TRUE(state.portItemsDisabled);

    sim.kill(); // the other end of the line goes away
    sim.waitForFinished(5000);
    QElapsedTimer timer;
    timer.start();
    while (port.isOpen() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Twenty more rounds of events after the close give a second error report time to appear, so
    // the count of one means something.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(state.portItemsDisabled);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.last().title, QStringLiteral("ERROR!"));
}

// Checks the bytes `corvane frame` prints for a marker, a live frame and a run frame against
// hand-worked sums, and checks its exit codes.
TEST(FrameCommand, PrintsTheWireBytesTheEditorSends)
{
    EXPECT_EQ(runCli({QStringLiteral("frame"), QStringLiteral("marker")}).out.trimmed(), QStringLiteral("A3 BA 14 01 71"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.KR2"));
    // Three default segments; only records 1 and 2, which are segments 2 and 3, are changed.
    std::vector<SegmentRecord> records(3, defaultSegment());
    records[1].ActiveFlags = kActiveLights | kActiveSound;
    records[1].SoftFlags = kSoftBinauralBeat;
    records[1].ModeFlags = kModeDualBB;       // counts: sound active with "Bin. Beat"
    records[2].ActiveFlags = kActiveLights | kActiveSound;
    records[2].SoftFlags = 0;
    records[2].ModeFlags = kModeDualBB;       // does not count: "Bin. Beat" unchecked
    writeSession(path, records);

    // Segment 2: ModeFlags 2 is kept; not the last segment.
    // d = C8 28 28 FF FF 33 F0 40 03 02 14 14: sum 1190 + 381 = 1571 = 0x0623.
    EXPECT_EQ(runCli({QStringLiteral("frame"), QStringLiteral("live"), path, QStringLiteral("2"), QStringLiteral("start")}).out.trimmed(),
              QStringLiteral("A3 BA 20 C8 28 28 FF FF 33 F0 40 03 02 14 14 06 23"));
    // Segment 3, the last: normalization sets the soft-off bits and the last-segment
    // bit (SoftFlags 148), the live frame clears them again (148 AND 0x6B = 0);
    // "Dual B B" is dropped.
    // d = C8 28 28 FF FF 33 F0 00 03 00 14 14: sum 1124 + 381 = 1505 = 0x05E1.
    EXPECT_EQ(runCli({QStringLiteral("frame"), QStringLiteral("live"), path, QStringLiteral("3"), QStringLiteral("finish")}).out.trimmed(),
              QStringLiteral("A3 BA 20 C8 28 28 FF FF 33 F0 00 03 00 14 14 05 E1"));
    // Run Session at segment 1: the normalized record (soft on: SoftFlags 64 | 40 = 104)
    // with the run marker (ModeFlags 1 | 128 = 129).
    // d = C8 28 28 FF FF 33 F0 68 03 81 14 14: sum 1357 + 163 + 186 + 44 = 1750 = 0x06D6.
    EXPECT_EQ(runCli({QStringLiteral("frame"), QStringLiteral("run"), path, QStringLiteral("1")}).out.trimmed(),
              QStringLiteral("A3 BA 2C C8 28 28 FF FF 33 F0 68 03 81 14 14 06 D6"));

    // Segment 4 lies outside the 3-segment session and gives exit 1; a segment that is not a
    // number is a usage error and gives exit 2.
    EXPECT_EQ(runCli({QStringLiteral("frame"), QStringLiteral("run"), path, QStringLiteral("4")}).exitCode, 1);
    EXPECT_EQ(runCli({QStringLiteral("frame"), QStringLiteral("live"), path, QStringLiteral("x"), QStringLiteral("start")}).exitCode, 2);
}
