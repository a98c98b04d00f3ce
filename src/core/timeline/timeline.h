#pragma once
// The session as it plays over time: each regular segment spans its played
// duration (the device bytes' time, as every total of the program counts it);
// biofeedback and supplemental records take no time and stand as markers at
// the moment they are reached.
//
// Times are in tenths of a second from the start of the session; frequencies
// in hertz. Nothing here knows about pixels.

#include "session/segmentrecord.h"

#include <QString>
#include <vector>

namespace corvane {

struct TimelineSegment {
    int number = 0;      // segment number (1-based record number)
    SegmentKind kind = SegmentKind::Regular;
    long long start = 0; // tenths of a second from the session start
    int duration = 0;    // tenths; 0 for the special kinds

    // Regular segments only.
    float ch1Start = 0, ch1Finish = 0;
    float ch2Start = 0, ch2Finish = 0;
    int brite1Start = 0, brite1Finish = 0;
    int brite2Start = 0, brite2Finish = 0;
    int pitchStart = 0, pitchFinish = 0;
    bool lightsActive = false;
    bool soundActive = false;
    // Channel 2 runs its own frequency (lights with "Dual LFOs" or sound with
    // "Dual B B"); otherwise its values are not played and not drawn.
    bool ch2InUse = false;

    long long finish() const { return start + duration; }
    bool isMarker() const { return kind != SegmentKind::Regular; }
};

struct Timeline {
    std::vector<TimelineSegment> segments; // one per record, in record order
    long long totalTenths = 0;

    // The segment playing at time t: the regular segment whose span holds t
    // (the later one on a shared boundary), the last one at or after the end;
    // 0 for a session without regular segments.
    int segmentAt(double tenths) const;
    // Where segment n starts and ends (n clamped to the session); a marker
    // starts and ends at the same moment.
    long long startOf(int segment) const;
    long long finishOf(int segment) const;
};

Timeline buildTimeline(const std::vector<SegmentRecord>& records);

// Channel 2's frequency of a regular record is played: (ActiveFlags AND ModeFlags AND 3) != 0.
bool channel2InUse(const SegmentRecord& record);

// The frequency axis: logarithmic over 0.5 .. 50 Hz, so that the delta and
// theta rates near the bottom keep as much room as the beta rates near the top.
constexpr double kScaleLowHz = 0.5;
constexpr double kScaleHighHz = 50.0;
// 0 at the bottom of the scale, 1 at the top; values outside are clamped.
double frequencyToUnit(double hertz);
double unitToFrequency(double unit);

// Linear ramp from start to finish at the fraction 0..1 of a segment.
inline double rampAt(double start, double finish, double fraction) { return start + (finish - start) * fraction; }

struct FrequencyBand {
    QString name;
    double low = 0;  // hertz
    double high = 0; // hertz
};
// delta, theta, alpha, beta, gamma, bottom to top, covering the whole scale.
const std::vector<FrequencyBand>& brainwaveBands();

// Light flicker in this range is the most likely to provoke a seizure in
// photosensitive people (both ends included).
constexpr double kFlickerRiskLowHz = 15.0;
constexpr double kFlickerRiskHighHz = 25.0;
QString flickerRiskExplanation();

} // namespace corvane
