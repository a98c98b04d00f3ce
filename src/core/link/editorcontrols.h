#pragma once
// The option controls of the segment editor as they stand right after a record
// has been loaded into it: check boxes and sound table from the flag bytes, the
// enabling rule of "Dual B B", and whether the segment is the session's last.

#include "session/segmentencoding.h"
#include "session/segmentrecord.h"

namespace corvane {

// "Dual B B" (chkSegCtrl 10) is enabled only while "Bin. Beat" (7) is enabled
// and checked; "Bin. Beat" is enabled only while sound "Active" (4) is checked.
bool dualBBEnabledFor(const EditorControls& controls);

// segNum: the number shown as the editor's segment number; segmentCount: SegmentCount.
EditorControls editorControlsFromRecord(const SegmentRecord& record, int segNum, int segmentCount);

} // namespace corvane
