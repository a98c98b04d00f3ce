/*
 * Keeps the editor position and the table selection inside the session, and stretches a range so
 * it never splits a biofeedback pair. applySelectBoundary reads the panel texts, falls back to the
 * current bounds and orders them. It then calls widenSelection, which looks up each boundary
 * segment's kind through the table.
 */
#include "session/selection.h"

#include "session/segmentencoding.h"

#include <algorithm>
#include <cmath>

namespace corvane {

void ClampSelection(SessionState& state)
{
    // An empty session still clamps to 1..1, since std::clamp needs its low bound not above its
    // high bound.
    const int count = std::max(state.segmentCount, 1);
    state.segmentInEditor = std::clamp(state.segmentInEditor, 1, count);
    state.selectionStart = std::clamp(state.selectionStart, 1, count);
    // Finish is clamped from the new start, so start <= finish holds afterwards.
    state.selectionFinish = std::clamp(state.selectionFinish, state.selectionStart, count);
}

void widenSelection(int& start, int& finish, int segmentCount, const std::function<SegmentKind(int)>& kindOf)
{
    // One step is enough because a "BF Seg2" directly follows its "BF Seg1". The bounds checks
    // keep every kindOf call inside 1..segmentCount.
    if (start > 1 && start <= segmentCount && kindOf(start) == SegmentKind::Biofeedback2)
        --start;
    if (finish >= 1 && finish < segmentCount && kindOf(finish) == SegmentKind::Biofeedback1)
        ++finish;
}

void widenSelection(const SegmentTable& table, int& start, int& finish)
{
    // n is 1-based, so segment n is table[n - 1].
    widenSelection(start, finish, static_cast<int>(table.size()),
                   [&table](int n) { return table[n - 1].kind(); });
}

void selectAll(SessionState& state)
{
    state.selectionStart = 1;
    state.selectionFinish = std::max(state.segmentCount, 1);
}

void applySelectBoundary(SessionState& state, const SegmentTable& table, QStringView startText,
                         QStringView finishText)
{
    const int count = state.segmentCount;
    double start = leadingNumber(startText);
    double finish = leadingNumber(finishText);
    if (start < 1 || start > count)
        start = state.selectionStart;
    if (finish < 1 || finish > count)
        finish = state.selectionFinish;
    if (finish < start)
        start = finish;
    // Fractions are cut: "3.7" selects segment 3.
    int first = static_cast<int>(std::floor(start));
    int last = static_cast<int>(std::floor(finish));
    widenSelection(table, first, last);
    state.selectionStart = first;
    state.selectionFinish = last;
}

} // namespace corvane
