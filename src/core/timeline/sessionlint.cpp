/*
 * Checks a session's segment records and returns findings without changing anything. check() first
 * adds whole-session findings from checkLength, then walks the regular records in order. It
 * compares each one with the previous regular record in checkJump and judges it alone in
 * checkSegment. Segment numbers are 1-based positions in the full record list, special records
 * included, and 0 marks a finding for the whole session. Only the flicker finding is a Warning,
 * and hasWarning looks for that level.
 */
#include "timeline/sessionlint.h"

#include "manager/sessionupload.h"
#include "session/segmentencoding.h"
#include "session/sessiontime.h"
#include "timeline/timeline.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Six significant digits, so 15.5f prints as "15.5" and not as its full float expansion.
QString hz(float value) { return QString::number(static_cast<double>(value), 'g', 6); }

QString ramp(float start, float finish)
{
    // A steady rate prints once, as "20 Hz"; a ramp prints as "12 -> 30 Hz".
    return start == finish ? hz(start) + QStringLiteral(" Hz") : hz(start) + QStringLiteral(" -> ") + hz(finish) + QStringLiteral(" Hz");
}

// The ramp from start to finish passes every value between them, so it meets
// the range when the two intervals overlap.
bool rampMeetsRiskRange(float start, float finish)
{
    // A ramp from 30 down to 10 Hz gives low 10 and high 30, so it meets any range between those
    // values even though neither end lies inside it.
    const double low = std::min(start, finish);
    const double high = std::max(start, finish);
    return high >= kFlickerRiskLowHz && low <= kFlickerRiskHighHz;
}

// A channel with zero brightness at both ends is not judged, whatever its rate.
bool lit(int briteStart, int briteFinish) { return briteStart > 0 || briteFinish > 0; }

std::optional<QString> channelAtRisk(int channel, float start, float finish, int briteStart, int briteFinish)
{
    if (!lit(briteStart, briteFinish) || !rampMeetsRiskRange(start, finish))
        return std::nullopt;
    return QStringLiteral("channel %1 flickers at %2").arg(channel).arg(ramp(start, finish));
}

bool abruptFrequency(double from, double to)
{
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    // Either test is enough: a large step in Hz or a large ratio. The ratio is skipped when the
    // lower rate is 0, which avoids dividing by zero.
    return high - low >= kJumpHz || (low > 0 && high / low >= kJumpRatio);
}

void checkJump(const SegmentRecord& before, const SegmentRecord& after, int n, std::vector<LintFinding>& out)
{
    // Both segments must have lights active; a boundary into or out of a segment without lights is
    // never reported.
    const bool lightsBefore = (before.ActiveFlags & kActiveLights) != 0;
    const bool lightsAfter = (after.ActiveFlags & kActiveLights) != 0;
    if (!lightsBefore || !lightsAfter)
        return;
    QStringList jumps;
    if (abruptFrequency(before.Ch1FreqFinish, after.Ch1FreqStart))
        jumps << QStringLiteral("channel 1 from %1 to %2 Hz").arg(hz(before.Ch1FreqFinish), hz(after.Ch1FreqStart));
    // Channel 2 is compared only when channel2InUse holds on both sides of the boundary.
    if (channel2InUse(before) && channel2InUse(after) && abruptFrequency(before.Ch2FreqFinish, after.Ch2FreqStart))
        jumps << QStringLiteral("channel 2 from %1 to %2 Hz").arg(hz(before.Ch2FreqFinish), hz(after.Ch2FreqStart));
    // A fade at the boundary (soft off before, soft on after) hides a brightness step.
    const bool faded = (before.SoftFlags & kSoftLightOff) || (after.SoftFlags & kSoftLightOn);
    if (!faded && std::abs(before.Ch1BriteFinish - after.Ch1BriteStart) >= kJumpBrightness)
        jumps << QStringLiteral("channel 1 brightness from %1 to %2").arg(before.Ch1BriteFinish).arg(after.Ch1BriteStart);
    if (jumps.isEmpty())
        return;
    // All jumps at one boundary become a single Info finding, numbered with the later segment.
    out.push_back({n, QStringLiteral("abrupt-jump"), LintLevel::Info,
                   QStringLiteral("jumps at its start: %1").arg(jumps.join(QStringLiteral("; ")))});
}

void checkSegment(const SegmentRecord& r, int n, std::vector<LintFinding>& out)
{
    if (auto finding = SessionLint::flicker(r, n))
        out.push_back(*finding);
    const bool lights = (r.ActiveFlags & kActiveLights) != 0;
    const bool ch2Differs = r.Ch2FreqStart != r.Ch1FreqStart || r.Ch2FreqFinish != r.Ch1FreqFinish;
    // Requires lights on, Dual LFOs off, channel2InUse false and channel 2 values that differ from
    // channel 1, so a channel 2 copied from channel 1 raises nothing.
    if (lights && !(r.ModeFlags & kModeDualLFOs) && !channel2InUse(r) && ch2Differs)
        out.push_back({n, QStringLiteral("ch2-ignored"), LintLevel::Info,
                       QStringLiteral("channel 2 is set to %1 but follows channel 1: \"Dual LFOs\" is off")
                           .arg(ramp(r.Ch2FreqStart, r.Ch2FreqFinish))});
    if (lights) {
        QStringList stored;
        if (r.ActiveFlags & kActiveSpclLF1)
            stored << QStringLiteral("channel 1 (\"Do Spcl LF1\")");
        // "Do Spcl LF2" counts only with Dual LFOs on, the same condition under which flicker()
        // judges channel 2.
        if ((r.ModeFlags & kModeDualLFOs) && (r.ActiveFlags & kActiveSpclLF2))
            stored << QStringLiteral("channel 2 (\"Do Spcl LF2\")");
        if (!stored.isEmpty())
            out.push_back({n, QStringLiteral("stored-rate"), LintLevel::Info,
                           QStringLiteral("%1 %2 at the rate the unit keeps as its supplemental default, "
                                          "which the session does not hold: check that rate for 15-25 Hz")
                               .arg(stored.join(QStringLiteral(" and ")),
                                    stored.size() == 1 ? QStringLiteral("flickers") : QStringLiteral("flicker"))});
    }
    const int tenths = playedTenths(r);
    // Played time is in tenths of a second; 15 tenths prints "plays only 1.5 s".
    if (tenths < kShortSegmentTenths)
        out.push_back({n, QStringLiteral("short-segment"), LintLevel::Info,
                       QStringLiteral("plays only %1 s").arg(QString::number(tenths / 10.0, 'f', 1))});
}

void checkLength(const std::vector<SegmentRecord>& records, std::vector<LintFinding>& out)
{
    long long seconds = 0;
    for (const SegmentRecord& r : records)
        seconds += r.isRegular() ? playedTenths(r) / 10 : 0;
    if (seconds > kAlbumMaxSeconds)
        out.push_back({0, QStringLiteral("session-too-long"), LintLevel::Info,
                       QStringLiteral("the session plays %1; an album records at most %2 per session")
                           .arg(formatTotalTime(totalTenths(records)), formatTotalTime(kAlbumMaxSeconds * 10))});
    // The record count is sized as one session in the primary area. This can add a second
    // session-too-long finding beside the length one.
    if (uploadLayout({static_cast<int>(records.size())}, UploadArea::Primary).tooLarge)
        out.push_back({0, QStringLiteral("session-too-long"), LintLevel::Info,
                       QStringLiteral("%1 segments do not fit the unit's session memory").arg(records.size())});
}

} // namespace

std::optional<LintFinding> SessionLint::flicker(const SegmentRecord& r, int n)
{
    // Records that are not regular and segments without lights never get a flicker finding.
    if (!r.isRegular() || !(r.ActiveFlags & kActiveLights))
        return std::nullopt;
    // A channel with "Do Spcl LF1/LF2" plays the rate the unit keeps as its
    // supplemental default, not the segment's own; that one is told apart
    // ("stored-rate") instead of being judged by values that are not played.
    QStringList channels;
    // A channel playing its stored rate is left to checkSegment's stored-rate finding.
    if (!(r.ActiveFlags & kActiveSpclLF1))
        if (auto c1 = channelAtRisk(1, r.Ch1FreqStart, r.Ch1FreqFinish, r.Ch1BriteStart, r.Ch1BriteFinish))
            channels << *c1;
    if ((r.ModeFlags & kModeDualLFOs) && !(r.ActiveFlags & kActiveSpclLF2)) {
        if (auto c2 = channelAtRisk(2, r.Ch2FreqStart, r.Ch2FreqFinish, r.Ch2BriteStart, r.Ch2BriteFinish))
            channels << *c2;
    }
    if (channels.isEmpty())
        return std::nullopt;
    // One Warning lists every channel at risk, joined with "and".
    return LintFinding{n, QStringLiteral("flicker-15-25"), LintLevel::Warning,
                       QStringLiteral("%1, within 15-25 Hz, the flicker most likely to provoke a seizure in "
                                      "photosensitive people")
                           .arg(channels.join(QStringLiteral(" and ")))};
}

std::vector<LintFinding> SessionLint::check(const std::vector<SegmentRecord>& records)
{
    std::vector<LintFinding> out;
    checkLength(records, out);
    const SegmentRecord* previousRegular = nullptr;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SegmentRecord& r = records[i];
        if (!r.isRegular())
            continue;
        // Numbering counts every record, so a segment after a special record keeps its place in
        // the full list.
        const int n = static_cast<int>(i) + 1;
        // Special records take no time: the regular segments either side of
        // them meet directly.
        if (previousRegular)
            checkJump(*previousRegular, r, n, out);
        checkSegment(r, n, out);
        previousRegular = &r;
    }
    return out;
}

bool SessionLint::hasWarning(const std::vector<LintFinding>& findings)
{
    // Findings at the Info level alone never count as a warning.
    return std::any_of(findings.begin(), findings.end(),
                       [](const LintFinding& f) { return f.level == LintLevel::Warning; });
}

QString lintLevelName(LintLevel level)
{
    return level == LintLevel::Warning ? QStringLiteral("warning") : QStringLiteral("info");
}

QString formatFinding(const LintFinding& f)
{
    // Segment 3 with code "short-segment" prints as "3 short-segment: plays only 0.5 s".
    return QStringLiteral("%1 %2: %3").arg(f.segment).arg(f.code, f.message);
}

} // namespace corvane
