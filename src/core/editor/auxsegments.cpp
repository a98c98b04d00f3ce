/*
 * Turns biofeedback blocks and supplemental values into record lists and puts them into a session
 * table. Insertion clamps its position, runs the room check and then the insertion check, and
 * builds a new table only when both pass.
 */
#include "editor/auxsegments.h"

#include <algorithm>

namespace corvane {

SegmentTable biofeedbackBlockRecords(const BiofeedbackBytes& block)
{
    const auto [first, second] = biofeedbackRecords(block);
    return {first, second};
}

SegmentTable supplementalBlockRecords(const SupplementalValues& values) { return {supplementalRecord(values)}; }

int auxInsertPosition(const SegmentTable& table, int segmentInEditor)
{
    // The upper bound is at least 1, so an empty table gives 1; with 5 records, 0 gives 1 and 9
    // gives 5.
    return std::clamp(segmentInEditor, 1, std::max(static_cast<int>(table.size()), 1));
}

Refusal insertAuxRecords(const SegmentTable& table, int segmentInEditor, const SegmentTable& records,
                         InsertKind kind, SegmentTable& result)
{
    int insertAt = auxInsertPosition(table, segmentInEditor);
    if (Refusal refusal = CheckRoom(static_cast<int>(table.size()), static_cast<int>(records.size()), kind))
        return refusal;
    if (Refusal refusal = CheckInsertion(table, insertAt, blockEndsOf(kind, {})))
        return refusal;
    result = InsertBlock(table, records, insertAt);
    return std::nullopt;
}

SegmentTable replaceAuxRecords(SegmentTable table, int first, const SegmentTable& records)
{
    for (int i = 0; i < static_cast<int>(records.size()); ++i) {
        const int n = first + i;
        // Stops at the first position past the table, so surplus records are dropped and the table
        // never grows.
        if (n < 1 || n > static_cast<int>(table.size()))
            break;
        table[n - 1] = records[i];
        table[n - 1].SegNum = static_cast<std::int16_t>(n);
    }
    return table;
}

} // namespace corvane
