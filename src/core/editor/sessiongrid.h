#pragma once
// The session grid's rules without widgets: which rows are shown, the texts and
// colour roles of their cells, the selection and its widening over biofeedback
// pairs, the segment slider's steps and typed numbers, the time totals and the
// number of visible rows.

#include "editor/segmenteditor.h"
#include "session/segmentrecord.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

namespace corvane {

constexpr int kGridColumns = 16; // 12 shown, 12..15 exist but stay hidden
constexpr int kGridShownColumns = 12;
constexpr int kRowPitchTwips = 270;
constexpr int kCellHeightTwips = 240;

// Left edge and width (1/1440 inch) of grid column c (0..11).
struct ColumnPlace {
    int left;
    int width;
};
ColumnPlace gridColumnPlace(int column);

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
    std::array<QString, kGridShownColumns> text; // by column number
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
// segment and the pointer's vertical offset within the anchor cell.
int dragTarget(int anchorSegment, int offsetPixels, int rowPitchPixels, int segmentCount);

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

// VisibleRows for a window: as many rows as fit into the height left for the
// grid, between 3 and 25.
int visibleRowsForHeight(int gridHeightTwips);

} // namespace corvane
