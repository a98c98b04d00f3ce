/*
 * Checks how RealtimeViewing keeps viewing, runs and the serial port consistent in several cases:
 * when the port will not open, is lost, is switched off, is handed to an upload, or is reopened
 * after a cancelled run. The fixture attaches the workspace's DeviceLink to a FakeDevicePort,
 * which records every open in opens and every written byte in wire(). Nothing is paced unless a
 * test calls tick(), which runs one run step, one pacing step and 10 ms of clock, in that order.
 */
#include "link/realtimeviewing.h"
#include "support/fakedeviceport.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The workspace's one link and viewing on a fake port; the test ticks by hand.
class ViewingTest : public ::testing::Test {
protected:
    ViewingTest()
    {
        tw->deviceLink.attachPort(port);
        tw.waiter.step = [this] { tw->deviceLink.PacingTick(); };
        tw->link.commPortNumber = 1;
        QObject::connect(&viewing(), &RealtimeViewing::viewingChanged, [this](bool on) { changes << on; });
    }
    RealtimeViewing& viewing() { return tw->realtime; }
    // A tick with the run's duty, as the window registers it.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            viewing().runTick(RunOptions{false, 0});
            tw->deviceLink.PacingTick();
            tw.clock.advance(0.01);
        }
    }
    // Counts run frames by their three leading bytes A3 BA 2C. The loop bound requires at least
    // one more byte after those three before a match counts.
    int runFramesOnWire() const
    {
        int count = 0;
        const QByteArray wire = port.wire();
        for (qsizetype i = 0; i + 3 < wire.size(); ++i)
            count += wire[i] == char(0xA3) && wire[i + 1] == char(0xBA) && wire[i + 2] == char(44);
        return count;
    }

    TestWorkspace tw;
    FakeDevicePort port;
    QList<bool> changes;
};

TEST_F(ViewingTest, APortThatWillNotOpenLeavesViewingOffAndSaysWhy)
{
    // Only this open fails. The prompt must name both the number and the fake port's description,
    // and no viewingChanged signal may fire because viewing never came on.
    port.openResults[1] = PortAlreadyOpen;
    EXPECT_FALSE(viewing().switchOn());
    EXPECT_FALSE(viewing().isOn());
    EXPECT_TRUE(changes.isEmpty());
    ASSERT_EQ(tw.prompt.messages.size(), 1u);
    EXPECT_TRUE(tw.prompt.last().text.contains(QStringLiteral("Serial port 1 (fake 1) could not be opened")));
    // A run cannot start without the port.
    EXPECT_FALSE(viewing().startSingle(defaultSegment(), 1));
    EXPECT_FALSE(viewing().runActive());
}

TEST_F(ViewingTest, ALostPortEndsTheRunAndViewingAndIsNotReopenedByTheNextEdit)
{
    ASSERT_TRUE(viewing().switchOn());
    ASSERT_TRUE(viewing().startSingle(defaultSegment(), 1));
    port.close();
    // The loss arrives as a port event, not a failed write. Afterwards a live send must return
    // false without opening the port again, which the unchanged opens count proves.
    port.raise(PortEvent::DeviceLost, QStringLiteral("No such file or directory"));
    EXPECT_FALSE(viewing().isOn());
    EXPECT_FALSE(viewing().runActive());
    EXPECT_EQ(changes, (QList<bool>{true, false}));
    const int opens = port.opens.size();
    EXPECT_FALSE(viewing().sendLiveSegment(defaultSegment().deviceBytes(), LiveRow::Start, false));
    EXPECT_EQ(port.opens.size(), opens);
}

TEST_F(ViewingTest, SwitchingViewingOffEndsTheRunAndNothingMoreIsSent)
{
    ASSERT_TRUE(viewing().switchOn());
    ASSERT_TRUE(viewing().startSingle(defaultSegment(), 1));
    tick(3);
    ASSERT_EQ(runFramesOnWire(), 1);
    viewing().switchOff();
    EXPECT_FALSE(viewing().runActive());
    EXPECT_FALSE(port.isOpen());
    // 3000 ticks of 10 ms are 30 simulated seconds, so a run still active would have sent more
    // frames.
    tick(3000); // past the segment and a repeat pause
    EXPECT_EQ(runFramesOnWire(), 1);
}

TEST_F(ViewingTest, AnUploadEndsARunAndViewingBeforeItTakesThePort)
{
    ASSERT_TRUE(viewing().switchOn());
    ASSERT_TRUE(viewing().startSingle(defaultSegment(), 1));
    viewing().endForUpload();
    EXPECT_FALSE(viewing().runActive());
    EXPECT_FALSE(viewing().isOn());
    EXPECT_FALSE(port.isOpen());
    ASSERT_TRUE(tw->deviceLink.openAt(DeviceBaud::Upload19200));
    EXPECT_EQ(port.opens.last(), QStringLiteral("1 19200,N,8,1"));
}

TEST_F(ViewingTest, AfterACancelledRunTheNextLiveSendOpensThePortAgain)
{
    ASSERT_TRUE(viewing().switchOn());
    // Cancelling a run closes the port but leaves viewing on, so only a later live send reopens
    // it. Passing true as the last argument makes that send return false even with the port open.
    viewing().cancelRun();
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(viewing().isOn());
    EXPECT_TRUE(viewing().sendLiveSegment(defaultSegment().deviceBytes(), LiveRow::Finish, false));
    EXPECT_TRUE(port.isOpen());
    EXPECT_FALSE(viewing().sendLiveSegment(defaultSegment().deviceBytes(), LiveRow::Finish, true)) << "suppressed";
}

} // namespace
