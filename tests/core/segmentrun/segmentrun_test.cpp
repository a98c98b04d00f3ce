#include "link/segmentrun.h"
#include "session/sessionbuilder.h"
#include "support/testworkspace.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Records what the run asks of the link and the window, in order.
class RecordingHost : public SegmentRunHost {
public:
    QStringList events;
    std::vector<std::array<std::uint8_t, kDeviceBytesSize>> frames;
    void queueLiveMarker() override { events << QStringLiteral("marker"); }
    void queueRunSegment(const std::array<std::uint8_t, kDeviceBytesSize>& bytes) override
    {
        frames.push_back(bytes);
        events << QStringLiteral("run");
    }
    void runPassStarted() override { events << QStringLiteral("pass"); }
    void runProgress(int) override {}
    void runningText(const QString& text) override { lastText = text; }
    void runPassEnded() override { events << QStringLiteral("passEnded"); }
    void runFinished(bool cancelled) override { events << (cancelled ? QStringLiteral("cancelled") : QStringLiteral("finished")); }
    QString lastText;
};

class SegmentRunTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ManualClock clock;
    bool runActive = false;
    SegmentRun run{dir.filePath(QStringLiteral("Segs2Run.tmp")), clock, runActive};
    RecordingHost host;
    RunOptions options{true, 2};

    // Ticks every 10 ms of clock time until the predicate holds (bounded).
    int tickUntil(const std::function<bool()>& done, int maxTicks = 100000)
    {
        for (int i = 0; i < maxTicks; ++i) {
            if (done())
                return i;
            run.tick(host, options);
            clock.advance(0.01);
        }
        return -1;
    }
};

TEST_F(SegmentRunTest, RunSegmentSendsTheEditorSegmentWithTheRunMarkerThenTheMarker)
{
    SegmentRecord work = defaultSegment();
    run.startSingle(work, 0);
    EXPECT_TRUE(runActive);
    run.tick(host, options);
    ASSERT_EQ(host.frames.size(), 1u);
    auto expected = work.deviceBytes();
    expected[9] |= 128;
    EXPECT_EQ(host.frames[0], expected);
    EXPECT_EQ(host.lastText, QStringLiteral("Running Segment -Buffer"));

    // A 20.0 s segment advances after 20 s of clock time, whatever the tick rate.
    clock.advance(19.99);
    run.tick(host, options);
    run.tick(host, options);
    EXPECT_EQ(host.events, (QStringList{QStringLiteral("pass"), QStringLiteral("run")}));
    clock.advance(0.02);
    run.tick(host, options); // time is over: the step becomes due
    run.tick(host, options); // end of pass
    EXPECT_EQ(host.events.mid(2), (QStringList{QStringLiteral("marker"), QStringLiteral("passEnded"), QStringLiteral("finished")}));
    EXPECT_FALSE(runActive);
    EXPECT_FALSE(QFile::exists(run.runFilePath()));
}

TEST_F(SegmentRunTest, RunSessionSendsABiofeedbackPairOnConsecutiveTicks)
{
    std::vector<SegmentRecord> session = newSessionRecords(2);
    session.insert(session.begin() + 1, specialSegment(SegmentKind::Biofeedback2));
    session.insert(session.begin() + 1, specialSegment(SegmentKind::Biofeedback1));
    run.startRange(session, 1, 4);
    run.tick(host, options); // segment 1
    EXPECT_EQ(host.lastText, QStringLiteral("Running Segment - 1"));
    clock.advance(20.0);
    run.tick(host, options); // due
    const std::size_t before = host.frames.size();
    run.tick(host, options); // BF Seg1
    run.tick(host, options); // BF Seg2 on the very next tick (duration 0)
    ASSERT_EQ(host.frames.size(), before + 2);
    EXPECT_EQ(host.frames[1][9] & 96, 32);
    EXPECT_EQ(host.frames[2][9] & 96, 64);
    run.tick(host, options); // segment 4
    EXPECT_EQ(host.lastText, QStringLiteral("Running Segment - 4"));
    // The last record carries soft off and the last-segment bit, as on save.
    EXPECT_EQ(host.frames[3][7] & (128 | 16 | 4), 128 | 16 | 4);
    EXPECT_EQ(host.frames[0][7] & (32 | 8), 32 | 8);
}

TEST_F(SegmentRunTest, RepeatPausesThenStartsTheNextPassAndCancelInThePauseQueuesNothing)
{
    options = {false, 1}; // repeat, 100 ticks of pause
    run.startSingle(defaultSegment(), 3);
    run.tick(host, options);
    clock.advance(20.0);
    run.tick(host, options);
    run.tick(host, options); // end of pass -> pause
    EXPECT_TRUE(run.repeatPauseActive());
    const int pauseTicks = tickUntil([&] { return !run.repeatPauseActive(); });
    EXPECT_EQ(pauseTicks, 100);
    tickUntil([&] { return host.frames.size() == 2; }, 5);
    EXPECT_EQ(host.frames.size(), 2u);

    // Cancel while counting down a pause: only the cancel reaches the host.
    clock.advance(20.0);
    run.tick(host, options);
    run.tick(host, options);
    ASSERT_TRUE(run.repeatPauseActive());
    const int framesBefore = static_cast<int>(host.frames.size());
    const qsizetype eventsBefore = host.events.size();
    run.cancel(host);
    for (int i = 0; i < 300; ++i)
        run.tick(host, options);
    EXPECT_EQ(static_cast<int>(host.frames.size()), framesBefore);
    EXPECT_EQ(host.events.mid(eventsBefore), (QStringList{QStringLiteral("passEnded"), QStringLiteral("cancelled")}));
    EXPECT_FALSE(runActive);
}

} // namespace
