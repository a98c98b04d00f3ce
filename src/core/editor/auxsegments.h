#pragma once
// Insertion and update of the special segments that the biofeedback and
// supplemental command editors make, on a session table in memory. The
// command line uses these directly; the editor inserts through the table
// editor (which uses the same rules) and updates records in place.

#include "editor/biofeedbackblock.h"
#include "editor/supplementalblock.h"
#include "session/tableedit_rules.h"

namespace corvane {

// The records of a biofeedback pair or of a supplemental command.
SegmentTable biofeedbackBlockRecords(const BiofeedbackBytes& block);
SegmentTable supplementalBlockRecords(const SupplementalValues& values);

// The position the editors insert at: the segment in the editor, kept inside
// 1 .. SegmentCount.
int auxInsertPosition(const SegmentTable& table, int segmentInEditor);

// Inserts `records` (a pair or one supplemental record) before the segment in
// the editor by the insertion rules, renumbered. A refusal leaves `result` alone.
Refusal insertAuxRecords(const SegmentTable& table, int segmentInEditor, const SegmentTable& records,
                         InsertKind kind, SegmentTable& result);

// The table with the records replaced from position `first` on, numbered.
SegmentTable replaceAuxRecords(SegmentTable table, int first, const SegmentTable& records);

} // namespace corvane
