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
//   ChangeAlreadySent        changeAlreadySent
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
    bool changeAlreadySent = false;
    bool realtimeSendPending = false;
    bool insertMarkActive = false;
    int visibleRows = 10;

    SegmentRecord work;

    // The row being edited is the finish row for parameters 6 to 11 and the
    // start row otherwise; live sending shows the values of that row.
    bool finishRowActive() const { return (currentParam - 1) / 5 != 0; }
};

} // namespace corvane
