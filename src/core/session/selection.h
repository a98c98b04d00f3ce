#pragma once
// The selected range of the session table (lblStrtSeg / lblFinSeg, kept in
// SessionState::selectionStart / selectionFinish). A selection never starts on
// a "BF Seg2" nor ends on a "BF Seg1".

#include "session/sessionstate.h"
#include "session/tableedit_rules.h"

#include <QStringView>
#include <functional>

namespace corvane {

// Keeps the segment in the editor and the selection inside 1..SegmentCount
// with start <= finish.
void ClampSelection(SessionState& state);

// A start on "BF Seg2" moves one back, a finish on "BF Seg1" one forward.
// kindOf(n) gives the kind of segment n (1..segmentCount).
void widenSelection(int& start, int& finish, int segmentCount, const std::function<SegmentKind(int)>& kindOf);
void widenSelection(const SegmentTable& table, int& start, int& finish);

// Select All: start 1, finish SegmentCount.
void selectAll(SessionState& state);

// cmdOkSB of the selection panel with the texts of txtStrtSeg and txtFinSeg.
// A number outside the session keeps the current label; a finish below the
// start pulls the start down to it; the range is then widened over pairs.
void applySelectBoundary(SessionState& state, const SegmentTable& table, QStringView startText,
                         QStringView finishText);

} // namespace corvane
