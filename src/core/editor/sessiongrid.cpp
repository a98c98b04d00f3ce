/*
 * Free functions for the grid's rules, working on plain numbers and SegmentRecords: mapping
 * columns to parameters, scrolling so a segment stays in view, row roles and cell texts, the
 * segment slider's steps and typed numbers, and the time totals. None of them keeps state between
 * calls; each result depends only on its arguments.
 */
#include "editor/sessiongrid.h"

#include "editor/editorfields.h"
#include "editor/editorstate.h"
#include "editor/valuekind.h"
#include "session/selection.h"
#include "session/sessiontime.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {
// Column c shows parameter kParamOfColumn[c]. For example, column 4 is parameter 2, the second
// start value, and column 5 is parameter 7, its finish value.
constexpr int kParamOfColumn[kGridValueColumns] = {0, 11, 1, 6, 2, 7, 3, 8, 4, 9, 5, 10};
} // namespace

int gridParamOfColumn(int column)
{
    // Any column outside 0..11 maps to -1.
    return column >= 0 && column < kGridValueColumns ? kParamOfColumn[column] : -1;
}

int gridColumnOfParam(int param)
{
    for (int column = 0; column < kGridValueColumns; ++column)
        if (kParamOfColumn[column] == param)
            return column;
    return -1;
}

int filledRows(int visibleRows, int segmentCount)
{
    return std::max(0, std::min(visibleRows, segmentCount));
}

int chooseTopRow(int currentTop, int n, int visibleRows, int segmentCount)
{
    const int rows = filledRows(visibleRows, segmentCount);
    // With no rows to fill, the top is segment 1.
    if (rows == 0)
        return 1;
    int top = std::max(currentTop, 1);
    int bottom = top + rows - 1;
    // A top that would leave blank rows below the last segment is pulled back so the last page
    // stays full. With 25 segments and 10 rows, a top of 20 becomes 16.
    if (bottom > segmentCount) {
        bottom = segmentCount;
        top = std::max(segmentCount - rows + 1, 1);
    }
    // The grid scrolls only when n lies outside top..bottom. Above it, n becomes the top row;
    // below it, n becomes the bottom row. With top 1, 10 rows and n 14, the top becomes 5.
    if (n < top)
        top = n;
    else if (n > bottom)
        top = n - visibleRows + 1;
    return std::max(top, 1);
}

RowRole rowRole(const SegmentRecord& record, int segNum, int segmentInEditor, const SegmentRange& selection)
{
    if (!record.isRegular())
        return RowRole::Special;
    if (segNum == segmentInEditor)
        return RowRole::Editor;
    if (segNum >= selection.start && segNum <= selection.finish)
        return RowRole::Selected;
    return RowRole::Normal;
}

GridRowCells gridRowCells(const SegmentRecord& record)
{
    GridRowCells row;
    row.segNum = record.SegNum;
    row.text[0] = QString::number(record.SegNum);
    row.text[kTimeParam] = record.segTimeText();
    const bool regular = record.isRegular();
    for (int c = 1; c <= 10; ++c)
        row.text[c] = regular ? paramText(record, c) : QStringLiteral("-");
    // Rows that are not regular keep the channel 2 columns enabled whatever their flags hold.
    row.channel2Enabled = !regular || (record.ActiveFlags & record.ModeFlags & 3) != 0;
    return row;
}

int markerSegment(int segmentInEditor, SegmentKind kindInEditor)
{
    // Segment 1 is never moved back, so the marker cannot land on segment 0.
    if (kindInEditor == SegmentKind::Biofeedback2 && segmentInEditor > 1)
        return segmentInEditor - 1;
    return segmentInEditor;
}

SegmentRange widenOverBiofeedbackPairs(SegmentRange range, int segmentCount,
                                       const std::function<SegmentKind(int)>& kindOf)
{
    widenSelection(range.start, range.finish, segmentCount, kindOf);
    return range;
}

int dragTarget(int anchorSegment, int rowOffset, int segmentCount)
{
    return std::clamp(anchorSegment + rowOffset, 1, std::max(segmentCount, 1));
}

namespace {
int stepOf(double value)
{
    // Never below 1, so small sessions still step. With 3 segments, 3 / 4 = 0.75 rounds to 1; with
    // 1 segment, 0.25 rounds to 0 and is raised to 1.
    return std::max(roundHalfEven(value), 1);
}
} // namespace

SliderSteps segmentSliderKeySteps(StepModifier modifier, int visibleRows, int segmentCount)
{
    switch (modifier) {
    // Shift gives a quarter page and a fifth line; Ctrl gives a half and a third. With 40
    // segments, Shift gives {10, 8} and Ctrl gives {20, 13}.
    case StepModifier::Shift: return {stepOf(segmentCount / 4.0), stepOf(segmentCount / 5.0)};
    case StepModifier::Ctrl: return {stepOf(segmentCount / 2.0), stepOf(segmentCount / 3.0)};
    case StepModifier::None: break;
    }
    // Without a modifier, a page is one screen of rows, at least 1, and a line is one segment.
    return {std::max(visibleRows, 1), 1};
}

int segmentSliderPageStep(SliderButton button, int segmentCount)
{
    switch (button) {
    case SliderButton::Left: return stepOf(segmentCount / 4.0);
    case SliderButton::Right: return stepOf(segmentCount / 2.0);
    case SliderButton::Other: break;
    }
    return 1;
}

int segmentSliderMaximum(int segmentCount)
{
    return std::max(segmentCount, 3);
}

int segmentSliderTickInterval(int segmentCount)
{
    // One tick per 15 segments, plus one: 14 segments give 1 and 45 give 4.
    return segmentCount / 15 + 1;
}

QString appendSegmentDigit(const QString& text, int digit, int segmentCount)
{
    // The value is clamped first and the length second. With 120 segments, "12" plus 5 gives
    // "125", which becomes "120". A fourth character is always cut, so the text holds at most
    // three digits.
    QString next = text + QChar(u'0' + digit);
    if (next.toInt() > segmentCount)
        next = QString::number(segmentCount);
    if (next.size() >= 4)
        next.chop(1);
    return next;
}

int typedSegmentNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok)
        return 0;
    // A typed 0 or a negative number counts as segment 1. Only text that is no number, the empty
    // text included, gives 0.
    return std::max(n, 1);
}

TimeTrack computeTimeTrack(const std::vector<SegmentRecord>& records, int sliderValue)
{
    long long toSelected = 0;
    long long total = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const int tenths = recordTenths(records[i]);
        total += tenths;
        // Records with an index below sliderValue go into the first total, so slider value 3 sums
        // segments 1 to 3. Both sums use long long.
        if (static_cast<int>(i) < sliderValue)
            toSelected += tenths;
    }
    return {formatTotalTime(toSelected), formatTotalTime(total)};
}


} // namespace corvane
