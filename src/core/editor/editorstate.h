#pragma once
// State of the segment editor and the session grid, shared with the real-time
// sending of the editor segment (which must stay quiet while EditorLoading or
// DragInProgress is set).
//
//   document name            field
//   CurrentParam             currentParam (and currentButton, the mouse button of that press)
//   EditingParam             editingParam (-1 while no value slider is shown)
//   SetAllMode               setAllMode
//   EditorLoading            editorLoading
//   DragInProgress           dragInProgress
//   ChangeAlreadySent        (none: a value change is encoded, stored and sent once)
//   RealtimeSendPending      realtimeSendPending
//   InsertMarkActive         insertMarkActive
//   VisibleRows              visibleRows
//   work record (editor)     work: the editor segment as last encoded by SendEditorSegment

#include "session/segmentrecord.h"

namespace corvane {

constexpr int kMinVisibleRows = 3;
constexpr int kMaxVisibleRows = 25;

struct EditorState {
    int currentParam = 1;
    int currentButton = 0; // Qt::MouseButton of the press that chose currentParam
    int editingParam = -1;
    bool setAllMode = false;
    bool editorLoading = false;
    bool dragInProgress = false;
    bool realtimeSendPending = false;
    bool insertMarkActive = false;
    int visibleRows = 10;
    // The hidden tools mode (HiddenToolsMode): off at every start.
    bool hiddenToolsMode = false;

    // The row the segment editor highlights (MarkActiveRow): the row being
    // edited. The live send shows this row, so the unit always shows what the
    // editor highlights, whichever field was clicked last.
    bool finishRowHighlighted = false;

    SegmentRecord work;

    // The row a parameter belongs to: the finish row for parameters 6 to 10,
    // the start row for 1 to 5. The number (0) and the time (11) belong to
    // neither and leave the highlight where it is.
    static bool isRowParam(int param) { return param >= 1 && param <= 10; }
    bool finishRowActive() const { return isRowParam(currentParam) ? currentParam >= 6 : finishRowHighlighted; }

    // The live send stays quiet while the editor is loading a segment or a
    // slider's thumb is being dragged (the drag sends once, when it ends).
    bool liveSendSuppressed() const { return editorLoading || dragInProgress; }
};

} // namespace corvane
