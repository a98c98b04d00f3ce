#pragma once
// Whole-table operations on records in memory, shared by the editor's commands
// and the command-line tool so both give the same bytes.

#include "session/segmentencoding.h"
#include "session/segmentrecord.h"

#include <vector>

namespace corvane {

// The records of a new session of count copies of the template, numbered 1..count
// (not yet normalized).
std::vector<SegmentRecord> newSessionRecords(int count, const SegmentRecord& templ = defaultSegment());

// The normalize loop of open, save and save as over a whole table.
void normalizeRecords(std::vector<SegmentRecord>& records, bool segmentRunActive = false,
                      bool insertInProgress = false);

} // namespace corvane
