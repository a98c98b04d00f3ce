#include "link/sensorrecording.h"
#include "link/sensorstream.h"
#include "sim/simdeviceport.h"
#include "support/fakeseams.h"
#include "support/scriptedprompt.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The simulated unit on a link with the sensor stream and a recorder, as in the
// editor. Each rig starts with a fresh receiver.
struct Rig {
    Rig()
    {
        link.attachPort(port);
        state.commPortNumber = 1;
    }

    // Opens the port and lets `seconds` pass in steps of 10 ms, with the replay
    // sending what is due at each step.
    void replayFor(double seconds)
    {
        ASSERT_TRUE(link.OpenDevicePort());
        for (double t = 0; t < seconds; t += 0.01) {
            port.updateReplay();
            clock.advance(0.01);
        }
    }

    ManualClock clock;
    ScriptedPrompt prompt;
    SteppingWaiter waiter;
    LinkState state;
    DeviceLink link{state, waiter, prompt};
    SimDevicePort port{clock};
    SensorStream stream{link};
    SensorRecorder recorder{stream, link, clock};
};

// A recording replayed by the simulated unit and recorded again, as the editor
// would record it: the readings come back at their recorded times.
class SensorReplayTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("person.csv"));
    QString again = dir.filePath(QStringLiteral("again.csv"));
};

TEST_F(SensorReplayTest, ReadingsComeBackAtTheirRecordedTimesScaledBySpeed)
{
    struct Expected {
        double time;
        RecordedChannel channel;
        int value;
    };
    struct Case {
        const char* rows;
        double speed;
        std::vector<Expected> readings;
    };
    const char* const checked = "0.100,,,Temp 1,,3300\n"
                                "0.300,5.000,2,EDR 1,,2000\n"
                                "0.600,,,port lost,,\n"
                                "0.650,,,HB 1,A39A250352ABCD032F,850\n"
                                "1.000,,,HB 2,,870\n";
    const char* const skin = "0.200,,,Skin response,,513\n"
                             "0.250,,,Skin response,,514\n"
                             "0.400,,,Skin response,,515\n";
    // The last reading has no packet after it to confirm it, as in the source
    // the packet that confirmed it was never recorded itself.
    const Case cases[] = {
        {checked, 1.0, {{0.1, RecordedChannel::Temp1, 3300}, {0.3, RecordedChannel::Edr1, 2000}, {0.65, RecordedChannel::Hb1, 850}}},
        {checked, 2.0, {{0.05, RecordedChannel::Temp1, 3300}, {0.15, RecordedChannel::Edr1, 2000}, {0.325, RecordedChannel::Hb1, 850}}},
        // The short packet has no check: the first one also "confirms" the empty history.
        {skin, 1.0, {{0.0, RecordedChannel::SkinResponse, 0}, {0.2, RecordedChannel::SkinResponse, 513}, {0.25, RecordedChannel::SkinResponse, 514}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rows) + " at speed " + std::to_string(c.speed));
        writeText(source, QByteArray(kSensorRecordingHeader) + "\n" + c.rows);
        Rig rig;
        QString error;
        ASSERT_TRUE(rig.port.replayRecording(source, c.speed, &error)) << error.toStdString();
        ASSERT_TRUE(rig.recorder.start(again, nullptr));
        rig.replayFor(1.5);
        rig.recorder.stop();

        const SensorRecordingContents read = readSensorRecording(again);
        ASSERT_TRUE(read.problems.isEmpty()) << read.problems.join(u'\n').toStdString();
        ASSERT_EQ(read.rows.size(), c.readings.size()) << readBytes(again).toStdString();
        for (std::size_t i = 0; i < c.readings.size(); ++i) {
            EXPECT_NEAR(read.rows[i].time, c.readings[i].time, 0.0105) << i;
            EXPECT_EQ(read.rows[i].channel, c.readings[i].channel) << i;
            EXPECT_EQ(read.rows[i].value, c.readings[i].value) << i;
        }
        // A checked packet goes out byte for byte, second reading included.
        if (c.rows == checked)
            EXPECT_EQ(formatRecordedRow(read.rows[2]).section(u',', 4), QStringLiteral("A39A250352ABCD032F,850"));
    }
}

TEST_F(SensorReplayTest, TheReplayStandsInForTheMadeUpReadings)
{
    writeText(source, QByteArray(kSensorRecordingHeader) + "\n0.1,,,EDR 2,,5\n");
    Rig rig;
    int announced = 0;
    QObject::connect(&rig.port, &DevicePort::dataReceived, [&announced] { ++announced; });
    ASSERT_TRUE(rig.port.replayRecording(source, 1.0, nullptr));
    ASSERT_TRUE(rig.link.OpenDevicePort());
    rig.port.sendSensorPacket(); // a made-up packet: not sent while replaying
    EXPECT_EQ(announced, 0);
    rig.port.updateReplay();
    EXPECT_EQ(announced, 1);
}

TEST_F(SensorReplayTest, ARecordingWithoutReadingsIsRefusedWithTheReason)
{
    struct Case {
        QByteArray text;
        const char* error;
    };
    const Case cases[] = {
        {"time,value\n1,2\n", "line 1: not a sensor recording (the first line must be \"time_s,session_time_s,segment,channel,raw,value\")"},
        {QByteArray(kSensorRecordingHeader) + "\n0.5,,,port lost,,\n0.6,,,EDR 9,,1\n", "The recording holds no sensor readings."},
    };
    for (const Case& c : cases) {
        writeText(source, c.text);
        Rig rig;
        QString error;
        EXPECT_FALSE(rig.port.replayRecording(source, 1.0, &error));
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        EXPECT_FALSE(rig.port.replaying());
    }
}

} // namespace
