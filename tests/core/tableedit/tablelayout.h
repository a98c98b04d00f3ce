#pragma once
// Small session tables written as letters: R regular, B biofeedback pair (two
// records), S supplemental segment, 1 / 2 a lone "BF Seg1" / "BF Seg2".
// Every record carries its original position in PitchStart (1000 + position),
// so a test can see where it went.

#include "session/segmentrecord.h"
#include "session/tableedit_rules.h"
#include "support/testworkspace.h"

#include <string>
#include <string_view>

namespace corvane::test {

inline SegmentRecord tagged(SegmentRecord record, int position)
{
    record.PitchStart = static_cast<std::int16_t>(1000 + position);
    record.SegNum = static_cast<std::int16_t>(position);
    return record;
}

inline SegmentTable tableOf(std::string_view layout)
{
    SegmentTable table;
    auto add = [&table](SegmentRecord r) { table.push_back(tagged(r, static_cast<int>(table.size()) + 1)); };
    for (char c : layout) {
        switch (c) {
        case 'R': add(regularSegment()); break;
        case 'S': add(specialSegment(SegmentKind::Supplemental)); break;
        case 'B':
            add(specialSegment(SegmentKind::Biofeedback1));
            add(specialSegment(SegmentKind::Biofeedback2));
            break;
        case '1': add(specialSegment(SegmentKind::Biofeedback1)); break;
        case '2': add(specialSegment(SegmentKind::Biofeedback2)); break;
        default: break;
        }
    }
    return table;
}

// The layout letters of a table, a pair written as B.
inline std::string layoutOf(const SegmentTable& table)
{
    std::string out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        switch (table[i].kind()) {
        case SegmentKind::Regular: out += 'R'; break;
        case SegmentKind::Supplemental: out += 'S'; break;
        case SegmentKind::Biofeedback1:
            if (i + 1 < table.size() && table[i + 1].kind() == SegmentKind::Biofeedback2) {
                out += 'B';
                ++i;
            } else {
                out += '1';
            }
            break;
        case SegmentKind::Biofeedback2: out += '2'; break;
        }
    }
    return out;
}

// Original positions (PitchStart - 1000) of the records, e.g. "1 2 5".
inline std::string originsOf(const SegmentTable& table)
{
    std::string out;
    for (const auto& r : table)
        out += (out.empty() ? "" : " ") + std::to_string(r.PitchStart - 1000);
    return out;
}

} // namespace corvane::test
