/*
 * Builds the played timeline from segment records, answers time queries on it and maps frequencies
 * to the graph's logarithmic axis. buildTimeline walks the records in order with a running clock
 * in tenths, so each segment starts where the one before it finished. Markers keep a duration of 0
 * and sit at the current clock. segmentAt, startOf and finishOf then read the resulting vector,
 * and segmentAt's binary search relies on finishes never falling along it.
 */
#include "timeline/timeline.h"

#include "session/segmentencoding.h"

#include <algorithm>
#include <cmath>

namespace corvane {

// Bits 0 and 1 must be set in both words at once: ActiveFlags 1 with ModeFlags 2 gives 1 & 2 & 3 =
// 0, so channel 2 is not in use.
bool channel2InUse(const SegmentRecord& record)
{
    return (record.ActiveFlags & record.ModeFlags & 3) != 0;
}

namespace {

// A damaged file can hold any float; the graph draws such a value at 0 Hz.
float finiteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace

Timeline buildTimeline(const std::vector<SegmentRecord>& records)
{
    Timeline timeline;
    timeline.segments.reserve(records.size());
    // Markers add their duration of 0, so the next segment starts at the same moment as the
    // marker.
    long long clock = 0;
    int number = 0;
    for (const SegmentRecord& r : records) {
        TimelineSegment s;
        s.number = ++number;
        s.kind = r.kind();
        s.start = clock;
        // Special kinds keep the defaults: duration 0 and all channel values 0.
        if (r.isRegular()) {
            s.duration = playedTenths(r);
            s.ch1Start = finiteOrZero(r.Ch1FreqStart);
            s.ch1Finish = finiteOrZero(r.Ch1FreqFinish);
            s.ch2Start = finiteOrZero(r.Ch2FreqStart);
            s.ch2Finish = finiteOrZero(r.Ch2FreqFinish);
            s.brite1Start = r.Ch1BriteStart;
            s.brite1Finish = r.Ch1BriteFinish;
            s.brite2Start = r.Ch2BriteStart;
            s.brite2Finish = r.Ch2BriteFinish;
            s.pitchStart = r.PitchStart;
            s.pitchFinish = r.PitchFinish;
            s.lightsActive = (r.ActiveFlags & kActiveLights) != 0;
            s.soundActive = (r.ActiveFlags & kActiveSound) != 0;
            s.ch2InUse = channel2InUse(r);
        }
        clock += s.duration;
        timeline.segments.push_back(s);
    }
    timeline.totalTenths = clock;
    return timeline;
}

int Timeline::segmentAt(double tenths) const
{
    // The first regular segment that has not finished at t; segments of zero
    // length (a time code of 0) cannot be hit and are skipped.
    const auto it = std::upper_bound(segments.begin(), segments.end(), tenths,
                                     [](double t, const TimelineSegment& s) { return t < s.finish(); });
    for (auto s = it; s != segments.end(); ++s) {
        if (!s->isMarker() && s->duration > 0)
            return s->number;
    }
    // Reached at or past the end, or when only zero-length segments remain: the last regular
    // segment wins even if it has no length, and 0 means there is none.
    for (auto s = segments.rbegin(); s != segments.rend(); ++s) {
        if (!s->isMarker())
            return s->number;
    }
    return 0;
}

long long Timeline::startOf(int segment) const
{
    if (segments.empty())
        return 0;
    // The number is clamped before it becomes a 0-based index: 0 or less gives the first segment,
    // and 9 in a session of 5 gives the fifth.
    return segments[static_cast<std::size_t>(std::clamp(segment, 1, static_cast<int>(segments.size())) - 1)].start;
}

long long Timeline::finishOf(int segment) const
{
    if (segments.empty())
        return 0;
    return segments[static_cast<std::size_t>(std::clamp(segment, 1, static_cast<int>(segments.size())) - 1)].finish();
}

double frequencyToUnit(double hertz)
{
    // A non-finite value goes to the bottom of the scale, 0. For example, 5 Hz gives log(10) /
    // log(100) = 0.5.
    const double clamped = std::isfinite(hertz) ? std::clamp(hertz, kScaleLowHz, kScaleHighHz) : kScaleLowHz;
    return std::log(clamped / kScaleLowHz) / std::log(kScaleHighHz / kScaleLowHz);
}

double unitToFrequency(double unit)
{
    // This is the inverse of frequencyToUnit: unit 0.5 gives 0.5 * 100^0.5 = 5 Hz.
    return kScaleLowHz * std::pow(kScaleHighHz / kScaleLowHz, std::clamp(unit, 0.0, 1.0));
}

const std::vector<FrequencyBand>& brainwaveBands()
{
    // Built once on the first call. Each band's high end is the next band's low end, so there are
    // no gaps between bands.
    static const std::vector<FrequencyBand> bands{
        {QStringLiteral("delta"), kScaleLowHz, 4},
        {QStringLiteral("theta"), 4, 8},
        {QStringLiteral("alpha"), 8, 13},
        {QStringLiteral("beta"), 13, 30},
        {QStringLiteral("gamma"), 30, kScaleHighHz},
    };
    return bands;
}

QString flickerRiskExplanation()
{
    return QStringLiteral("Flashing light at about 3 Hz and above can provoke seizures in photosensitive people; "
                          "15 to 25 Hz is the most provocative range.");
}

} // namespace corvane
