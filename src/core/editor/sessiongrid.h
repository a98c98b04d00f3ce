#pragma once
// The session grid's rules without widgets: which rows are shown, the texts and
// colour roles of their cells, the selection and its widening over biofeedback
// pairs, the segment slider's steps and typed numbers and the time totals. How
// big a row or column is on screen is the view's business, not the core's.

#include "editor/segmenteditor.h"
#include "session/segmentrecord.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace corvane {

// Parameters: 0 the segment number, 1..5 start values, 6..10 finish values,
// 11 the time.
constexpr int kGridValueColumns = 12;
// Left to right the grid shows the number, the time, then each value's start
// and finish side by side; these map a column of the grid to its parameter.
int gridParamOfColumn(int column);
int gridColumnOfParam(int param);

// FillGridRows steps 1-4: the segment in the top row so that segment n is
// visible; the grid does not scroll while n is already shown, and the last page
// stays full.
int chooseTopRow(int currentTop, int n, int visibleRows, int segmentCount);
int filledRows(int visibleRows, int segmentCount);

// Background and text roles of a row (mapped to the palette by the widgets).
enum class RowRole {
    Editor,   // the segment in the editor: button face / button text
    Selected, // inside the selected range: highlight / highlight text
    Normal,   // window / window text
    Special,  // biofeedback or supplemental record: 3-D highlight / black
};
RowRole rowRole(const SegmentRecord& record, int segNum, int segmentInEditor, const SegmentRange& selection);

struct GridRowCells {
    int segNum = 0;
    std::array<QString, kGridValueColumns> text; // by column number
    bool channel2Enabled = true;                 // columns 3 and 8
    RowRole role = RowRole::Normal;
};
// Cell texts of a record: number, time text (or kind tag), values ("-" for the
// special kinds); channel 2 frequencies are enabled when ActiveFlags AND
// ModeFlags AND 3 is not 0.
GridRowCells gridRowCells(const SegmentRecord& record);

// The marker line stands above the editor's row; above the pair's first row
// when the editor holds the second record of a biofeedback pair.
int markerSegment(int segmentInEditor, SegmentKind kindInEditor);

// Widening: a range never starts on "BF Seg2" nor ends on "BF Seg1".
SegmentRange widenOverBiofeedbackPairs(SegmentRange range, int segmentCount,
                                       const std::function<SegmentKind(int)>& kindOf);

// Mouse drag over the grid: the segment under the pointer, from the anchor's
// segment and how many rows below the anchor row the pointer is (negative above).
int dragTarget(int anchorSegment, int rowOffset, int segmentCount);

// Segment slider VSlider2.
struct SliderSteps {
    int page = 1;
    int line = 1;
};
enum class StepModifier { None, Shift, Ctrl };
SliderSteps segmentSliderKeySteps(StepModifier modifier, int visibleRows, int segmentCount);
enum class SliderButton { Left, Right, Other };
int segmentSliderPageStep(SliderButton button, int segmentCount);
int segmentSliderMaximum(int segmentCount);
int segmentSliderTickInterval(int segmentCount);

// A digit typed on the segment slider collects in txtVSliderValu2.
QString appendSegmentDigit(const QString& text, int digit, int segmentCount);
// Enter or leaving the slider: the segment typed, or 0 when the text is no number.
int typedSegmentNumber(const QString& text);

// The two totals: up to and including the slider's segment, and the session.
struct TimeTrack {
    QString toSelected; // lblTimeTrack(0)
    QString total;      // lblTimeTrack(1)
};
TimeTrack computeTimeTrack(const std::vector<SegmentRecord>& records, int sliderValue);

} // namespace corvane
