#pragma once
// Small builders of session records for the timeline and check tests.

#include "session/segmentencoding.h"
#include "session/segmentrecord.h"

#include <QString>

namespace corvane::testing {

// A regular segment with channel 1 ramping start -> finish, lit, encoded so
// that its device bytes carry the duration text.
inline SegmentRecord regular(float ch1Start, float ch1Finish, const char* time = " 0:20.0")
{
    SegmentRecord r;
    r.Ch1FreqStart = ch1Start;
    r.Ch1FreqFinish = ch1Finish;
    r.ModeFlags = 0; // "Dual LFOs" off unless a test turns it on
    r.Ch2FreqStart = ch1Start;
    r.Ch2FreqFinish = ch1Finish;
    r.setSegTimeText(QString::fromLatin1(time));
    EncodeSegment(r);
    return r;
}

inline SegmentRecord special(SegmentKind kind)
{
    SegmentRecord r;
    r.ModeFlags = static_cast<std::uint8_t>(kind);
    r.setSegTimeText(kindTag(kind));
    return r;
}

} // namespace corvane::testing
