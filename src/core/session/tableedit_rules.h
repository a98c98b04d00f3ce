#pragma once
// The rules that keep a session table well-formed while segments are cut,
// pasted, deleted and inserted, as functions on the table in memory. The
// editor's commands (tableedit.h) and `corvane edit` both use these, so a
// script and the editor never disagree about bytes.
//
// Well-formed table:
//   1. every "BF Seg1" is directly followed by its "BF Seg2" and every
//      "BF Seg2" directly follows a "BF Seg1";
//   2. the last record is a regular segment;
//   3. there is at least one regular segment;
//   4. two biofeedback pairs have a regular segment between them (a
//      supplemental segment does not count);
//   5. two supplemental segments have a regular segment between them (a
//      biofeedback pair does not count).
//
// Segment numbers are 1-based positions in the table. A refusal is the message
// box the user sees; nothing is changed when one is returned.

#include "seams/prompt.h"
#include "session/segmentrecord.h"
#include "session/tableedit_state.h"

#include <optional>
#include <vector>

namespace corvane {

using SegmentTable = std::vector<SegmentRecord>;
using Refusal = std::optional<PromptMessage>;

namespace TableEditMessages {
PromptMessage deletionError(int number);  // 1..6
PromptMessage insertionError(int number); // 1..3
PromptMessage markingError();
PromptMessage insertRowError();
PromptMessage pasteTooMany();
PromptMessage insertTooMany();
PromptMessage deleteQuestion();
PromptMessage replaceFailed(const QString& systemError);
} // namespace TableEditMessages

bool isWellFormedTable(const SegmentTable& table);

// The first place where a table breaks the rules above: the record (1-based)
// and the rule, in words. Nothing for a well-formed table.
struct TableFault {
    int record = 0;
    QString rule;
};
std::optional<TableFault> firstTableFault(const SegmentTable& table);

// The range start..end widened so that it never splits a biofeedback pair (a
// start on "BF Seg2" moves back, an end on "BF Seg1" moves forward), and the
// kind codes of its two ends. Refused with "Marking error (1)!" when widening
// leaves the session or finds a broken pair.
Refusal MarkBlockEnds(const SegmentTable& table, int& rangeStart, int& rangeEnd, BlockEnds& ends);

// The records start..end as the clipboard holds them, numbered from 1. The
// session's last segment loses its soft-off and last-segment bits, which
// belong to the end of a session and not to the copied segment.
SegmentTable CopyRange(const SegmentTable& table, int start, int end);

// The range that Delete removes for the segment in the editor: the segment
// itself, or its whole biofeedback pair.
Refusal EditorSegmentRange(const SegmentTable& table, int segment, int& start, int& end);

// Checks that start..end may be deleted; end grows over a "BF Seg2" that
// follows it. The first rule that fails is reported.
Refusal DeleteRangeChecked(const SegmentTable& table, int start, int& end);

// The table without start..end, renumbered.
SegmentTable DeleteRange(const SegmentTable& table, int start, int end);

// The kind codes of a block of the given kind; a pasted block has the codes
// its Copy marked.
BlockEnds blockEndsOf(InsertKind kind, const BlockEnds& pastedEnds);

// Refuses a block that would take the session beyond 500 segments.
Refusal CheckRoom(int segmentCount, int blockSize, InsertKind kind);

// Checks both junctions of a block inserted before segment insertAt; insertAt
// moves back off a "BF Seg2" so that the block never splits a pair.
Refusal CheckInsertion(const SegmentTable& table, int& insertAt, const BlockEnds& blockEnds);

// The table with block inserted before segment insertAt, renumbered. A regular
// segment moved away from position 1 loses its soft-on bits.
SegmentTable InsertBlock(const SegmentTable& table, const SegmentTable& block, int insertAt);

// The segment that Insert puts before the segment in the editor: it ramps from
// the finish values of the previous regular segment to the start values of the
// next one and takes its duration, options and flags from the next one.
Refusal TransitionSegment(const SegmentTable& table, int segmentInEditor, SegmentRecord& row);

} // namespace corvane
