/*
 * Turns a SegmentRecord's editable values (duration text, frequencies in hertz, brightness and
 * pitch) into packed code bytes. leadingNumber and durationTenths parse the duration text into
 * tenths of a second, and encodeDuration, encodeFrequency and devicePitch produce the individual
 * codes. EncodeSegment writes all of them into one record, optionally taking flag bits from editor
 * check boxes. NormalizeSegment renumbers a record and adjusts the soft flags of regular ones.
 * refreshCodeFields then encodes a copy and copies back only the code fields and ModeFlags.
 */
#include "session/segmentencoding.h"

#include <algorithm>
#include <cmath>

namespace corvane {

// Skips blanks, then takes an optional sign, ASCII digits and at most one point, stopping at any
// other character. Text with no number, or one that is not a finite double, gives 0. For example,
// " 1.5s" gives 1.5, "1.2.3" gives 1.2, and "-" gives 0.
double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    QString number;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        number += text[i++];
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            number += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

float durationTenths(QStringView segTime)
{
    QStringView text = segTime;
    // A text without a colon is read as the default 0:15.0. Otherwise "2:03.5" gives 2 * 600 + 3.5
    // * 10 = 1235 tenths.
    if (!text.contains(u':'))
        text = u"0:15.0";
    const qsizetype colon = text.indexOf(u':');
    const double minutes = leadingNumber(text.left(colon));
    const double seconds = leadingNumber(text.mid(colon + 1));
    return static_cast<float>(minutes * 600.0 + seconds * 10.0);
}

FrequencyCode encodeFrequency(float hertz)
{
    if (!std::isfinite(hertz))
        return {};
    // Round the tenths first: 4.2 is stored as 4.19999981 and must still be 42 tenths.
    double tenths = std::nearbyint(std::fabs(static_cast<double>(hertz) * 10.0));
    if (tenths > 511.0)
        tenths = 511.0;
    const int n = static_cast<int>(tenths);
    return {static_cast<std::uint8_t>(n / 2), (n % 2) != 0};
}

TimeCode encodeDuration(float tenths)
{
    if (!std::isfinite(tenths) || tenths > 16320.0f)
        return {0, 0, false};
    const long rounded = std::lrint(std::max(tenths, 0.0f)); // ties to even
    // This picks the smallest scale whose limit (255, 1020, 4080, 16320) holds the value, then
    // stores rounded >> 2*scale. For example, 1235 tenths fit at scale 2 as code 77, which plays
    // back as 1232 tenths.
    for (std::uint8_t scale = 0; scale <= 3; ++scale) {
        const long limit = 255L << (2 * scale);
        if (tenths <= static_cast<float>(limit))
            return {static_cast<std::uint8_t>(std::min(rounded >> (2 * scale), 255L)), scale, true};
    }
    return {0, 0, false};
}

int playedTenths(const SegmentRecord& record)
{
    // This is the inverse of encodeDuration and uses only CodeScale's low two bits, which hold the
    // time scale.
    return record.CodeTime << (2 * (record.CodeScale & 3));
}

namespace {

// Pitch values outside 0..639 do not fit the device nibbles; keep them inside
// rather than let them spill into neighbouring bits.
int devicePitch(std::int16_t pitch)
{
    return std::clamp<int>(pitch, 0, 639);
}

std::uint8_t flag(bool on, std::uint8_t bit) { return on ? bit : 0; }

void applyEditorStep(SegmentRecord& work, const EditorControls& e)
{
    // Check boxes are mapped by index onto flag bits, and SoftFlags, ActiveFlags and ModeFlags are
    // replaced outright. soundTable adds only its masked bits, and Dual B B needs both c[10] and
    // dualBBEnabled.
    const auto& c = e.chkSegCtrl;
    work.SoftFlags = static_cast<std::uint8_t>(
        (e.soundTable & kSoftSoundTableMask) | flag(c[6], kSoftSoundOff) | flag(c[5], kSoftSoundOn)
        | flag(c[2], kSoftLightOff) | flag(c[1], kSoftLightOn) | flag(c[7], kSoftBinauralBeat)
        | flag(e.isLastSegment, kSoftLastSegment));
    work.ActiveFlags = static_cast<std::uint8_t>(
        flag(c[0], kActiveLights) | flag(c[4], kActiveSound) | flag(c[3], kActiveSync)
        | flag(c[8], kActiveSoundMod) | flag(c[11], kActiveSpclLF1) | flag(c[12], kActiveSpclSnd)
        | flag(c[13], kActiveNoBioFdCtrl) | flag(c[14], kActiveSpclLF2));
    work.ModeFlags = static_cast<std::uint8_t>(flag(c[9], kModeDualLFOs)
                                               | flag(c[10] && e.dualBBEnabled, kModeDualBB));
}

} // namespace

void EncodeSegment(SegmentRecord& work, const EditorControls* editor)
{
    // 1-2. Duration and time scale.
    if (!work.segTimeText().contains(u':'))
        work.setSegTimeText(QStringLiteral("0:15.0"));
    const TimeCode time = encodeDuration(durationTenths(work.segTimeText()));
    // When the duration does not fit, CodeTime keeps its old value, but CodeScale below still
    // receives time.scale, which is 0.
    if (time.fits)
        work.CodeTime = time.codeTime;

    // 3. Frequencies.
    const FrequencyCode ch1Start = encodeFrequency(work.Ch1FreqStart);
    const FrequencyCode ch1Finish = encodeFrequency(work.Ch1FreqFinish);
    const FrequencyCode ch2Start = encodeFrequency(work.Ch2FreqStart);
    const FrequencyCode ch2Finish = encodeFrequency(work.Ch2FreqFinish);
    work.CodeCh1Start = ch1Start.code;
    work.CodeCh1Finish = ch1Finish.code;
    work.CodeCh2Start = ch2Start.code;
    work.CodeCh2Finish = ch2Finish.code;

    // 4. Brightness nibbles.
    work.CodeBrite1 = static_cast<std::uint8_t>(((work.Ch1BriteFinish & 15) << 4) | (work.Ch1BriteStart & 15));
    work.CodeBrite2 = static_cast<std::uint8_t>(((work.Ch2BriteFinish & 15) << 4) | (work.Ch2BriteStart & 15));

    // 5. Pitch and the scale byte.
    const int pitchStart = devicePitch(work.PitchStart);
    const int pitchFinish = devicePitch(work.PitchFinish);
    // Pitch is split into coarse steps of 40 and fine steps of 10. With a start of 125 and a
    // finish of 300, CodePitch is 7 * 16 + 3 = 115, and the fine bits are 12 % 4 = 0 in bits 4-5
    // and 30 % 4 = 2 in bits 6-7.
    work.CodePitch = static_cast<std::uint8_t>((pitchFinish / 40) * 16 + pitchStart / 40);
    work.CodeScale = static_cast<std::uint8_t>(time.scale + 4 * ch1Start.lowBit + 8 * ch1Finish.lowBit
                                               + 16 * ((pitchStart / 10) % 4)
                                               + 64 * ((pitchFinish / 10) % 4));

    // 6. Editor step (live sending only).
    if (editor)
        applyEditorStep(work, *editor);

    // This runs after the editor step, which overwrites ModeFlags. Only the two channel 2 low bits
    // are replaced here, and every other mode bit is kept.
    work.ModeFlags = static_cast<std::uint8_t>(
        (work.ModeFlags & ~(kModeCh2StartLowBit | kModeCh2FinishLowBit))
        | flag(ch2Start.lowBit, kModeCh2StartLowBit) | flag(ch2Finish.lowBit, kModeCh2FinishLowBit));
}

void NormalizeSegment(SegmentRecord& record, int n, NormalizeContext& context)
{
    // SegNum is always set to n, and records that are not regular are only renumbered. Outside a
    // segment run, the last segment gets the last-segment and off bits, and earlier segments lose
    // the last-segment bit. The soft-on bits go to segment 1, or to the next segment while
    // softOnPending is set, except during an insert; this also clears softOnPending.
    record.SegNum = static_cast<std::int16_t>(n);
    if (!record.isRegular())
        return;

    if (!context.segmentRunActive) {
        if (n < context.segmentCount)
            record.SoftFlags &= static_cast<std::uint8_t>(~kSoftLastSegment);
        else
            record.SoftFlags |= kSoftLastSegment | kSoftLightOff | kSoftSoundOff;
        if (!context.insertInProgress && (n == 1 || context.softOnPending)) {
            context.softOnPending = false;
            record.SoftFlags |= kSoftLightOn | kSoftSoundOn;
        }
    }

    refreshCodeFields(record);
}

void refreshCodeFields(SegmentRecord& record)
{
    // Encoded on a copy: SoftFlags, ActiveFlags and the duration text stay as
    // they are in the record (a text without ":" stays as the user left it).
    SegmentRecord work = record;
    EncodeSegment(work);
    record.CodeTime = work.CodeTime;
    record.CodeCh1Start = work.CodeCh1Start;
    record.CodeCh1Finish = work.CodeCh1Finish;
    record.CodeBrite1 = work.CodeBrite1;
    record.CodeBrite2 = work.CodeBrite2;
    record.CodePitch = work.CodePitch;
    record.CodeScale = work.CodeScale;
    // Without an editor, EncodeSegment changes only the channel 2 low bits of ModeFlags, so only
    // those can differ here.
    record.ModeFlags = work.ModeFlags;
    record.CodeCh2Start = work.CodeCh2Start;
    record.CodeCh2Finish = work.CodeCh2Finish;
}

} // namespace corvane
