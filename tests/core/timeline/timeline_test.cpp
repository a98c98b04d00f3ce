#include "segments.h"
#include "timeline/timeline.h"
#include "timeline/timewindow.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using corvane::testing::regular;
using corvane::testing::special;

namespace {

TEST(Timeline, RegularSegmentsSpanTheirPlayedTimeAndSpecialOnesAreMarkers)
{
    // The text says 0:30.0 but the device bytes say 20 s: the unit plays the bytes.
    SegmentRecord stale = regular(8, 8, " 0:20.0");
    stale.setSegTimeText(QStringLiteral(" 0:30.0"));
    const Timeline t = buildTimeline({stale, special(SegmentKind::Supplemental), regular(4, 12, " 0:10.0"),
                                      special(SegmentKind::Biofeedback1), special(SegmentKind::Biofeedback2)});
    ASSERT_EQ(t.segments.size(), 5u);
    EXPECT_EQ(t.totalTenths, 300);
    EXPECT_EQ(t.segments[0].duration, 200);
    EXPECT_TRUE(t.segments[1].isMarker());
    EXPECT_EQ(t.segments[1].start, 200);
    EXPECT_EQ(t.segments[2].start, 200);
    EXPECT_EQ(t.segments[2].finish(), 300);
    EXPECT_EQ(t.segments[4].start, 300);
    EXPECT_EQ(t.startOf(3), 200);
    EXPECT_EQ(t.finishOf(99), 300); // clamped to the last record
    EXPECT_EQ(t.startOf(0), 0);
}

TEST(Timeline, SegmentAtTime)
{
    const Timeline t = buildTimeline({regular(8, 8, " 0:20.0"), special(SegmentKind::Supplemental),
                                      regular(8, 8, " 0:10.0"), special(SegmentKind::Supplemental)});
    const std::vector<std::pair<double, int>> cases{
        {-5, 1}, {0, 1}, {199.9, 1}, {200, 3}, {299, 3}, {300, 3}, {1e9, 3}};
    for (const auto& [time, segment] : cases) {
        SCOPED_TRACE(time);
        EXPECT_EQ(t.segmentAt(time), segment);
    }
    EXPECT_EQ(buildTimeline({special(SegmentKind::Supplemental)}).segmentAt(0), 0);
}

TEST(Timeline, DamagedFrequenciesAreDrawnAtZero)
{
    SegmentRecord r = regular(8, 8);
    r.Ch1FreqStart = std::nanf("");
    r.Ch2FreqFinish = INFINITY;
    const TimelineSegment s = buildTimeline({r}).segments[0];
    EXPECT_EQ(s.ch1Start, 0.0f);
    EXPECT_EQ(s.ch1Finish, 8.0f);
    EXPECT_EQ(s.ch2Finish, 0.0f);
}

TEST(Timeline, Channel2IsInUseWithDualLFOsOrDualBinauralBeat)
{
    const std::vector<std::tuple<std::uint8_t, std::uint8_t, bool>> cases{
        {kActiveLights, kModeDualLFOs, true}, {kActiveSound, kModeDualBB, true},
        {kActiveLights, kModeDualBB, false},  {kActiveSound, kModeDualLFOs, false},
        {kActiveLights | kActiveSound, 0, false}};
    for (const auto& [active, mode, inUse] : cases) {
        SegmentRecord r;
        r.ActiveFlags = active;
        r.ModeFlags = mode;
        EXPECT_EQ(channel2InUse(r), inUse) << int(active) << "/" << int(mode);
        EXPECT_EQ(buildTimeline({r}).segments[0].ch2InUse, inUse);
    }
}

TEST(FrequencyScale, LogarithmicFromHalfToFiftyHertz)
{
    const std::vector<std::pair<double, double>> cases{{0.5, 0.0}, {5.0, 0.5}, {50.0, 1.0}, {0.0, 0.0}, {51.1, 1.0},
                                                     {-3.0, 0.0}, {std::nan(""), 0.0}, {HUGE_VAL, 0.0}};
    for (const auto& [hz, unit] : cases)
        EXPECT_NEAR(frequencyToUnit(hz), unit, 1e-12) << hz;
    for (double hz : {0.5, 3.9, 8.0, 15.0, 25.0, 50.0})
        EXPECT_NEAR(unitToFrequency(frequencyToUnit(hz)), hz, 1e-9);
    // The bands tile the scale from bottom to top.
    const auto& bands = brainwaveBands();
    EXPECT_EQ(bands.front().low, kScaleLowHz);
    EXPECT_EQ(bands.back().high, kScaleHighHz);
    for (std::size_t i = 1; i < bands.size(); ++i)
        EXPECT_EQ(bands[i].low, bands[i - 1].high);
}

TEST(TimeWindow, ZoomKeepsTheTimeUnderThePointer)
{
    const TimeWindow all = wholeSession(6000);
    const TimeWindow in = zoomWindow(all, 1500, 0.5, 6000);
    EXPECT_DOUBLE_EQ(in.span, 3000);
    EXPECT_DOUBLE_EQ(in.start, 750); // 1500 stays at a quarter of the window
    // Zooming out again cannot leave the session.
    EXPECT_EQ(zoomWindow(in, 1500, 4, 6000), all);
    // Zooming in stops at ten seconds.
    EXPECT_DOUBLE_EQ(zoomWindow(all, 3000, 0.0001, 6000).span, kMinWindowTenths);
    // A session shorter than that is shown whole.
    EXPECT_EQ(zoomWindow(wholeSession(50), 20, 0.1, 50), wholeSession(50));
    // Near the end the window stays inside.
    const TimeWindow end = zoomWindow(all, 6000, 0.1, 6000);
    EXPECT_DOUBLE_EQ(end.finish(), 6000);
}

TEST(TimeWindow, FollowMovesAsLittleAsNeeded)
{
    const TimeWindow w{1000, 1000};
    const std::vector<std::tuple<double, double, double>> cases{
        {1200, 1500, 1000}, // already shown
        {500, 700, 500},    // before: starts at the range
        {1800, 2300, 1300}, // after: ends at the range
        {0, 4000, 0},       // wider than the window: starts at the range
        {5900, 6000, 5000}, // the end of the session
    };
    for (const auto& [first, last, start] : cases) {
        SCOPED_TRACE(first);
        const TimeWindow moved = followRange(w, first, last, 6000);
        EXPECT_DOUBLE_EQ(moved.start, start);
        EXPECT_DOUBLE_EQ(moved.span, 1000);
    }
    // A window from a longer session shrinks into a shorter one.
    EXPECT_EQ(followRange(w, 0, 10, 400), wholeSession(400));
}

} // namespace
