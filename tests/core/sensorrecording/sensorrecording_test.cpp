/*
 * Checks the sensor recording CSV format and the recorder that writes it. The format tests build
 * rows with packetFor, format them with formatRecordedRow and parse text with
 * parseSensorRecording, comparing the results with hand-computed lines and exact problem messages.
 * The recorder tests put packet bytes on a FakeDevicePort attached to a DeviceLink, let the
 * SensorStream find them, and read back the file SensorRecorder writes. The ManualClock is moved
 * by hand, so every time in the file is known. Fixture members are built in declaration order, so
 * the link comes after its state, waiter and prompt, and the recorder comes after its stream, link
 * and clock.
 */
#include "link/sensorrecording.h"
#include "link/sensorstream.h"
#include "session/sessionbuilder.h"
#include "support/fakedeviceport.h"
#include "support/fakeseams.h"
#include "support/scriptedprompt.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Copies exactly kSensorPacketSize bytes, so one receive call delivers the whole packet.
QByteArray bytesOf(const std::array<std::uint8_t, kSensorPacketSize>& packet)
{
    return QByteArray(reinterpret_cast<const char*>(packet.data()), kSensorPacketSize);
}

// Returns an empty array when the file cannot be opened, so a missing recording compares as empty
// text.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray kHeader = QByteArray(kSensorRecordingHeader) + '\n';

// Lines worked out by hand: the packet bytes, their sum (bytes 0..6) and the value.
struct GoldenLine {
    RecordedChannel channel;
    int value;
    const char* line;
};

// Each line has six fields: time, session time, segment, channel, the nine raw bytes in hex, and
// the value. A reading outside a run leaves session time and segment empty. In raw, the value sits
// high byte first at bytes 3 and 4, so 3300 = 0x0CE4, and bytes 7 and 8 hold the sum.
const GoldenLine kGoldenLines[] = {
    // A3+9A+23+0C+E4 = 163+154+35+12+228 = 592 = 0x0250
    {RecordedChannel::Temp1, 3300, "0.000,,,Temp 1,A39A230CE400000250,3300"},
    // A3+9A+24+07+D0 = 163+154+36+7+208 = 568 = 0x0238
    {RecordedChannel::Edr1, 2000, "0.000,,,EDR 1,A39A2407D000000238,2000"},
    // A3+9A+27 = 163+154+39 = 356 = 0x0164, reading 0
    {RecordedChannel::Edr2, 0, "0.000,,,EDR 2,A39A27000000000164,0"},
    // HB 2 is channel code 40 = 0x28; FF+FF = 510: 163+154+40+510 = 867 = 0x0363
    {RecordedChannel::Hb2, 65535, "0.000,,,HB 2,A39A28FFFF00000363,65535"},
    // The short packet: reading low byte at 4, high at 5, no sum.
    {RecordedChannel::SkinResponse, 0x1234, "0.000,,,Skin response,AAAA01003412000000,4660"},
};

// Checks both directions for each line. The formatted row must equal the golden text, and parsing
// that text must give back the channel, the value and all nine packet bytes with no problems.
TEST(SensorRecordingFormat, GoldenLinesAreWrittenAndReadBackByteForByte)
{
    for (const GoldenLine& golden : kGoldenLines) {
        SCOPED_TRACE(golden.line);
        RecordedRow row;
        row.channel = golden.channel;
        row.value = golden.value;
        row.packet = packetFor(golden.channel, golden.value);
        EXPECT_EQ(formatRecordedRow(row), QLatin1String(golden.line));

        const SensorRecordingContents read = parseSensorRecording(kHeader + golden.line + '\n');
        EXPECT_TRUE(read.problems.isEmpty()) << read.problems.join(u'\n').toStdString();
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0].channel, golden.channel);
        EXPECT_EQ(read.rows[0].value, golden.value);
        EXPECT_EQ(read.rows[0].packet, row.packet);
    }
}

// An empty raw field still makes a reading, because the packet is rebuilt with packetFor from
// channel and value. The first line also shows that CRLF endings are accepted and that 12.25 with
// segment 3 fills the optional run. The port-lost line becomes a row, but readingCount counts only
// the one reading.
TEST(SensorRecordingFormat, AHandWrittenLineWithoutRawGetsItsPacketFromTheValue)
{
    const SensorRecordingContents read = parseSensorRecording(kHeader + "1.5,12.25,3,Temp 2,,3250\r\n2,,,port lost,,\n");
    ASSERT_TRUE(read.problems.isEmpty()) << read.problems.join(u'\n').toStdString();
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].packet, packetFor(RecordedChannel::Temp2, 3250));
    ASSERT_TRUE(read.rows[0].run.has_value());
    EXPECT_EQ(read.rows[0].run->segment, 3);
    EXPECT_DOUBLE_EQ(read.rows[0].run->sessionSeconds, 12.25);
    EXPECT_EQ(read.rows[1].kind, RecordedRow::Kind::PortLost);
    EXPECT_EQ(read.readingCount(), 1);
}

TEST(SensorRecordingFormat, EachMalformedLineIsNamedWithItsNumberAndSkipped)
{
    struct Case {
        const char* line;
        const char* problem;
    };
    // One case for each rule. The time may not be text, negative or nan. Session time and segment
    // must come both or neither. The raw field needs eighteen hex digits, the right sum, this
    // channel's code and the A39A marker, and the value must agree with it. The last case fails
    // because 0.01 is earlier than the 0.05 before it.
    const Case cases[] = {
        {"0.1,,,EDR 1,A39A2407D000000238", "expected 6 fields, found 5"},
        {"abc,,,EDR 1,,5", "time \"abc\" is not a number of seconds"},
        {"-1,,,EDR 1,,5", "time \"-1\" is not a number of seconds"},
        {"nan,,,EDR 1,,5", "time \"nan\" is not a number of seconds"},
        {"0.1,3.0,,EDR 1,,5", "session time and segment go together"},
        {"0.1,3.0,501,EDR 1,,5", "segment \"501\" is not a segment number"},
        {"0.1,,,EDR 3,,5", "unknown channel \"EDR 3\""},
        {"0.1,,,EDR 1,,", "a reading needs raw or value"},
        {"0.1,,,EDR 1,,70000", "value \"70000\" is not a reading from 0 to 65535"},
        {"0.1,,,EDR 1,A39A2407D0000002,2000", "raw \"A39A2407D0000002\" is not nine bytes in hex"},
        {"0.1,,,EDR 1,A39A2407D00000023G,2000", "raw \"A39A2407D00000023G\" is not nine bytes in hex"},
        {"0.1,,,EDR 1,A39A2407D000000239,2000", "raw has a wrong check sum"},
        {"0.1,,,EDR 2,A39A2407D000000238,2000", "raw is a packet of another channel"},
        {"0.1,,,EDR 1,A39B2407D000000238,2000", "raw does not start with A39A"},
        // A skin response reading is bytes 4 (low) and 5 (high) of whatever came before the marker.
        {"0.1,,,Skin response,A39A2407D000000238,2000", "value 2000 differs from the 208 in raw"},
        {"0.1,,,EDR 1,A39A2407D000000238,2001", "value 2001 differs from the 2000 in raw"},
        {"0.01,,,EDR 1,,5", "time goes back to 0.010 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A good line before and after: the bad one is line 3 and the others survive.
        const QByteArray text = kHeader + "0.05,,,EDR 2,,7\n" + c.line + "\n0.2,,,HB 1,,850\n";
        const SensorRecordingContents read = parseSensorRecording(text);
        // The list must hold exactly this one message, so any complaint about the good neighbours
        // also fails the case.
        EXPECT_EQ(read.problems, QStringList{QStringLiteral("line 3: ") + QString::fromUtf8(c.problem)});
        ASSERT_EQ(read.rows.size(), 2u);
        EXPECT_EQ(read.rows[0].channel, RecordedChannel::Edr2);
        EXPECT_EQ(read.rows[1].channel, RecordedChannel::Hb1);
    }
}

TEST(SensorRecordingFormat, AFileWithoutTheHeaderIsNotARecording)
{
    for (const QByteArray& text : {QByteArray(), QByteArray("0.1,,,EDR 1,,5\n"), QByteArray("\x00\xff", 2)}) {
        const SensorRecordingContents read = parseSensorRecording(text);
        EXPECT_TRUE(read.rows.empty());
        ASSERT_EQ(read.problems.size(), 1);
        EXPECT_TRUE(read.problems[0].startsWith(QStringLiteral("line 1: not a sensor recording")));
    }
}

// The recorder on a link with a fake port: readings come in as bytes on the
// port, exactly as the sensor stream hears them.
class SensorRecorderTest : public ::testing::Test {
protected:
    // The port is attached and numbered before OpenDevicePort. The recording path is only named
    // here; recorder.start makes the file.
    void SetUp() override
    {
        link.attachPort(port);
        state.commPortNumber = 1;
        ASSERT_TRUE(link.OpenDevicePort());
        path = dir.filePath(QStringLiteral("rec.csv"));
    }

    // A packet is found when the chunk after it arrives (it holds the next marker).
    void unitSends(RecordedChannel channel, int value)
    {
        port.receive(bytesOf(packetFor(channel, value)));
    }

    QTemporaryDir dir;
    QString path;
    ManualClock clock;
    ScriptedPrompt prompt;
    SteppingWaiter waiter;
    LinkState state;
    DeviceLink link{state, waiter, prompt};
    FakeDevicePort port;
    SensorStream stream{link};
    SensorRecorder recorder{stream, link, clock};
};

// Times are those of detection, not of sending. Temp 1 is found when EDR 1 arrives at 0.1234 and
// is written as 0.123. EDR 1 is found at 0.1234 + 0.2 = 0.3234 and written as 0.323. The port loss
// comes at 0.8234. The second Temp 1 is never confirmed, so the count is 2.
TEST_F(SensorRecorderTest, ReadingsAndALostPortAreWrittenWithTheirTimes)
{
    ASSERT_TRUE(recorder.start(path, nullptr));
    unitSends(RecordedChannel::Temp1, 3300);
    clock.advance(0.1234);
    unitSends(RecordedChannel::Edr1, 2000); // Temp 1 found now
    clock.advance(0.2);
    unitSends(RecordedChannel::Temp1, 3301); // EDR 1 found now
    clock.advance(0.5);
    port.raise(PortEvent::DeviceLost);
    recorder.stop();

    EXPECT_EQ(fileText(path), kHeader
                                  + "0.123,,,Temp 1,A39A230CE400000250,3300\n"
                                    "0.323,,,EDR 1,A39A2407D000000238,2000\n"
                                    "0.823,,,port lost,,\n");
    EXPECT_EQ(recorder.count(), 2);
    EXPECT_EQ(recorder.channelCounts()[static_cast<int>(RecordedChannel::Temp1)], 1);
    EXPECT_EQ(recorder.channelCounts()[static_cast<int>(RecordedChannel::Edr1)], 1);
}

// HB 1 is found at time 0 when HB 2 arrives, and HB 2 stays unconfirmed. With 850 = 0x0352 and
// channel code 0x25, the sum is 163+154+37+3+82 = 439 = 0x01B7. flushIfDue must get the line to
// disk while the recorder is still running.
TEST_F(SensorRecorderTest, WhatWasReceivedIsOnDiskWithinASecondWithoutStopping)
{
    ASSERT_TRUE(recorder.start(path, nullptr));
    unitSends(RecordedChannel::Hb1, 850);
    unitSends(RecordedChannel::Hb2, 870);
    clock.advance(1.0);
    recorder.flushIfDue(); // the window's timer, with the line quiet since
    EXPECT_EQ(fileText(path), kHeader + "0.000,,,HB 1,A39A250352000001B7,850\n");
}

// Readings are found one packet late, so the rows are readings 1 to 3, stamped when 2 to 4 arrive.
// Reading 2 is stamped at clock 5, which is 20 + 5 = 25 s into the session. Reading 3 is stamped
// 1.5 s after the ticks at clock 25 moved the run to segment 3, which starts at 40 s, so 41.5 s.
TEST_F(SensorRecorderTest, ReadingsDuringARunCarryTheSegmentAndTheSessionTime)
{
    bool runActive = false;
    SegmentRun run(dir.filePath(QStringLiteral("Segs2Run.tmp")), clock, runActive);
    recorder.setRun(&run);
    struct NoHost : SegmentRunHost {
        void queueLiveMarker() override {}
        void queueRunSegment(const std::array<std::uint8_t, kDeviceBytesSize>&) override {}
        void runPassStarted() override {}
        void runProgress(int) override {}
        void runningText(const QString&) override {}
        void runPassEnded() override {}
        void runFinished(bool) override {}
    } host;
    // Three 20-second segments; the run starts at segment 2, 20 s into the session.
    const std::vector<SegmentRecord> session(3, defaultSegment());
    ASSERT_TRUE(recorder.start(path, nullptr));
    unitSends(RecordedChannel::Edr1, 1);
    unitSends(RecordedChannel::Edr1, 2); // before the run
    run.startRange(session, 2, 3);
    run.tick(host, RunOptions{true, 0});
    clock.advance(5);
    unitSends(RecordedChannel::Edr1, 3); // segment 2, session 25 s
    clock.advance(20);
    run.tick(host, RunOptions{true, 0});
    run.tick(host, RunOptions{true, 0});
    clock.advance(1.5);
    unitSends(RecordedChannel::Edr1, 4); // segment 3, session 41.5 s

    recorder.stop();
    const SensorRecordingContents read = readSensorRecording(path);
    ASSERT_TRUE(read.problems.isEmpty()) << read.problems.join(u'\n').toStdString();
    ASSERT_EQ(read.rows.size(), 3u);
    EXPECT_FALSE(read.rows[0].run.has_value());
    ASSERT_TRUE(read.rows[1].run && read.rows[2].run);
    EXPECT_EQ(read.rows[1].run->segment, 2);
    EXPECT_DOUBLE_EQ(read.rows[1].run->sessionSeconds, 25.0);
    EXPECT_EQ(read.rows[2].run->segment, 3);
    EXPECT_DOUBLE_EQ(read.rows[2].run->sessionSeconds, 41.5);
}

// The folder does not exist, so start fails. The error names just the file name, and the recorder
// stays idle.
TEST_F(SensorRecorderTest, AFileThatCannotBeWrittenIsNamedAndNothingRuns)
{
    QString error;
    EXPECT_FALSE(recorder.start(dir.filePath(QStringLiteral("no/such/folder/rec.csv")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write the recording rec.csv: "))) << error.toStdString();
    EXPECT_FALSE(recorder.isRecording());
}

} // namespace
