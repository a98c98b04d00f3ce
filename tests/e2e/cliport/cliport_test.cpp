// The commands that open a serial port read --port, refuse and report in one
// way; `frame run` prints the frame the editor's own run starts with.
#include "link/transmitframe.h"
#include "session/sessionbuilder.h"
#include "support/clirun.h"
#include "support/testworkspace.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class PortCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(runCli({QStringLiteral("sound"), QStringLiteral("make"), QStringLiteral("-o"), table}).exitCode, 0);
        writeFileBytes(image, QByteArray(8 * 71, '\xFF'));
    }

    // Each command that sends or records, with everything but its --port.
    QList<QStringList> commands() const
    {
        return {
            {QStringLiteral("sound"), QStringLiteral("send"), table},
            {QStringLiteral("upload"), QStringLiteral("--erase-utility")},
            {QStringLiteral("upload-code"), image},
            {QStringLiteral("record"), QStringLiteral("-o"), recording, QStringLiteral("--seconds"), QStringLiteral("1")},
        };
    }

    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("a.snd"));
    const QString image = dir.filePath(QStringLiteral("unit.kts"));
    const QString recording = dir.filePath(QStringLiteral("r.csv"));
};

// A fixed expectation of stderr per port option, the same for every command:
// the command adds no words of its own to a malformed option.
TEST_F(PortCommands, AMalformedPortIsAUsageErrorInEveryCommand)
{
    const struct {
        const char* option;
        const char* error;
    } cases[] = {
        {"2", "Port assignment \"2\" is not N=PATH with N from 1 to 4.\n"},
        {"5=/dev/ttyS0", "Port assignment \"5=/dev/ttyS0\" is not N=PATH with N from 1 to 4.\n"},
        {"=/dev/ttyS0", "Port assignment \"=/dev/ttyS0\" is not N=PATH with N from 1 to 4.\n"},
        // "N=" clears the port in the map: there is nothing to open.
        {"2=", "--port takes N=PATH with N from 1 to 4.\n"},
    };
    for (const auto& c : cases) {
        for (const QStringList& command : commands()) {
            SCOPED_TRACE(command.join(u' ').toStdString() + " --port " + c.option);
            const CliRun run = runCli(command + QStringList{QStringLiteral("--port"), QString::fromLatin1(c.option)});
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.err.toStdString(), c.error);
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(recording));
}

// The link says once which port would not open and why; only the sound
// command adds its own "nothing was sent", as the wave table generator does.
TEST_F(PortCommands, APortThatWillNotOpenIsSaidOnceAndNothingIsSent)
{
    const QString missing = dir.filePath(QStringLiteral("no-such-tty"));
    const struct {
        QString path;
        const char* reason;
    } ports[] = {
        {missing, "No such file or directory"},
        {QStringLiteral("/dev/null"), nullptr}, // there, but no serial port: the reason is the system's
    };
    for (const auto& port : ports) {
        for (const QStringList& command : commands()) {
            SCOPED_TRACE(command.join(u' ').toStdString() + " on " + port.path.toStdString());
            const CliRun run = runCli(command + QStringList{QStringLiteral("--port"), QStringLiteral("2=") + port.path});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            const QString said = QStringLiteral("ERROR!: Serial port 2 (%1) could not be opened").arg(port.path);
            EXPECT_TRUE(run.err.startsWith(port.reason ? said + QStringLiteral(": %1.\n").arg(QLatin1String(port.reason)) : said))
                << run.err.toStdString();
            EXPECT_EQ(run.err.count(QStringLiteral("ERROR!")), 1) << run.err.toStdString();
            const bool sound = command.front() == QStringLiteral("sound");
            EXPECT_EQ(run.err.endsWith(QStringLiteral("The serial port is not open.\nNo sound tables were sent.\n")), sound)
                << run.err.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(recording));
}

TEST_F(PortCommands, ASendThatWentOutNamesTheDeviceItWentTo)
{
    QProcess sim;
    sim.start(QStringLiteral(CORVANE_CLI), {QStringLiteral("sim")});
    ASSERT_TRUE(sim.waitForStarted(5000) && sim.waitForReadyRead(5000));
    const QString path = QString::fromUtf8(sim.readLine()).trimmed();
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << path.toStdString();

    const CliRun sound = runCli({QStringLiteral("sound"), QStringLiteral("send"), table, QStringLiteral("--port"),
                                 QStringLiteral("3=") + path});
    EXPECT_EQ(sound.exitCode, 0) << sound.err.toStdString();
    EXPECT_EQ(sound.out, QStringLiteral("sent 1 sound tables to CE00 on %1\n").arg(path));
    const CliRun erase = runCli({QStringLiteral("upload"), QStringLiteral("--erase-utility"), QStringLiteral("--port"),
                                 QStringLiteral("3=") + path});
    EXPECT_EQ(erase.exitCode, 0) << erase.err.toStdString();
    EXPECT_EQ(erase.out, QStringLiteral("erased the utility area on %1\n").arg(path));

    sim.terminate();
    sim.waitForFinished(5000);
}

// At every segment, special ones included, the frame is the record as opening
// the session leaves it, with the run marker: a special segment before the
// first regular one hands its soft on over, and a stale last-segment bit goes.
TEST(FrameRun, IsTheOpenedRecordWithTheRunMarkerAtEverySegment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("run.KR2"));
    std::vector<SegmentRecord> stored{specialSegment(SegmentKind::Supplemental, 1), regularSegment(2),
                                      regularSegment(3), specialSegment(SegmentKind::Supplemental, 4),
                                      regularSegment(5)};
    for (SegmentRecord& record : stored)
        if (record.isRegular())
            record.SoftFlags = kSoftLastSegment;
    writeSession(path, stored);
    const QByteArray storedBytes = readFileBytes(path);

    std::vector<SegmentRecord> opened = stored;
    normalizeRecords(opened);
    ASSERT_EQ(opened[1].SoftFlags & (kSoftLightOn | kSoftSoundOn), kSoftLightOn | kSoftSoundOn);
    ASSERT_EQ(opened[2].SoftFlags & kSoftLastSegment, 0);
    for (int seg = 1; seg <= static_cast<int>(opened.size()); ++seg) {
        SCOPED_TRACE(seg);
        SegmentRecord record = opened[static_cast<std::size_t>(seg - 1)];
        record.ModeFlags |= kModeRunMarker;
        TransmitFrame frame = initialFrameBuffer();
        buildRunSegment(frame, record.deviceBytes());
        const CliRun run = runCli({QStringLiteral("frame"), QStringLiteral("run"), path, QString::number(seg)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, hexPairs(wireBytes(frame)) + u'\n');
    }
    EXPECT_EQ(readFileBytes(path), storedBytes); // printing leaves the session as it was
}

} // namespace
