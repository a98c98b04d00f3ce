/*
 * Draws random parameter values, durations and option flags into segment records and writes them
 * back through a SegmentAccess, so one range loop serves both the open session file and an
 * in-memory table. Each value is drawn between preference limits that are clamped to the editor's
 * legal ranges, then rounded the way the record stores it. randomizeRange reads one record at a
 * time and keeps the last regular record it handled as the previous segment. With jumps cleared,
 * this chains each start to the finish before it. The order of draws from the uniform source is
 * fixed for each segment.
 */
#include "random/randomizer.h"

#include "editor/valuekind.h"
#include "session/selection.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// hi comes first, matching RndLimits, where index 2k holds hi and 2k+1 holds lo.
struct Limits {
    float hi = 0;
    float lo = 0;
};

// What a segment may hold for each parameter, the ranges of the segment editor.
// A damaged preference record cannot push a value outside them.
constexpr Limits kLegal[kRandomParamCount] = {{50.0f, 0.5f}, {15.0f, 0.0f}, {50.0f, 0.5f}, {15.0f, 0.0f},
                                              {600.0f, 40.0f}};
// Duration limits in tenths: 12000 tenths is 20 minutes, 5 tenths is half a second.
constexpr Limits kLegalTenths{12000.0f, 5.0f};

Limits clampedLimits(float hi, float lo, Limits legal)
{
    // Each limit is clamped on its own, so hi can stay below lo; the draw then runs from lo toward
    // hi. For example, hi 2 and lo 10 give (2-10)·r+10, which lies between 10 and just above 2.
    return {std::clamp(hi, legal.lo, legal.hi), std::clamp(lo, legal.lo, legal.hi)};
}

std::optional<Limits> parameterLimits(const RandomPrefs& prefs, int k)
{
    // A non-finite low limit drops the parameter, just as one that does not take part; clamping a
    // NaN would leave it NaN.
    const float lo = prefs.RndLimits[2 * k + 1];
    if (!prefs.takesPart(k) || !std::isfinite(lo))
        return std::nullopt;
    return clampedLimits(prefs.RndLimits[2 * k], lo, kLegal[k]);
}

// (hi - lo) x r + lo in single precision. Rounding to single precision can land
// on hi itself when r is just below 1; the draw stays below hi, as the
// generator's range promises.
float draw(Limits limits, UniformSource& uniform)
{
    const float r = static_cast<float>(uniform.next());
    const float x = (limits.hi - limits.lo) * r + limits.lo;
    // Example: lo 0.5, hi 50, r just below 1, and the float result rounds to 50; the largest float
    // below 50 is returned instead. With equal limits there is no adjustment and lo comes back.
    if (limits.hi > limits.lo && x >= limits.hi)
        return std::nextafter(limits.hi, limits.lo);
    return x;
}

void setParameter(SegmentRecord& record, int k, float value, bool finish, Limits limits)
{
    switch (k) {
    case 0: (finish ? record.Ch1FreqFinish : record.Ch1FreqStart) = roundFrequency(value); break;
    case 1: (finish ? record.Ch1BriteFinish : record.Ch1BriteStart) = roundBrightness(value); break;
    case 2: (finish ? record.Ch2FreqFinish : record.Ch2FreqStart) = roundFrequency(value); break;
    case 3: (finish ? record.Ch2BriteFinish : record.Ch2BriteStart) = roundBrightness(value); break;
    case 4: {
        // Rounding to tens may step past a limit that is not a multiple of ten
        // (equal limits of 155 would give 160): the result stays inside them.
        const auto low = static_cast<std::int16_t>(std::lrint(std::min(limits.lo, limits.hi)));
        const auto high = static_cast<std::int16_t>(std::lrint(std::max(limits.lo, limits.hi)));
        (finish ? record.PitchFinish : record.PitchStart) = std::clamp(roundPitch(value), low, high);
        break;
    }
    default: break;
    }
}

// The start takes the previous segment's finish (no transitional jumps).
void copyFinishToStart(SegmentRecord& record, int k, const SegmentRecord& previous)
{
    switch (k) {
    // Only parameters that take part are copied; the others keep the record's own start.
    case 0: record.Ch1FreqStart = previous.Ch1FreqFinish; break;
    case 1: record.Ch1BriteStart = previous.Ch1BriteFinish; break;
    case 2: record.Ch2FreqStart = previous.Ch2FreqFinish; break;
    case 3: record.Ch2BriteStart = previous.Ch2BriteFinish; break;
    case 4: record.PitchStart = previous.PitchFinish; break;
    default: break;
    }
}

// A pointer to member lets one table name both the flag byte and its bit.
struct FlagBit {
    std::uint8_t SegmentRecord::*byte;
    std::uint8_t mask;
};
// Option boxes 0..4 and the flag each of them draws.
constexpr FlagBit kOptionFlags[RndOptAllowJumps] = {
    {&SegmentRecord::ModeFlags, kModeDualLFOs},      {&SegmentRecord::ActiveFlags, kActiveSync},
    {&SegmentRecord::ModeFlags, kModeDualBB},        {&SegmentRecord::SoftFlags, kSoftBinauralBeat},
    {&SegmentRecord::ActiveFlags, kActiveSoundMod},
};

void drawDuration(SegmentRecord& record, const RandomPrefs& prefs, UniformSource& uniform)
{
    // The max text is passed as hi and the min text as lo, and both are clamped to the legal
    // tenths.
    const Limits limits = clampedLimits(durationTenths(prefs.timeMaxText()), durationTenths(prefs.timeMinText()),
                                        kLegalTenths);
    // This draw has no step back from hi, and the result is rounded to whole tenths, so hi itself
    // can come out.
    const float tenths = (limits.hi - limits.lo) * static_cast<float>(uniform.next()) + limits.lo;
    record.setSegTimeText(randomDurationText(static_cast<int>(std::lrint(tenths)))); // ties to even
}

void drawFlags(SegmentRecord& record, const RandomPrefs& prefs, UniformSource& uniform)
{
    for (int k = 0; k < RndOptAllowJumps; ++k) {
        if (!prefs.option(k))
            continue;
        const FlagBit flag = kOptionFlags[k];
        // Each checked box costs one draw, and unchecked boxes leave their flag as it was. A draw
        // below 0.5 sets the bit; otherwise the bit is cleared.
        if (uniform.next() < 0.5)
            record.*flag.byte |= flag.mask;
        else
            record.*flag.byte &= static_cast<std::uint8_t>(~flag.mask);
    }
}

} // namespace

float roundFrequency(float x)
{
    // Truncates to tenths rather than rounding: 7.89 gives 78.9, floor 78, so 7.8.
    return std::floor(x * 10.0f) / 10.0f;
}

std::uint8_t roundBrightness(float x)
{
    // Half rounds up: 7.5 gives 8. The clamp keeps the result in 0..15.
    return static_cast<std::uint8_t>(std::clamp(std::floor(x + 0.5f), 0.0f, 15.0f));
}

std::int16_t roundPitch(float x)
{
    // Adding 5 before dropping the last digit rounds to tens. For example, 155 gives 160 and 154
    // gives 159, which becomes 150. With a tie, 144.5 gives 149.5, and lrint makes that 150. The
    // clamp caps it: 30000 gives 30005, which becomes 30000.
    const long rounded = std::lrint(std::clamp(x, 0.0f, 30000.0f) + 5.0f); // ties to even
    return static_cast<std::int16_t>(rounded / 10 * 10);
}

QString randomDurationText(int tenths)
{
    return timeTextFromTenths(tenths);
}

void randomizeSegment(SegmentRecord& record, const RandomPrefs& prefs, UniformSource& uniform,
                      const SegmentRecord* previous)
{
    // Chaining needs both the jumps option cleared and a previous regular segment; with none
    // before it, the first segment draws its start.
    const bool followPrevious = !prefs.option(RndOptAllowJumps) && previous;
    for (int k = 0; k < kRandomParamCount; ++k) {
        const std::optional<Limits> limits = parameterLimits(prefs, k);
        if (!limits)
            continue;
        if (followPrevious)
            copyFinishToStart(record, k, *previous);
        else
            setParameter(record, k, draw(*limits, uniform), false, *limits);
        // The finish is drawn for every parameter that takes part, whether its start was copied or
        // drawn.
        setParameter(record, k, draw(*limits, uniform), true, *limits);
    }
    if (prefs.timeTakesPart())
        drawDuration(record, prefs, uniform);
    // Flags are drawn whether or not the duration takes part.
    drawFlags(record, prefs, uniform);
}

int randomizeRange(const SegmentAccess& access, int start, int finish, const NormalizeContext& context,
                   const RandomPrefs& prefs, UniformSource& uniform)
{
    std::optional<SegmentRecord> previous;
    if (!prefs.option(RndOptAllowJumps)) {
        // Searches back from the segment before the range down to segment 1 for the nearest
        // readable regular record; special and unreadable records are passed over.
        for (int n = start - 1; n >= 1 && !previous; --n) {
            SegmentRecord record;
            if (access.read(n, record) && record.isRegular())
                previous = record;
        }
    }
    int rewritten = 0;
    for (int n = start; n <= finish; ++n) {
        SegmentRecord record;
        // Special or unreadable records get no write and do not become the previous segment.
        if (!access.read(n, record) || !record.isRegular())
            continue;
        randomizeSegment(record, prefs, uniform, previous ? &*previous : nullptr);
        // NormalizeSegment receives a copy, so nothing it does to the context carries over to the
        // next segment.
        NormalizeContext normalize = context;
        NormalizeSegment(record, n, normalize);
        if (access.write(n, record))
            ++rewritten;
        // previous takes the normalized record even when its write failed.
        previous = record;
    }
    return rewritten;
}

RandomizeOutcome RandomizeSegments(SessionDocument& document, const RandomPrefs& prefs, UniformSource& uniform)
{
    SessionState& state = document.state();
    // With no table shown, nothing is read and the outcome is all zeros.
    if (!state.tableShown)
        return {};
    ClampSelection(state);
    NormalizeContext context;
    context.segmentCount = state.segmentCount;
    context.segmentRunActive = state.segmentRunActive;
    context.insertInProgress = state.insertInProgress;
    const SegmentAccess access{
        [&document](int n, SegmentRecord& record) { return document.readSegment(n, record); },
        [&document](int n, const SegmentRecord& record) { return document.writeSegment(n, record); },
    };
    RandomizeOutcome outcome{state.selectionStart, state.selectionFinish, 0};
    outcome.rewritten = randomizeRange(access, outcome.start, outcome.finish, context, prefs, uniform);
    // Marked modified only when at least one write succeeded.
    if (outcome.rewritten > 0)
        document.setModified(true);
    return outcome;
}

int randomizeTable(std::vector<SegmentRecord>& table, int start, int finish, const RandomPrefs& prefs,
                   UniformSource& uniform)
{
    const int count = static_cast<int>(table.size());
    NormalizeContext context;
    // Only the segment count is set; the run and insert fields keep their defaults.
    context.segmentCount = count;
    const SegmentAccess access{
        [&table, count](int n, SegmentRecord& record) {
            // Out-of-range numbers read as failures, so the backward search and the range loop
            // stop or skip cleanly.
            if (n < 1 || n > count)
                return false;
            record = table[n - 1];
            return true;
        },
        [&table, count](int n, const SegmentRecord& record) {
            if (n < 1 || n > count)
                return false;
            table[n - 1] = record;
            return true;
        },
    };
    // Start is raised to 1 and finish lowered to the table size; an empty table or a start past
    // finish rewrites nothing.
    return randomizeRange(access, std::max(start, 1), std::min(finish, count), context, prefs, uniform);
}

} // namespace corvane
