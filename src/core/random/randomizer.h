#pragma once
// RandomizeSegments: every regular segment of the selected range gets new random
// start and finish values for the parameters that take part in the random
// preferences, optionally a random duration and random option flags. Special
// segments are left alone (not even rewritten).
//
// Order of the draws, segment by segment: for parameters 0..4 that take part the
// start, then the finish; then the duration; then one draw per option flag that
// is checked (Dual LFOs, Sync, Dual B B, Bin. Beat, Sound Mod.). With
// "Allow transistional jumps" cleared the start is not drawn: it is the finish
// of the nearest regular segment before, so the session ramps without jumps.

#include "random/randomprefs.h"
#include "seams/clock.h"
#include "session/segmentencoding.h"
#include "session/segmentrecord.h"
#include "session/sessiondocument.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

// The rounding of a drawn value x of each parameter, in single precision.
float roundFrequency(float x);   // floor(x x 10) / 10
std::uint8_t roundBrightness(float x); // floor(x + 0.5)
std::int16_t roundPitch(float x);      // (x + 5 rounded, ties to even) div 10 x 10
// Duration text of t tenths: "2:00.5" for 1205; tenths 1-4 become 0, 6-9 become 5.
QString randomDurationText(int tenths);

// Gives one segment its random values (without NormalizeSegment). `previous` is
// the nearest regular segment before it, if there is one.
void randomizeSegment(SegmentRecord& record, const RandomPrefs& prefs, UniformSource& uniform,
                      const SegmentRecord* previous);

// Read and write of segment n (1-based) of whatever holds the session.
struct SegmentAccess {
    std::function<bool(int, SegmentRecord&)> read;
    std::function<bool(int, const SegmentRecord&)> write;
};

// Randomizes segments start..finish (already clamped), normalizing each with
// `context`; returns the number of records rewritten.
int randomizeRange(const SegmentAccess& access, int start, int finish, const NormalizeContext& context,
                   const RandomPrefs& prefs, UniformSource& uniform);

struct RandomizeOutcome {
    int start = 0;
    int finish = 0;
    int rewritten = 0;
};

// Over the open session's selection (after ClampSelection), written into the
// session file at once; the session is marked modified when a record was written.
RandomizeOutcome RandomizeSegments(SessionDocument& document, const RandomPrefs& prefs, UniformSource& uniform);

// The same over a table in memory (the command line), segments start..finish.
int randomizeTable(std::vector<SegmentRecord>& table, int start, int finish, const RandomPrefs& prefs,
                   UniformSource& uniform);

} // namespace corvane
