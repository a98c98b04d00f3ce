/*
 * Tests how serial port numbers are resolved and served. parsePortMap merges detected system
 * ports, an environment string and option entries into a PortMap. SimDevicePort plays the device
 * unit on a ManualClock: it paces outgoing bytes at the baud's wire rate and logs what the unit
 * takes in. PortSelector routes each opened number either to that simulated unit or to a hardware
 * port. The last test pushes a live session through DeviceLink into the simulated unit. Time moves
 * only when a test advances the clock, so every byte count is exact.
 */
#include "link/devicelink.h"
#include "link/portmap.h"
#include "sim/portselector.h"
#include "sim/simdeviceport.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

// System ports fill numbers 1 to 4 in order, then the environment string replaces entries, then
// each option entry replaces those again. The fifth system port gets no number, as pathFor(5)
// shows.
TEST(PortMap, SystemPortsThenEnvironmentThenOptions)
{
    const QStringList system{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1"),
                             QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1"),
                             QStringLiteral("/dev/ttyUSB2")};
    // The environment sets number 2 to sim but an option sets it to /dev/pts/7, so the option wins
    // and isSim(2) is false. "4=" empties number 4 even though a system port filled it.
    const PortMapResult r = parsePortMap(QStringLiteral("1=/dev/ttyACM0, 2=sim"),
                                         {QStringLiteral("2=/dev/pts/7"), QStringLiteral("4=")}, system);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.map.pathFor(1), QStringLiteral("/dev/ttyACM0"));
    EXPECT_EQ(r.map.pathFor(2), QStringLiteral("/dev/pts/7"));
    EXPECT_EQ(r.map.pathFor(3), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(r.map.pathFor(4), QString());
    EXPECT_EQ(r.map.pathFor(5), QString());
    EXPECT_FALSE(r.map.isSim(2));
}

// The number after the last system port becomes the simulated unit: no ports give 1, two ports
// give 3. An explicit empty entry for that number leaves it with no path at all.
TEST(PortMap, TheFirstFreeNumberOffersTheSimulatedUnit)
{
    const PortMapResult none = parsePortMap(QString(), {}, {});
    EXPECT_TRUE(none.map.isSim(1));
    EXPECT_TRUE(none.map.pathFor(2).isEmpty());
    const PortMapResult two = parsePortMap(QString(), {}, {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")});
    EXPECT_EQ(two.map.pathFor(2), QStringLiteral("/dev/ttyS1"));
    EXPECT_TRUE(two.map.isSim(3));
    const PortMapResult cleared = parsePortMap(QStringLiteral("3="), {}, {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")});
    EXPECT_TRUE(cleared.map.pathFor(3).isEmpty());
}

TEST(PortMap, MalformedEntriesAreReportedAndSkipped)
{
    // Each bad entry is out of range, not numeric, or missing its number or equals sign. It must
    // set error without stopping the valid "3=SIM" after it, which is matched regardless of case.
    for (const char* bad : {"5=/dev/x", "0=sim", "x=sim", "/dev/ttyS0", "=sim"}) {
        const PortMapResult r = parsePortMap(QString(), {QString::fromLatin1(bad), QStringLiteral("3=SIM")}, {});
        EXPECT_FALSE(r.error.isEmpty()) << bad;
        EXPECT_TRUE(r.map.isSim(3)) << bad;
        EXPECT_TRUE(r.map.isSim(1)) << bad; // the default: no serial ports listed
    }
}

TEST(SimDevicePort, BytesLeaveAtTheWireRateOfTheBaud)
{
    ManualClock clock;
    SimDevicePort port(clock);
    ASSERT_EQ(port.open(1, QStringLiteral("4800,N,8,1")), PortOpened);
    EXPECT_EQ(port.open(1, QStringLiteral("4800,N,8,1")), PortAlreadyOpen);
    const QByteArray marker = QByteArray::fromHex("A3BA140171");
    QStringList lines;
    port.unit().logLine = [&](const QString& line) { lines << line; };

    port.write(marker);
    EXPECT_EQ(port.bytesToWrite(), 5);
    // With N,8,1 framing each byte takes 10 bit times, or 10/4800 s. After 2.5 byte times two
    // bytes have fully left and 3 of the 5 remain.
    clock.advance(2.5 * 10.0 / 4800); // two and a half byte times
    EXPECT_EQ(port.bytesToWrite(), 3);
    EXPECT_TRUE(lines.isEmpty());
    // The total is now 5.5 byte times, past the fifth byte, so the queue is empty and the unit
    // logs the complete marker exactly once.
    clock.advance(3 * 10.0 / 4800);
    EXPECT_EQ(port.bytesToWrite(), 0);
    EXPECT_EQ(lines, QStringList{QStringLiteral("LIVE_MARKER")});

    // After an idle line the next bytes start when they are written.
    clock.advance(1.0);
    // After the idle second, timing counts from this write rather than from the end of the last
    // one, so none of the five bytes counts as sent.
    port.write(marker);
    EXPECT_EQ(port.bytesToWrite(), 5);
}

TEST(SimDevicePort, SendsSensorPacketsOnRequest)
{
    ManualClock clock;
    SimDevicePort port(clock);
    int events = 0;
    // dataReceived fires inside sendSensorPacket itself, so events is exact right after each call
    // and the handler can read the 9-byte packet at once.
    QObject::connect(&port, &DevicePort::dataReceived, [&] {
        ++events;
        const QByteArray packet = port.read(9);
        EXPECT_EQ(static_cast<std::uint8_t>(packet[0]), 0xA3);
        EXPECT_EQ(static_cast<std::uint8_t>(packet[1]), 0x9A);
    });
    port.sendSensorPacket(); // closed: nothing arrives
    EXPECT_EQ(events, 0);
    port.open(2, QStringLiteral("4800,N,8,1"));
    port.sendSensorPacket();
    port.sendSensorPacket();
    EXPECT_EQ(events, 2);
}

TEST(PortSelector, RoutesEachNumberToTheSimulatedUnitOrTheHardware)
{
    ManualClock clock;
    PortMap map;
    map.assign(1, QStringLiteral("sim"));
    map.assign(2, QStringLiteral("/dev/ttyUSB0"));
    auto hardware = std::make_unique<FakeDevicePort>();
    FakeDevicePort* fake = hardware.get();
    PortSelector port(map, std::move(hardware), clock);

    EXPECT_EQ(port.open(3, QStringLiteral("4800,N,8,1")), PortNoSuchPort);
    EXPECT_EQ(port.describe(1), QStringLiteral("simulated unit"));
    EXPECT_EQ(port.describe(2), QStringLiteral("/dev/ttyUSB0"));

    ASSERT_EQ(port.open(1, QStringLiteral("19200,N,8,1")), PortOpened);
    EXPECT_TRUE(port.sim().isOpen());
    EXPECT_EQ(port.sim().baud(), 19200);
    // Only one number can be open at a time, so the hardware number is refused until close()
    // releases the sim.
    EXPECT_EQ(port.open(2, QStringLiteral("4800,N,8,1")), PortAlreadyOpen);
    port.close();

    ASSERT_EQ(port.open(2, QStringLiteral("4800,N,8,1")), PortOpened);
    port.write(QByteArray("x"));
    EXPECT_EQ(fake->wire(), QByteArray("x"));
    int received = 0;
    QObject::connect(&port, &DevicePort::dataReceived, [&] { ++received; port.read(9); });
    fake->receive(QByteArray(9, 'y'));
    EXPECT_EQ(received, 1);
}

TEST(SimDevicePort, ALiveSessionThroughTheLinkArrivesIntact)
{
    TestWorkspace tw;
    SimDevicePort port(tw.clock);
    // The link waits on tw.waiter while paced bytes drain. The step set below is what moves the
    // clock and calls PacingTick, so each queue call finishes its segment before returning.
    DeviceLink link(tw->link, tw.waiter, tw.prompt);
    link.attachPort(port);
    QStringList lines;
    port.unit().logLine = [&](const QString& line) { lines << line; };
    // Each tick is 10 ms of the simulated clock.
    tw.waiter.step = [&] {
        tw.clock.advance(0.010);
        link.PacingTick();
    };
    tw->link.deviceBaud = DeviceBaud::Live4800;
    link.OpenDevicePort();
    link.QueueLiveSegment(defaultSegment().deviceBytes(), LiveRow::Start);
    link.QueueRunSegment(defaultSegment().deviceBytes());
    link.CloseDevicePort();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("LIVE_MARKER"),
                                  QStringLiteral("LIVE_SEGMENT C8 28 28 FF FF 33 F0 40 03 01 14 14"),
                                  QStringLiteral("RUN_SEGMENT C8 28 28 FF FF 33 F0 40 03 01 14 14"),
                                  QStringLiteral("LIVE_MARKER")}));
    // A zero count means the unit accepted the check sum of every frame it received.
    EXPECT_EQ(port.unit().counters().badChecksums, 0);
}
