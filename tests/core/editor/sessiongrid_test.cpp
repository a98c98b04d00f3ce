/*
 * Tests the pure helpers behind the session grid: choosing the top row so the current segment
 * stays in view, the cells and roles of each row, and widening a selection so it never cuts a
 * biofeedback pair. It also covers typed segment numbers, slider steps and the running time
 * totals.
 */
#include "editor/sessiongrid.h"
#include "support/testworkspace.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

TEST(SessionGrid, TopRowKeepsTheSegmentVisibleAndTheLastPageFull)
{
    // The arguments are the current top row, the segment, the visible rows and the segment count;
    // segment 50 of 50 with 10 rows gives 50 - 10 + 1 = 41.
    EXPECT_EQ(chooseTopRow(1, 50, 10, 50), 41);  // moving to the last segment
    EXPECT_EQ(chooseTopRow(41, 45, 10, 50), 41); // visible: no scrolling
    EXPECT_EQ(chooseTopRow(41, 12, 10, 50), 12); // above: it becomes the top row
    // Segment 38 lies above top row 41, but 38 as the top would leave the last page short, so the
    // top becomes 42 - 10 + 1 = 33.
    EXPECT_EQ(chooseTopRow(41, 38, 10, 42), 33); // after deleting near the end: last full page
    EXPECT_EQ(chooseTopRow(5, 3, 10, 6), 1);     // fewer segments than rows
    EXPECT_EQ(filledRows(10, 6), 6);
}

TEST(SessionGrid, CellsOfRegularAndSpecialRecords)
{
    SegmentRecord r = regularSegment(7);
    r.Ch1FreqStart = 7.83f;
    r.ActiveFlags = kActiveLights;
    r.ModeFlags = 0;
    GridRowCells cells = gridRowCells(r);
    EXPECT_EQ(cells.text[0], QStringLiteral("7"));
    EXPECT_EQ(cells.text[1], QStringLiteral("7.83"));
    EXPECT_EQ(cells.text[2], QStringLiteral("15"));
    EXPECT_EQ(cells.text[5], QStringLiteral("150"));
    EXPECT_EQ(cells.text[11], QStringLiteral(" 0:20.0"));
    // Channel 2 cells are enabled only when Dual LFOs or Dual B B is set in ModeFlags.
    EXPECT_FALSE(cells.channel2Enabled); // no Dual LFOs, no Dual B B
    r.ModeFlags = kModeDualLFOs;
    EXPECT_TRUE(gridRowCells(r).channel2Enabled);

    cells = gridRowCells(specialSegment(SegmentKind::Supplemental, 3));
    EXPECT_EQ(cells.text[11], QStringLiteral("SpclSeg"));
    for (int c = 1; c <= 10; ++c)
        EXPECT_EQ(cells.text[c], QStringLiteral("-"));
}

TEST(SessionGrid, RowRolesAndMarker)
{
    const SegmentRange sel{3, 6};
    // The editor role beats the selection on the editor's segment, and a special record shows as
    // Special even inside the selection.
    EXPECT_EQ(rowRole(regularSegment(4), 4, 4, sel), RowRole::Editor);
    EXPECT_EQ(rowRole(regularSegment(5), 5, 4, sel), RowRole::Selected);
    EXPECT_EQ(rowRole(regularSegment(8), 8, 4, sel), RowRole::Normal);
    EXPECT_EQ(rowRole(specialSegment(SegmentKind::Biofeedback1, 5), 5, 4, sel), RowRole::Special);
    // A marker on a BF Seg2 moves up to its BF Seg1, one segment earlier.
    EXPECT_EQ(markerSegment(6, SegmentKind::Biofeedback2), 5);
    EXPECT_EQ(markerSegment(6, SegmentKind::Regular), 6);
}

TEST(SessionGrid, SelectionIsWidenedOverBiofeedbackPairs)
{
    // 1 regular, 2-3 pair, 4 regular, 5-6 pair, 7 regular
    const SegmentKind kinds[] = {SegmentKind::Regular, SegmentKind::Regular, SegmentKind::Biofeedback1,
                                 SegmentKind::Biofeedback2, SegmentKind::Regular, SegmentKind::Biofeedback1,
                                 SegmentKind::Biofeedback2, SegmentKind::Regular};
    // kinds is indexed by segment number, so entry 0 is a placeholder.
    auto kindOf = [&](int n) { return kinds[n]; };
    // Segment 3 is the second record of the 2-3 pair and segment 5 the first of the 5-6 pair, so
    // the range widens to 2 to 6; a range whose ends lie outside pairs is unchanged.
    SegmentRange r = widenOverBiofeedbackPairs({3, 5}, 7, kindOf);
    EXPECT_EQ(r.start, 2);
    EXPECT_EQ(r.finish, 6);
    r = widenOverBiofeedbackPairs({1, 4}, 7, kindOf);
    EXPECT_EQ(r.start, 1);
    EXPECT_EQ(r.finish, 4);
}

TEST(SessionGrid, TypedSegmentNumbers)
{
    auto type = [](const char* digits, int count) {
        QString text;
        for (const char* d = digits; *d; ++d)
            text = appendSegmentDigit(text, *d - '0', count);
        return text;
    };
    EXPECT_EQ(type("73", 500), QStringLiteral("73"));
    // A number that would exceed the count is replaced by the count, so 731 becomes 500. Digits
    // stop at the count's width, so a fourth digit after 000 is dropped. The text 000 is read as
    // segment 1, while empty text gives 0.
    EXPECT_EQ(type("731", 500), QStringLiteral("500"));
    EXPECT_EQ(type("0001", 500), QStringLiteral("000"));
    EXPECT_EQ(type("99", 50), QStringLiteral("50"));
    EXPECT_EQ(typedSegmentNumber(QStringLiteral("000")), 1);
    EXPECT_EQ(typedSegmentNumber(QString()), 0);
}

TEST(SessionGrid, SegmentSliderSteps)
{
    EXPECT_EQ(segmentSliderKeySteps(StepModifier::None, 12, 500).page, 12);
    EXPECT_EQ(segmentSliderKeySteps(StepModifier::Shift, 12, 500).line, 100);
    EXPECT_EQ(segmentSliderKeySteps(StepModifier::Ctrl, 12, 500).line, 167);
    EXPECT_EQ(segmentSliderKeySteps(StepModifier::Shift, 12, 2).page, 1); // 0.5 -> 0 -> at least 1
    EXPECT_EQ(segmentSliderPageStep(SliderButton::Left, 10), 2);          // 2.5 -> 2 (halves to even)
    EXPECT_EQ(segmentSliderPageStep(SliderButton::Right, 10), 5);
    EXPECT_EQ(segmentSliderPageStep(SliderButton::Other, 10), 1);
    EXPECT_EQ(segmentSliderMaximum(2), 3);
    EXPECT_EQ(segmentSliderTickInterval(500), 34);
}

TEST(SessionGrid, TimeTotals)
{
    SegmentRecord r = regularSegment();
    // At scale 0 each code unit is one tenth of a second.
    r.CodeTime = 199; // 19.9 s
    r.CodeScale &= ~3;
    std::vector<SegmentRecord> records(3, r);
    records.push_back(specialSegment(SegmentKind::Supplemental, 4));
    TimeTrack t = computeTimeTrack(records, 1);
    // Totals are shown rounded to whole seconds, so 19.9 s reads 00:00:20.
    EXPECT_EQ(t.toSelected, QStringLiteral("00:00:20"));
    records[0].CodeTime = 201; // 599 tenths in all
    t = computeTimeTrack(records, 4);
    // 599 tenths round to 60 seconds without carrying into the minutes, and the supplemental
    // record at 4 adds no time, so the time up to it equals the total.
    EXPECT_EQ(t.total, QStringLiteral("00:00:60"));
    EXPECT_EQ(t.toSelected, t.total);

    SegmentRecord tenMinutes = regularSegment();
    tenMinutes.CodeTime = 93;
    // At scale 3 one code unit is 64 tenths.
    tenMinutes.CodeScale = (tenMinutes.CodeScale & ~3) | 3; // 93 x 64 = 5952 tenths
    std::vector<SegmentRecord> hour(6, tenMinutes);
    hour.push_back(regularSegment());
    hour.back().CodeTime = 72; // 6 x 5952 + 72 x 4 = 36000
    hour.back().CodeScale = (hour.back().CodeScale & ~3) | 1;
    EXPECT_EQ(computeTimeTrack(hour, 7).total, QStringLiteral("01:00:00"));
    EXPECT_EQ(computeTimeTrack(hour, 7).toSelected, QStringLiteral("01:00:00"));
}
