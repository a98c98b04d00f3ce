/*
 * Builds and normalizes whole record tables in memory, without touching any file.
 */
#include "session/sessionbuilder.h"

namespace corvane {

std::vector<SegmentRecord> newSessionRecords(int count, const SegmentRecord& templ)
{
    // A count of zero or below gives an empty table, and the loop then runs no times.
    std::vector<SegmentRecord> records(static_cast<std::size_t>(std::max(count, 0)), templ);
    for (int i = 0; i < count; ++i)
        records[i].SegNum = static_cast<std::int16_t>(i + 1);
    return records;
}

void normalizeRecords(std::vector<SegmentRecord>& records, bool segmentRunActive, bool insertInProgress)
{
    NormalizeContext context;
    context.segmentCount = static_cast<int>(records.size());
    context.segmentRunActive = segmentRunActive;
    context.insertInProgress = insertInProgress;
    // softOnPending starts true for each table, and NormalizeSegment may clear it, so records are
    // passed strictly in order 1..count.
    context.softOnPending = true;
    for (std::size_t i = 0; i < records.size(); ++i)
        NormalizeSegment(records[i], static_cast<int>(i + 1), context);
}

} // namespace corvane
