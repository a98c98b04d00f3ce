/*
 * Converts supplemental command values between slider units, label texts, the 12-byte block and a
 * segment record. Bytes 0 to 5 hold the two rates and the pitch as three big-endian 16-bit words
 * made by encodeSupplementalWord. Bytes 6 and 7 hold volume and brightness raw, and byte 8 holds
 * the ratio as a reversed code. Byte 9 holds the kind, with the included flags of volume,
 * brightness and ratio OR-ed in. Bytes 10 and 11 stay zero. Every entry point clamps into
 * supplementalRange, so texts, blocks and records from outside never carry values beyond the
 * slider ranges.
 */
#include "editor/supplementalblock.h"

#include "editor/valuekind.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr std::uint8_t kSpclKind = 0x60; // byte 9: kind "SpclSeg"

const QStringList& ratioTexts()
{
    static const QStringList texts{QStringLiteral("0.50"), QStringLiteral("0.67"), QStringLiteral("0.75"),
                                   QStringLiteral("1.33"), QStringLiteral("1.5"),  QStringLiteral("2.0")};
    return texts;
}

// Only the nearest-ratio search calls this, with positions 0 to kRatioPositions - 1.
double ratioValue(int position) { return ratioTexts()[position].toDouble(); }

// Slider units per shown unit.
double unitScale(int function)
{
    // For example, a rate slider value of 783 shows as 7.83 Hz and a pitch value of 2732 shows as
    // 273.2. Volume, brightness and the ratio position are shown as they are.
    switch (function) {
    case SpLfo1:
    case SpLfo2: return 100.0;
    case SpPitch: return 10.0;
    default: return 1.0;
    }
}

} // namespace

SupplementalRange supplementalRange(int function)
{
    switch (function) {
    case SpLfo1:
    case SpLfo2: return {20, 5110};
    case SpPitch: return {400, 9999};
    case SpRatio: return {0, kRatioPositions - 1};
    default: return {0, 255};
    }
}

QString supplementalCaption(int function)
{
    static const QStringList captions{QStringLiteral("LFO #1"), QStringLiteral("LFO #2"),
                                      QStringLiteral("Pitch"),  QStringLiteral("Volume"),
                                      QStringLiteral("Brightness"), QStringLiteral("BB2 / BB1")};
    // An out-of-range function number takes the nearest caption, so -1 gives "LFO #1".
    return captions[std::clamp(function, 0, kSupplementalFunctions - 1)];
}

QString supplementalValueText(int function, int value)
{
    const SupplementalRange r = supplementalRange(function);
    // The value is clamped before it is shown, so a rate of 10 shows as "0.2", its minimum of 20
    // hundredths.
    value = std::clamp(value, r.min, r.max);
    if (function == SpRatio)
        return ratioTexts()[value];
    if (function == SpVolume || function == SpBrightness)
        return QString::number(value);
    return shortestText(value / unitScale(function));
}

int supplementalValueOf(int function, const QString& text)
{
    const double shown = text.trimmed().toDouble(); // 0 when unreadable
    const SupplementalRange r = supplementalRange(function);
    if (function == SpRatio) {
        int best = 0;
        // Strict "<" keeps the lower position on a tie. For example, "1.4" is 0.07 from "1.33" and
        // 0.1 from "1.5", so it takes position 3. Unreadable text reads as 0 and takes position 0.
        for (int p = 1; p < kRatioPositions; ++p)
            if (std::abs(ratioValue(p) - shown) < std::abs(ratioValue(best) - shown))
                best = p;
        return best;
    }
    // For example, "7.834" for a rate scales to 783.4 and rounds to 783; "0" clamps up to 20.
    const double scaled = std::round(shown * unitScale(function));
    return static_cast<int>(std::clamp(scaled, static_cast<double>(r.min), static_cast<double>(r.max)));
}

std::uint16_t encodeSupplementalWord(double x, bool pitch, bool included)
{
    const int c = pitch ? 9 : 5;
    const double mScale = pitch ? 4.0 : 64.0;
    // The largest value the word can hold is just under 4096 / M; the smallest
    // that keeps a mantissa is 1 / (M x 128).
    x = std::clamp(x, 1.0 / (mScale * 128.0), 4095.0 / mScale);
    int exponent2 = 0;
    std::frexp(x, &exponent2); // x = f x 2^exponent2, f in [0.5, 1): floor(log2 x) = exponent2 - 1
    // e is chosen so that x x M x 2^e fills the 12 mantissa bits. For a rate of 7.83, with c = 5
    // and M = 64: frexp gives exponent2 3, so e = 3 and m = floor(7.83 x 512 + 0.5) = 4009, which
    // decodes as 7.8301. For a pitch of 273.2, with c = 9 and M = 4: exponent2 is 9, so e = 1 and
    // m = 2186, which decodes as 273.25. The exponent is clamped to 0..7 at both ends.
    int e = std::clamp(c - (exponent2 - 1), 0, 7);
    int m = static_cast<int>(std::floor(x * mScale * std::ldexp(1.0, e) + 0.5));
    // Rounding up at the top of a binade would carry into the exponent bits.
    if (m > 0x0FFF && e > 0) {
        // For example, a rate of 7.9999 first gives e = 3 and m = 4096. After dropping to e = 2, m
        // = 2048.
        --e;
        m = static_cast<int>(std::floor(x * mScale * std::ldexp(1.0, e) + 0.5));
    }
    m = std::min(m, 0x0FFF);
    return static_cast<std::uint16_t>((included ? 0x8000 : 0) + e * 0x1000 + m);
}

double decodeSupplementalWord(std::uint16_t word, bool pitch)
{
    const double mScale = pitch ? 4.0 : 64.0;
    const int e = (word >> 12) & 7;
    const int m = word & 0x0FFF;
    // Bit 15 is ignored here; callers read the included flag from the word themselves.
    return m / (mScale * std::ldexp(1.0, e));
}

// The same reversal works both ways, so each function undoes the other: position 0 ("0.50") is
// code 5.
int ratioCodeOfPosition(int position) { return kRatioPositions - 1 - std::clamp(position, 0, kRatioPositions - 1); }
int ratioPositionOfCode(int code) { return kRatioPositions - 1 - std::clamp(code, 0, kRatioPositions - 1); }

SupplementalBytes buildSupplementalBlock(const SupplementalValues& values)
{
    SupplementalBytes b{};
    b[9] = kSpclKind;
    // Only functions 0 to 2 (the two rates and the pitch) go into words. Slider units are divided
    // back into hertz or pitch units first, and the high byte is stored first.
    for (int k = 0; k < 3; ++k) {
        const int v = std::clamp(values.value[k], supplementalRange(k).min, supplementalRange(k).max);
        const std::uint16_t word = encodeSupplementalWord(v / unitScale(k), k == SpPitch, values.included[k]);
        b[2 * k] = static_cast<std::uint8_t>(word >> 8);
        b[2 * k + 1] = static_cast<std::uint8_t>(word & 0xFF);
    }
    b[6] = static_cast<std::uint8_t>(std::clamp(values.value[SpVolume], 0, 255));
    b[7] = static_cast<std::uint8_t>(std::clamp(values.value[SpBrightness], 0, 255));
    b[8] = static_cast<std::uint8_t>(ratioCodeOfPosition(values.value[SpRatio]));
    for (int k = SpVolume; k <= SpRatio; ++k)
        if (values.included[k])
            b[9] |= static_cast<std::uint8_t>(1 << (k - SpVolume));
    return b;
}

SupplementalValues decodeSupplementalBlock(const SupplementalBytes& b)
{
    SupplementalValues v;
    for (int k = 0; k < 3; ++k) {
        const auto word = static_cast<std::uint16_t>((b[2 * k] << 8) | b[2 * k + 1]);
        v.included[k] = word & 0x8000;
        const double x = decodeSupplementalWord(word, k == SpPitch);
        // The word rounds values, so the block alone can drift. A pitch of 2732 encodes as 273.25,
        // and lround of 2732.5 gives 2733.
        v.value[k] = std::clamp(static_cast<int>(std::lround(x * unitScale(k))), supplementalRange(k).min,
                                supplementalRange(k).max);
    }
    v.value[SpVolume] = b[6];
    v.value[SpBrightness] = b[7];
    // A code byte above 5 clamps to code 5, which is position 0.
    v.value[SpRatio] = ratioPositionOfCode(b[8]);
    for (int k = SpVolume; k <= SpRatio; ++k)
        v.included[k] = (b[9] >> (k - SpVolume)) & 1;
    return v;
}

SegmentRecord supplementalRecord(const SupplementalValues& values)
{
    SupplementalValues v = values;
    for (int k = 0; k < kSupplementalFunctions; ++k)
        v.value[k] = std::clamp(v.value[k], supplementalRange(k).min, supplementalRange(k).max);
    SegmentRecord record;
    // The readable copies are the values as shown; the words round them.
    record.Ch1FreqStart = static_cast<float>(v.value[SpLfo1] / 100.0);
    record.Ch2FreqStart = static_cast<float>(v.value[SpLfo2] / 100.0);
    record.Ch1FreqFinish = static_cast<float>(v.value[SpPitch] / 10.0);
    record.setSegTimeText(kindTag(SegmentKind::Supplemental));
    record.setDeviceBytes(buildSupplementalBlock(v));
    return record;
}

SupplementalValues supplementalValuesOfRecord(const SegmentRecord& record)
{
    SupplementalValues v = decodeSupplementalBlock(record.deviceBytes());
    // The readable copies override the block's rates and pitch, which avoids the word rounding.
    // For example, 7.83f reads back as "7.83" and then as 783, not as 7.8301. The included flags
    // still come from the block.
    v.value[SpLfo1] = supplementalValueOf(SpLfo1, shortestText(record.Ch1FreqStart));
    v.value[SpLfo2] = supplementalValueOf(SpLfo2, shortestText(record.Ch2FreqStart));
    v.value[SpPitch] = supplementalValueOf(SpPitch, shortestText(record.Ch1FreqFinish));
    return v;
}

SupplementalValues supplementalValuesOfCaptions(const std::array<bool, 6>& checked,
                                                const std::array<QString, 6>& captions)
{
    SupplementalValues v;
    for (int k = 0; k < kSupplementalFunctions; ++k) {
        v.included[k] = checked[k];
        // A caption outside its range, or one that cannot be read, is clamped on the way in, as in
        // supplementalValueOf.
        v.value[k] = supplementalValueOf(k, captions[k]);
    }
    return v;
}

std::array<QString, 6> supplementalCaptions(const SupplementalValues& values)
{
    std::array<QString, 6> captions;
    for (int k = 0; k < kSupplementalFunctions; ++k)
        captions[k] = supplementalValueText(k, values.value[k]);
    return captions;
}

} // namespace corvane
