/*
 * Tests the timeline painter and its geometry. Encoded and special segment records are built into
 * a Timeline, drawn into images, and hit-tested through TimelineGeometry. Its xAt and yAt map
 * tenths of a second and hertz to points, and segmentAt, timeAt and onFlickerBand map points back.
 */
#include "session/segmentencoding.h"
#include "support/testworkspace.h"
#include "ui/timeline/painter/timelinepainter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::test;

namespace {

// Returns a copy of r after EncodeSegment has run on it, so an encoded record can be written
// inline in an initializer list.
SegmentRecord encoded(SegmentRecord r)
{
    EncodeSegment(r);
    return r;
}

// Sessions a file can hold, however odd: each draws into an image of exactly
// the asked size.
TEST(TimelinePainter, AnySessionDrawsAtTheAskedSize)
{
    // NaN and infinite frequencies, the lowest int16 pitch and the highest byte brightness go in
    // unencoded; the test asks only that the image keeps its size.
    SegmentRecord damaged = regularSegment(1);
    damaged.Ch1FreqStart = std::nanf("");
    damaged.Ch1FreqFinish = INFINITY;
    damaged.PitchStart = -32768;
    damaged.Ch1BriteStart = 255;
    SegmentRecord silent = regularSegment(2);
    // A second oddity beside the damaged one, so that session holds two unusual records.
    silent.CodeTime = 0; // plays no time at all
    const std::vector<std::pair<const char*, std::vector<SegmentRecord>>> sessions{
        {"one segment", {encoded(regularSegment(1))}},
        {"only special records", {specialSegment(SegmentKind::Supplemental), specialSegment(SegmentKind::Biofeedback1, 2)}},
        {"damaged values", {damaged, silent}},
    };
    for (const auto& [name, records] : sessions) {
        // A square image, a wide one and a very wide short one.
        for (const QSize size : {QSize(200, 200), QSize(1200, 400), QSize(3000, 250)}) {
            SCOPED_TRACE(name);
            const QImage image = ui::renderTimelineImage(buildTimeline(records), size);
            EXPECT_EQ(image.size(), size);
        }
    }
}

TEST(TimelinePainter, GeometryFindsSegmentsMarkersAndTheFlickerBand)
{
    const Timeline t = buildTimeline({encoded(regularSegment(1)), specialSegment(SegmentKind::Supplemental, 2),
                                      encoded(regularSegment(3))});
    // The window spans the whole session, so every segment and marker lies on the plot.
    const ui::TimelineGeometry g(QSizeF(600, 300), wholeSession(t.totalTenths));
    const double y = g.yAt(8);
    // A regular segment plays 200 tenths, so 100 falls in segment 1 and 300 in segment 3. The
    // special record 2 takes no time and stands as a marker at 200.
    EXPECT_EQ(g.segmentAt(t, {g.xAt(100), y}), 1);
    EXPECT_EQ(g.segmentAt(t, {g.xAt(300), y}), 3);
    EXPECT_EQ(g.segmentAt(t, {g.xAt(200) - 2, y}), 2); // the marker wins near its line
    // A point left of the plot hits nothing, which segmentAt reports as 0.
    EXPECT_EQ(g.segmentAt(t, {g.plot().left() - 20, y}), 0);
    // timeAt undoes xAt, so the round trip gives back the time to within rounding.
    EXPECT_NEAR(g.timeAt(g.xAt(123)), 123, 1e-9);

    // The band runs from 15 to 25 Hz with both ends inside, so 14.5 and 26 fall outside it.
    EXPECT_TRUE(g.onFlickerBand({g.xAt(100), g.yAt(15)}));
    EXPECT_TRUE(g.onFlickerBand({g.xAt(100), g.yAt(25)}));
    EXPECT_FALSE(g.onFlickerBand({g.xAt(100), g.yAt(14.5)}));
    EXPECT_FALSE(g.onFlickerBand({g.xAt(100), g.yAt(26)}));
    // Higher frequencies are higher up, and the pitch lane lies under the plot.
    EXPECT_LT(g.yAt(30), g.yAt(4));
    EXPECT_GT(g.pitchLane().top(), g.plot().bottom());
}

} // namespace
