/*
 * Drives DeviceLink against a fake serial port and a test workspace that holds the shared
 * LinkState, a waiter and a prompt recorder. Frames are built in LinkState's frame buffer and
 * copied into a 100-slot transmit queue. PacingTick takes the frames out one per tick, honouring
 * hold-offs and waiting for the port's output buffer. Any wait inside the link calls the waiter's
 * step, which the fixture sets to run a tick, so a blocking enqueue or close makes progress one
 * tick at a time. The tests cover opening, closing, port events, received data, duty order,
 * probing, special commands and upload progress.
 */
#include "link/devicelink.h"
#include "link/uploadsequence.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class LinkTest : public ::testing::Test {
protected:
    // Setting the waiter's step to a tick lets a blocked enqueue or close drain the queue, and
    // counting commandsChanged shows when the menu state is refreshed.
    LinkTest() : link(tw->link, tw.waiter, tw.prompt)
    {
        link.attachPort(port);
        tw.waiter.step = [this] { link.PacingTick(); };
        QObject::connect(&link, &DeviceLink::commandsChanged, [this] { ++commandsChanged; });
    }

    LinkState& state() { return tw->link; }

    void openAt(const char* baud)
    {
        // Any text other than "4800" selects the upload speed.
        state().deviceBaud = QByteArray(baud) == "4800" ? DeviceBaud::Live4800 : DeviceBaud::Upload19200;
        link.OpenDevicePort();
    }

    // Queues a frame of N bytes whose byte 3 is `command`.
    void queueFrame(int command, int n = 5)
    {
        TransmitFrame& f = state().frameBuffer;
        // Byte 0 is the count of bytes put on the wire; the wire bytes begin with the A3 8A
        // header, so a count of 4 sends the header, the command and one more byte.
        f[0] = static_cast<std::uint8_t>(n);
        f[1] = 0xA3;
        f[2] = 0x8A;
        f[3] = static_cast<std::uint8_t>(command);
        link.EnqueueFrame();
    }

    // Runs one tick and returns the bytes it wrote.
    QByteArray tick()
    {
        // Only the writes made during this tick are collected, so earlier traffic does not count.
        const size_t before = port.writes.size();
        link.PacingTick();
        QByteArray sent;
        for (size_t i = before; i < port.writes.size(); ++i)
            sent += port.writes[i];
        return sent;
    }

    TestWorkspace tw;
    FakeDevicePort port;
    DeviceLink link;
    int commandsChanged = 0;
};

// The five bytes sent after an open and before a close at 4800.
const QByteArray kMarkerWire = QByteArray::fromHex("A3BA140171");

} // namespace

TEST_F(LinkTest, OpeningAt4800SetsTheLinesDisablesItemsAndSendsTheMarker)
{
    state().commPortNumber = 3;
    openAt("4800");
    ASSERT_TRUE(port.isOpen());
    // At 4800 the lines are set and the marker is queued, but nothing is sent until the first
    // tick.
    EXPECT_EQ(port.opens, QStringList{QStringLiteral("3 4800,N,8,1")});
    EXPECT_EQ(port.lineLog, (QStringList{QStringLiteral("DTR off"), QStringLiteral("RTS on")}));
    EXPECT_TRUE(state().portItemsDisabled);
    EXPECT_FALSE(state().realtimeDisabled);
    EXPECT_EQ(commandsChanged, 1);
    ASSERT_EQ(state().queueCount, 1);

    EXPECT_EQ(tick(), kMarkerWire);
    // Every byte is its own write.
    ASSERT_EQ(port.writes.size(), 5u);
    for (const QByteArray& w : port.writes)
        EXPECT_EQ(w.size(), 1);
}

// At 19200 no marker is queued and realtime viewing is disabled.
TEST_F(LinkTest, At19200RealtimeViewingStaysDisabledUntilTheClose)
{
    openAt("19200");
    EXPECT_TRUE(state().realtimeDisabled);
    EXPECT_TRUE(state().portItemsDisabled);
    EXPECT_EQ(state().queueCount, 0); // no marker at upload speed

    // Opening again at the other speed keeps the port as it is.
    openAt("4800");
    EXPECT_EQ(port.opens.size(), 1);
    EXPECT_TRUE(port.opens.front().endsWith(QStringLiteral("19200,N,8,1")));
    EXPECT_TRUE(state().realtimeDisabled);

    // The second openAt switched deviceBaud to 4800 while the port stayed at 19200, so it is set
    // back before the close.
    state().deviceBaud = DeviceBaud::Upload19200;
    link.CloseDevicePort();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(state().realtimeDisabled);
    EXPECT_FALSE(state().portItemsDisabled);
}

TEST_F(LinkTest, AFailedOpenNamesThePortAndTheNextTickDiscardsTheQueue)
{
    // Port 2 is the workspace's default, as the message text shows.
    port.openResults[2] = PortNoSuchPort;
    openAt("4800");
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(state().portItemsDisabled);
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("ERROR!"));
    EXPECT_TRUE(tw.prompt.last().text.startsWith(QStringLiteral("Serial port 2 (fake 2) could not be opened")))
        << tw.prompt.last().text.toStdString();
    // Frames can still be queued after a failed open; the next tick discards them all and writes
    // nothing.
    queueFrame(32);
    queueFrame(32);
    EXPECT_EQ(tick(), QByteArray());
    EXPECT_EQ(state().queueCount, 0);
}

TEST_F(LinkTest, TheHundredAndFirstFrameWaitsForTheTickToSendOne)
{
    openAt("19200");
    // The lengths cycle 4, 5, 6, so the first frame is 4 bytes and the second 5.
    for (int i = 0; i < kTransmitQueueSlots; ++i)
        queueFrame(32, 4 + i % 3);
    ASSERT_EQ(state().queueCount, 100);
    EXPECT_EQ(tw.waiter.stepsRun, 0);

    // With all 100 slots full, the enqueue waits. One waiter step runs a tick that sends the
    // 4-byte first frame, the queue shifts, and the new frame lands in slot 99.
    queueFrame(44, 5);
    EXPECT_EQ(tw.waiter.stepsRun, 1);
    EXPECT_EQ(state().queueCount, 100);
    EXPECT_EQ(port.wire().size(), 4); // the first frame went out
    EXPECT_EQ(state().transmitQueue[99][3], 44);
    EXPECT_EQ(state().transmitQueue[0][0], 5); // the queue shifted by one slot
}

TEST_F(LinkTest, AbortWaitsDropsTheHundredAndFirstFrame)
{
    openAt("19200");
    for (int i = 0; i < kTransmitQueueSlots; ++i)
        queueFrame(32);
    // With abortWaits set, the full-queue wait gives up without a tick, so the new frame is
    // dropped and nothing is written.
    state().abortWaits = true;
    queueFrame(44);
    EXPECT_EQ(state().queueCount, 100);
    EXPECT_NE(state().transmitQueue[99][3], 44);
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(LinkTest, HoldOffAfterCommandsOneFiveAndNineteen)
{
    const struct {
        int command;
        bool skipsATick;
    } cases[] = {{1, true}, {5, true}, {19, true}, {0, false}, {11, false}, {20, false}, {32, false}, {44, false}};
    // Commands 1, 5 and 19 make the following tick send nothing. Each case reopens and closes at
    // 19200, where no marker is sent.
    for (const auto& c : cases) {
        openAt("19200");
        queueFrame(c.command, 4);
        queueFrame(20, 5);
        EXPECT_EQ(tick().size(), 4) << c.command;
        if (c.skipsATick) {
            EXPECT_TRUE(tick().isEmpty()) << c.command;
        }
        EXPECT_EQ(tick().size(), 5) << c.command;
        link.CloseDevicePort();
    }
}

TEST_F(LinkTest, AnEmptyFrameSendsNothingButStillSetsTheHoldOff)
{
    openAt("19200");
    // A count of 0 sends no bytes, but the frame is still taken from the queue, and command 19
    // still sets one hold-off tick.
    queueFrame(19, 0);
    queueFrame(20, 5);
    EXPECT_TRUE(tick().isEmpty());
    EXPECT_EQ(state().queueCount, 1);
    EXPECT_EQ(state().holdOffTicks, 1);
    EXPECT_TRUE(tick().isEmpty());
    EXPECT_EQ(tick().size(), 5);
}

TEST_F(LinkTest, TheTickWaitsForTheOutputBufferAndAbortWaitsLosesTheFrame)
{
    openAt("19200");
    queueFrame(32, 5);
    // The fake port frees one pending byte per query, so the tick polls three times before
    // writing. The written 5 bytes then become pending.
    port.pendingOutput = 3;
    port.drainPerQuery = 1; // three questions until the line is free
    EXPECT_EQ(tick().size(), 5);
    EXPECT_EQ(port.pendingOutput, 5);

    queueFrame(32, 6);
    port.drainPerQuery = 0; // the line never frees up
    // With the line never freeing, abortWaits ends the wait after the frame has left the queue, so
    // that frame is lost.
    state().abortWaits = true;
    EXPECT_TRUE(tick().isEmpty());
    EXPECT_EQ(state().queueCount, 0); // taken from the queue and lost
}

TEST_F(LinkTest, ClosingAt4800SendsTheMarkerAfterEveryEarlierFrame)
{
    openAt("4800");
    const int before = tw.waiter.stepsRun;
    queueFrame(32, 4);
    queueFrame(44, 6);
    port.drainPerQuery = 2;
    link.CloseDevicePort();

    const QByteArray wire = port.wire();
    // 20 bytes: the marker of the open, the frames of 4 and 6, and the closing marker, all sent
    // before the port is closed.
    ASSERT_EQ(wire.size(), 5 + 4 + 6 + 5);
    EXPECT_EQ(wire.left(5), kMarkerWire);
    EXPECT_EQ(wire.right(5), kMarkerWire);
    EXPECT_FALSE(port.isOpen());
    // The two line changes of the open come first, and the close reverses them.
    EXPECT_EQ(port.lineLog.mid(2), (QStringList{QStringLiteral("DTR on"), QStringLiteral("RTS off")}));
    EXPECT_EQ(port.outputDiscards, 1);
    EXPECT_EQ(state().queueCount, 0);
    EXPECT_EQ(state().waitTicks, 0);
    // Four frames, then the ten ticks of the final wait.
    EXPECT_GE(tw.waiter.stepsRun - before, 4 + 10);
    EXPECT_FALSE(state().portItemsDisabled);
}

TEST_F(LinkTest, ClosingFromInsideATicksWaitForTheLineDrainsEverything)
{
    // The user closes the window while a tick waits for the line: the close
    // runs inside the tick's wait and waits for the queue in turn.
    openAt("4800");
    link.PacingTick(); // the marker of the open
    queueFrame(32, 4);
    queueFrame(44, 6);
    port.pendingOutput = 3;
    port.drainPerQuery = 1;
    bool closeRequested = false;
    // maxSteps bounds the waiter so that a close that never finishes fails the test instead of
    // looping forever.
    tw.waiter.maxSteps = 10000;
    tw.waiter.step = [&] {
        if (!closeRequested) {
            closeRequested = true;
            link.CloseDevicePort();
            return;
        }
        link.PacingTick();
    };
    // This tick waits for the pending output. Its first step closes the port from inside that
    // wait, and later steps tick the queue out.
    link.PacingTick();

    EXPECT_TRUE(closeRequested);
    EXPECT_FALSE(port.isOpen());
    // The close must finish well below the cap, with all four frames sent and no sent frame left
    // pending.
    EXPECT_LT(tw.waiter.stepsRun, 1000);
    const QByteArray wire = port.wire();
    ASSERT_EQ(wire.size(), 5 + 4 + 6 + 5);
    EXPECT_EQ(wire.right(5), kMarkerWire);
    EXPECT_FALSE(state().sentFramePending);
}

TEST_F(LinkTest, ClosingWithAbortWaitsClosesAtOnceAndDropsTheQueue)
{
    openAt("4800");
    queueFrame(32);
    // The marker of the open was never ticked out, so it is dropped together with the queued
    // frame.
    state().abortWaits = true;
    link.CloseDevicePort();
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(state().queueCount, 0);
    EXPECT_FALSE(state().portItemsDisabled);
}

TEST_F(LinkTest, AFrameWaitingForSpaceIsNotReplacedByOneBuiltMeanwhile)
{
    openAt("19200");
    for (int i = 0; i < kTransmitQueueSlots; ++i)
        queueFrame(32);
    // The queue is full, so this count-0 frame with command 1 waits; the default step ticks one
    // frame out, and it takes slot 99.
    queueFrame(1, 0); // fills FrameBuffer with a frame of command 1 ...
    // ... while the receive handler builds its own frame in FrameBuffer during the wait.
    tw.waiter.step = [this] {
        state().frameBuffer[3] = 35;
        link.PacingTick();
    };
    state().frameBuffer[0] = 6;
    state().frameBuffer[3] = 44;
    // This enqueue waits again because the queue is full. The queued frame must keep command 44,
    // so the frame has to be taken from frameBuffer before the wait lets the step overwrite it.
    link.EnqueueFrame();
    EXPECT_EQ(state().transmitQueue[static_cast<size_t>(state().queueCount - 1)][3], 44);
}

TEST_F(LinkTest, PortEventsShowTheirMessagesAndOverflowDiscardsTheInput)
{
    const struct {
        PortEvent event;
        const char* text;
    } cases[] = {{PortEvent::CtsTimeout, "Clear to Send Time Out"},
                 {PortEvent::DsrTimeout, "Data Set Ready Time Out"},
                 {PortEvent::TransmitBufferFull, "Transmit Buffer Full"},
                 {PortEvent::DcbError, "DCB Error"}};
    for (const auto& c : cases) {
        port.raise(c.event);
        ASSERT_FALSE(tw.prompt.messages.empty());
        EXPECT_EQ(tw.prompt.last().title, QStringLiteral("ERROR!"));
        EXPECT_EQ(tw.prompt.last().text, QString::fromLatin1(c.text));
        // Each of these events shows an OK-only error prompt with its fixed text.
        EXPECT_EQ(tw.prompt.last().buttons, PromptButtons::Ok);
    }
    tw.prompt.clear();
    port.input = QByteArray(20, 'x');
    // An overflow shows nothing and clears the unread input.
    port.raise(PortEvent::ReceiveOverflow);
    EXPECT_TRUE(tw.prompt.messages.empty());
    EXPECT_TRUE(port.input.isEmpty());
}

TEST_F(LinkTest, ALostDeviceEnablesTheItemsAgainAndTellsTheUser)
{
    openAt("4800");
    ASSERT_TRUE(state().portItemsDisabled);
    port.close();
    // The fake port is closed first, and the message carries the text passed with the event.
    port.raise(PortEvent::DeviceLost, QStringLiteral("Input/output error"));
    EXPECT_FALSE(state().portItemsDisabled);
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_EQ(tw.prompt.last().title, QStringLiteral("ERROR!"));
    EXPECT_TRUE(tw.prompt.last().text.contains(QStringLiteral("Input/output error")));
}

TEST_F(LinkTest, ReceivedBytesReachTheReceiverNineAtATime)
{
    openAt("4800");
    QList<QByteArray> chunks;
    // Each signal's handler reads 9 bytes. After 5 bytes nothing is signalled; after 20 bytes two
    // reads of 9 happen and 2 bytes remain.
    QObject::connect(&link, &DeviceLink::dataReceived, [&] { chunks << port.read(9); });
    port.receive(QByteArray(5, 'a'));
    EXPECT_TRUE(chunks.isEmpty());
    port.receive(QByteArray(15, 'b'));
    ASSERT_EQ(chunks.size(), 2);
    EXPECT_EQ(chunks[0], QByteArray("aaaaabbbb"));
    EXPECT_EQ(port.bytesAvailable(), 2);
}

TEST_F(LinkTest, DutiesRunInTheirOrderAndATickNeverStartsInsideAnother)
{
    QStringList order;
    state().setDuty(PacingDuty::StartUpRefresh, [&] { order << "1"; });
    // RunStep ticks again from inside the tick. That nested tick must do nothing, or the order
    // would show duplicates and waitTicks would drop twice.
    state().setDuty(PacingDuty::RunStep, [&] { order << "2"; link.PacingTick(); });
    QObject::connect(&link, &DeviceLink::uploadProgress, [&](const UploadProgressView&) { order << "3"; });
    state().setDuty(PacingDuty::SetAllBlink, [&] { order << "4"; });
    state().setDuty(PacingDuty::SensorFade, [&] { order << "5"; });
    state().waitTicks = 2;
    link.PacingTick();
    EXPECT_EQ(order.join(QString()), QStringLiteral("12345"));
    // waitTicks drops by one per outer tick, and tickRunning is cleared at the end.
    EXPECT_EQ(state().waitTicks, 1);
    EXPECT_FALSE(state().tickRunning);
}

TEST_F(LinkTest, PortScanProbeCountsOnlyBusyAndMissingPortsAsUnavailable)
{
    // Only "already open" and "no such port" count as unavailable. Another error code (8020) and a
    // successful open both count as available.
    port.openResults = {{1, PortAlreadyOpen}, {2, PortNoSuchPort}, {3, 8020}};
    EXPECT_FALSE(link.probePort(1));
    EXPECT_FALSE(link.probePort(2));
    EXPECT_TRUE(link.probePort(3));
    EXPECT_TRUE(link.probePort(4));
    EXPECT_FALSE(port.isOpen());
    // Only the probe that opened a port closes it again.
    EXPECT_EQ(port.closes, 1);
}

TEST_F(LinkTest, SupplementalCommandOpensAndClosesOnlyWhenThePortWasClosed)
{
    const SupplementalBlock block{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // With the flag true and the port closed, the link opens at 4800, sends the marker, a 17-byte
    // frame and the marker again, then closes. The frame's command is 47.
    link.SendSupplementalCommand(block, true);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(state().deviceBaud, DeviceBaud::Live4800);
    QByteArray wire = port.wire();
    ASSERT_EQ(wire.size(), 5 + 17 + 5);
    EXPECT_EQ(static_cast<std::uint8_t>(wire[5 + 2]), 47);

    port.writes.clear();
    openAt("4800");
    link.PacingTick(); // the marker of the open
    port.writes.clear();
    // With the port open and the flag false, the frame is only queued, with command 42.
    link.SendSupplementalCommand(block, false);
    EXPECT_TRUE(port.isOpen());
    ASSERT_EQ(state().queueCount, 1);
    EXPECT_EQ(state().transmitQueue[0][3], 42);
}

TEST_F(LinkTest, ASpecialCommandOnAPortThatWillNotOpenIsToldAndNotKeptForALaterOpen)
{
    port.openResults[2] = PortAlreadyOpen;
    // Both sends fail to open port 2, so each shows its own prompt and neither queues a frame.
    link.SendSupplementalCommand(SupplementalBlock{}, false);
    link.SendBiofeedbackSettings(BiofeedbackBlock{}, false);
    EXPECT_EQ(tw.prompt.messages.size(), 2u);
    EXPECT_EQ(state().queueCount, 0);
    port.openResults.clear();
    openAt("4800");
    tick();
    // A later open sends only its own marker, not the earlier frames.
    EXPECT_EQ(port.wire(), kMarkerWire); // only the marker of this open
}

TEST_F(LinkTest, BiofeedbackSettingsGoOutAsTwoHalves)
{
    openAt("4800");
    BiofeedbackBlock block{};
    for (int i = 0; i < 24; ++i)
        block[i] = static_cast<std::uint8_t>(100 + i);
    // The 24 bytes go out as two 12-byte halves behind the open marker: command 45 carries bytes 0
    // to 11 and command 43 carries bytes 12 to 23.
    link.SendBiofeedbackSettings(block, false);
    ASSERT_EQ(state().queueCount, 3);
    EXPECT_EQ(state().transmitQueue[1][3], 45);
    EXPECT_EQ(state().transmitQueue[1][4], 100);
    EXPECT_EQ(state().transmitQueue[2][3], 43);
    EXPECT_EQ(state().transmitQueue[2][4], 112);
    EXPECT_TRUE(port.isOpen());
}

TEST_F(LinkTest, UploadSequenceQueuesSectionsAndTheProgressNeverMovesBack)
{
    openAt("19200");
    std::vector<UploadProgressView> views;
    QObject::connect(&link, &DeviceLink::uploadProgress, [&](const UploadProgressView& v) { views.push_back(v); });

    UploadSequence upload(link);
    // 202 bytes make four 64-byte data messages, the last holding 10 bytes.
    const QByteArray image(3 * 64 + 10, '\x11');
    upload.start(QStringLiteral("Primary Session"), dataMessageCount(image.size()));
    upload.queueSection(0x8000, image);
    // At 19200 there is no marker, so the wire holds only upload messages. waitUntilDrained must
    // succeed before finish queues the end message, which the last tick sends.
    ASSERT_TRUE(upload.waitUntilDrained());
    upload.finish();
    link.PacingTick();

    const QByteArray wire = port.wire();
    // start 3, address 7, four data messages of 69, end 7
    ASSERT_EQ(wire.size(), 3 + 7 + 4 * 69 + 7);
    EXPECT_EQ(wire.right(7).left(5), QByteArray::fromHex("A38A050004"));
    // The last data message is padded with 0xFF after its ten bytes.
    const QByteArray lastData = wire.mid(3 + 7 + 3 * 69, 69);
    // Each data message carries 64 payload bytes from offset 3: the 10 remaining bytes plus 54
    // bytes of 0xFF.
    EXPECT_EQ(lastData.mid(3, 10), QByteArray(10, '\x11'));
    EXPECT_EQ(lastData.mid(13, 54), QByteArray(54, '\xFF'));

    ASSERT_FALSE(views.empty());
    EXPECT_TRUE(views.front().justStarted);
    EXPECT_EQ(views.front().label, QStringLiteral("Uploading Primary Session Data."));
    int last = 0;
    // Every view except the last must stay visible with a bar that never decreases and that
    // reaches 100.
    for (size_t i = 0; i + 1 < views.size(); ++i) {
        EXPECT_TRUE(views[i].visible);
        EXPECT_GE(views[i].barValue, last);
        last = views[i].barValue;
    }
    EXPECT_EQ(last, 100);
    EXPECT_FALSE(views.back().visible); // finished: the panel is hidden
}

TEST_F(LinkTest, ProgressRoundsTheLastShownPercentageHalvesToEven)
{
    UploadProgress& u = state().upload;
    u.active = true;
    u.total = 8;
    // 1 of 8 is 12.5 %. lastShown rounds it to 12 (tie to even), and the bar shows 12.
    u.queued = 1; // 12.5 %
    UploadProgressView v = link.advanceUploadProgress();
    EXPECT_EQ(v.barValue, 12);
    EXPECT_EQ(u.lastShown, 12.0);
    u.total = 200;
    u.queued = 23; // 11.5 % is below the last shown 12 %: raised to it
    v = link.advanceUploadProgress();
    EXPECT_EQ(v.barValue, 12);
    // 27 of 200 is 13.5 %, which rounds to 14 for lastShown while the bar shows 13.
    u.queued = 27; // 13.5 % -> last shown 14, bar 13
    v = link.advanceUploadProgress();
    EXPECT_EQ(v.barValue, 13);
    EXPECT_EQ(u.lastShown, 14.0);
}

TEST_F(LinkTest, AnAbortedUploadSendsTheStartMessageOnceMore)
{
    openAt("19200");
    UploadSequence upload(link);
    upload.start(QStringLiteral("Utility Session"), 10);
    upload.abort();
    EXPECT_FALSE(state().upload.active);
    // Slot 1 holds a second 3-byte frame with command 19, the same size as the start message.
    ASSERT_EQ(state().queueCount, 2);
    EXPECT_EQ(state().transmitQueue[1][3], 19);
    EXPECT_EQ(state().transmitQueue[1][0], 3);
}
