/*
 * Converts the 24-byte biofeedback block to and from the settings the editor shows, and between a
 * block and the two session records that carry it. Decoding reads nibbles and single bits.
 * Building first clamps the settings so each value fits its nibble or byte, then ORs every field
 * into a zeroed array. The range, sensor-name and sensitivity helpers give the editor the same
 * limits the encoding depends on, and loadBiofeedbackPair finds a stored block again by its record
 * pair.
 */
#include "editor/biofeedbackblock.h"

#include "editor/valuekind.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

constexpr std::uint8_t kBf1Kind = 0x20; // byte 9: kind "BF Seg1"
constexpr std::uint8_t kBf2Kind = 0x40; // byte 21: kind "BF Seg2"

int low(std::uint8_t byte) { return byte & 0x0F; }
int high(std::uint8_t byte) { return byte >> 4; }
std::uint8_t nibbles(int highPart, int lowPart)
{
    return static_cast<std::uint8_t>(((highPart & 0x0F) << 4) | (lowPart & 0x0F));
}
bool bit(std::uint8_t byte, int n) { return (byte >> n) & 1; }
std::uint8_t bitIf(bool set, int n) { return static_cast<std::uint8_t>(set ? 1 << n : 0); }

// An LFO value in tenths keeps its half in a byte and its lowest bit in a flag bit: 125 (12.5 Hz)
// is byte 62 with the bit set, and 62 * 2 + 1 gives 125 back.
int tenths(std::uint8_t half, bool odd) { return half * 2 + (odd ? 1 : 0); }
// A pitch is stored as fortieths in a nibble plus its tens modulo 4 in two bits: 470 gives 470 /
// 40 = 11 and 47 % 4 = 3, and (11 * 4 + 3) * 10 = 470.
int pitchOf(int fortieths, int tensMod4) { return (fortieths * 4 + tensMod4) * 10; }

// The bytes of the sensor nibbles: functions 0..3 low, 4..7 high in bytes 13..16.
constexpr int kSensorByte = 13;
// The sensitivity bytes 17..19 hold the channels EDR, Temp, HB; low nibble the
// first sensor of a kind, high the second.
constexpr int kSensitivityByte = 17;

} // namespace

BiofeedbackSettings decodeBiofeedbackBlock(const BiofeedbackBytes& b)
{
    BiofeedbackSettings s;
    s.values[BfLfo1] = {tenths(b[1], bit(b[6], 2)), tenths(b[2], bit(b[6], 3))};
    s.values[BfBrite1] = {low(b[3]), high(b[3])};
    s.values[BfBrite2] = {low(b[4]), high(b[4])};
    s.values[BfPitch] = {pitchOf(low(b[5]), (b[6] >> 4) & 3), pitchOf(high(b[5]), (b[6] >> 6) & 3)};
    s.values[BfLfo2] = {tenths(b[10], bit(b[9], 2)), tenths(b[11], bit(b[9], 3))};
    s.values[BfVolume] = {low(b[22]), high(b[22])};
    s.values[BfMaster] = {low(b[23]), high(b[23])};
    s.values[BfXFade] = {1, 4}; // not in the block
    for (int f = 0; f < kBiofeedbackFunctions; ++f) {
        // Functions f and f + 4 share a byte, 0..3 in the low nibble and 4..7 in the high one; a
        // nibble of kSensorCodes or more reads as no sensor.
        const std::uint8_t byte = b[kSensorByte + f % 4];
        const int code = f < 4 ? low(byte) : high(byte);
        s.sensor[f] = code < kSensorCodes ? code : SensorNone;
    }
    for (int c = 0; c < kSensitivityChannels; ++c) {
        // Channels pair up in bytes 17..19 with the even channel in the low nibble, so EDR 1 and
        // EDR 2 share byte 17.
        const std::uint8_t byte = b[kSensitivityByte + c / 2];
        s.sensitivityStep[c] = c % 2 == 0 ? low(byte) : high(byte);
    }
    s.standAlone[StandBinaural] = bit(b[7], 6);
    s.standAlone[StandRecalibrate] = bit(b[21], 0);
    s.standAlone[StandSync] = bit(b[8], 2);
    s.standAlone[StandSoundMod] = bit(b[8], 3);
    s.standAlone[StandDualLfos] = bit(b[9], 0);
    s.standAlone[StandDualBbs] = bit(b[9], 1);
    s.soundTable = b[7] & 3;
    return s;
}

BiofeedbackBytes buildBiofeedbackBlock(const BiofeedbackSettings& settings)
{
    // Clamping first keeps every value small enough for its nibble or byte and makes pitch a
    // multiple of ten, so the divisions below lose nothing.
    const BiofeedbackSettings s = clampedSettings(settings);
    const auto& v = s.values;
    // The zeroed array is why undefined bits come out clear; everything below ORs into shared
    // bytes.
    BiofeedbackBytes b{};
    // The kind bytes must be assigned before the LFO 2 and stand-alone bits are ORed into bytes 9
    // and 21; assigning them later would wipe those bits.
    b[9] = kBf1Kind;
    b[21] = kBf2Kind;

    b[1] = static_cast<std::uint8_t>(v[BfLfo1].start / 2);
    b[2] = static_cast<std::uint8_t>(v[BfLfo1].finish / 2);
    b[6] |= bitIf(v[BfLfo1].start % 2, 2) | bitIf(v[BfLfo1].finish % 2, 3);
    b[10] = static_cast<std::uint8_t>(v[BfLfo2].start / 2);
    b[11] = static_cast<std::uint8_t>(v[BfLfo2].finish / 2);
    b[9] |= bitIf(v[BfLfo2].start % 2, 2) | bitIf(v[BfLfo2].finish % 2, 3);
    b[3] = nibbles(v[BfBrite1].finish, v[BfBrite1].start);
    b[4] = nibbles(v[BfBrite2].finish, v[BfBrite2].start);
    b[5] = nibbles(v[BfPitch].finish / 40, v[BfPitch].start / 40);
    b[6] |= static_cast<std::uint8_t>((((v[BfPitch].start / 10) % 4) << 4) | (((v[BfPitch].finish / 10) % 4) << 6));
    b[22] = nibbles(v[BfVolume].finish, v[BfVolume].start);
    b[23] = nibbles(v[BfMaster].finish, v[BfMaster].start);

    for (int f = 0; f < kBiofeedbackFunctions; ++f) {
        const int code = s.sensor[f] >= 0 && s.sensor[f] < kSensorCodes ? s.sensor[f] : SensorNone;
        std::uint8_t& byte = b[kSensorByte + f % 4];
        byte |= static_cast<std::uint8_t>(f < 4 ? code : code << 4);
    }
    for (int c = 0; c < kSensitivityChannels; ++c) {
        std::uint8_t& byte = b[kSensitivityByte + c / 2];
        byte |= static_cast<std::uint8_t>(c % 2 == 0 ? s.sensitivityStep[c] : s.sensitivityStep[c] << 4);
    }

    b[7] |= bitIf(s.standAlone[StandBinaural], 6) | static_cast<std::uint8_t>(s.soundTable & 3);
    b[21] |= bitIf(s.standAlone[StandRecalibrate], 0);
    b[8] |= bitIf(s.standAlone[StandSync], 2) | bitIf(s.standAlone[StandSoundMod], 3);
    b[9] |= bitIf(s.standAlone[StandDualLfos], 0) | bitIf(s.standAlone[StandDualBbs], 1);
    return b;
}

FieldRange biofeedbackRange(int function)
{
    switch (function) {
    case BfLfo1:
    // Tenths of a hertz; the maximum 500 halves to 250, which still fits a byte.
    case BfLfo2: return {5, 500};
    case BfPitch: return {40, 600};
    case BfXFade: return {1, 4};
    default: return {0, 15};
    }
}

BiofeedbackSettings clampedSettings(BiofeedbackSettings s)
{
    for (int f = 0; f < kBiofeedbackFunctions; ++f) {
        const FieldRange r = biofeedbackRange(f);
        s.values[f].start = std::clamp(s.values[f].start, r.min, r.max);
        s.values[f].finish = std::clamp(s.values[f].finish, r.min, r.max);
        if (f == BfPitch) { // the pitch field moves in steps of ten
            // Rounds down after the clamp, so 475 becomes 470 while the range ends 40 and 600 stay
            // as they are.
            s.values[f].start = s.values[f].start / 10 * 10;
            s.values[f].finish = s.values[f].finish / 10 * 10;
        }
        if (s.sensor[f] < 0 || s.sensor[f] >= kSensorCodes)
            s.sensor[f] = SensorNone;
    }
    for (int& step : s.sensitivityStep)
        step = std::clamp(step, 0, kSensitivitySteps - 1);
    s.soundTable = std::clamp(s.soundTable, 0, 3);
    return s;
}

QString sensorDisplayName(int code)
{
    static const QStringList names{QStringLiteral("none"),   QStringLiteral("EDR 1"),  QStringLiteral("EDR 2"),
                                   QStringLiteral("Temp 1"), QStringLiteral("Temp 2"), QStringLiteral("HB 1"),
                                   QStringLiteral("HB 2")};
    // Code 0 and any code outside 1..6 show as the first name.
    return code > 0 && code < kSensorCodes ? names[code] : names[0];
}

int sensorCodeOf(const QString& name)
{
    // Matching is exact and case-sensitive against the shown names, so "edr 1" gives SensorNone.
    for (int code = 1; code < kSensorCodes; ++code)
        if (sensorDisplayName(code) == name)
            return code;
    return SensorNone;
}

namespace {
bool isTemperature(int channel) { return channel == SensTemp1 || channel == SensTemp2; }
} // namespace

double sensitivityValue(int channel, int step)
{
    // Step 0 shows 15 on EDR and heart-beat channels and floor(33.33 + 0.5) / 100 = 0.33 on
    // temperature channels; temperatures round to hundredths, the others to whole numbers.
    step = std::clamp(step, 0, kSensitivitySteps - 1);
    if (isTemperature(channel))
        return std::floor(33.33 * std::pow(1.254512, step) + 0.5) / 100.0;
    return std::floor(15.0 * std::pow(1.323104, step) + 0.5);
}

QString sensitivityText(int channel, int step) { return shortestText(sensitivityValue(channel, step)); }

int sensitivityStepOf(int channel, const QString& shown)
{
    // Text that is no number reads as 0, which picks step 0, because step 0 has the smallest shown
    // value on every channel.
    const double value = shown.trimmed().toDouble();
    int best = 0;
    for (int n = 1; n < kSensitivitySteps; ++n)
        if (std::abs(sensitivityValue(channel, n) - value) < std::abs(sensitivityValue(channel, best) - value))
            best = n;
    return best;
}

QString biofeedbackValueText(int function, int value)
{
    if (function == BfLfo1 || function == BfLfo2)
        return shortestText(value / 10.0);
    return QString::number(value);
}

std::pair<SegmentRecord, SegmentRecord> biofeedbackRecords(const BiofeedbackBytes& block)
{
    // The records are filled from the decoded block, not from clamped settings, so decoded values
    // beyond the field ranges pass through unchanged.
    const BiofeedbackSettings s = decodeBiofeedbackBlock(block);
    const auto& v = s.values;
    auto u8 = [](int x) { return static_cast<std::uint8_t>(x); };
    auto hz = [](int t) { return static_cast<float>(t / 10.0); };
    auto shown = [&s](int channel) { return static_cast<float>(sensitivityValue(channel, s.sensitivityStep[channel])); };

    SegmentRecord first;
    first.Ch1FreqStart = hz(v[BfLfo1].start);
    first.Ch1FreqFinish = hz(v[BfLfo1].finish);
    first.Ch1BriteStart = u8(v[BfBrite1].start);
    first.Ch1BriteFinish = u8(v[BfBrite1].finish);
    first.Ch2FreqStart = hz(v[BfLfo2].start);
    first.Ch2FreqFinish = hz(v[BfLfo2].finish);
    first.Ch2BriteStart = u8(v[BfBrite2].start);
    first.Ch2BriteFinish = u8(v[BfBrite2].finish);
    first.PitchStart = static_cast<std::int16_t>(v[BfPitch].start);
    first.PitchFinish = static_cast<std::int16_t>(v[BfPitch].finish);
    first.setSegTimeText(kindTag(SegmentKind::Biofeedback1));
    std::array<std::uint8_t, kDeviceBytesSize> half{};
    // The first record carries the first kDeviceBytesSize bytes of the block as its device bytes;
    // the buffer is reused for the rest below.
    std::copy(block.begin(), block.begin() + kDeviceBytesSize, half.begin());
    first.setDeviceBytes(half);

    SegmentRecord second;
    // The second record holds the shown sensitivities: temperature in channel 1, EDR in channel 2,
    // and heart beat in pitch, truncated to a whole number.
    second.Ch1FreqStart = shown(SensTemp1);
    second.Ch2FreqStart = shown(SensEdr1);
    second.PitchStart = static_cast<std::int16_t>(shown(SensHb1));
    second.Ch1FreqFinish = shown(SensTemp2);
    second.Ch2FreqFinish = shown(SensEdr2);
    second.PitchFinish = static_cast<std::int16_t>(shown(SensHb2));
    second.Ch1BriteStart = u8(v[BfVolume].start);
    second.Ch1BriteFinish = u8(v[BfVolume].finish);
    second.Ch2BriteStart = u8(v[BfMaster].start);
    second.Ch2BriteFinish = u8(v[BfMaster].finish);
    second.setSegTimeText(kindTag(SegmentKind::Biofeedback2));
    std::copy(block.begin() + kDeviceBytesSize, block.end(), half.begin());
    second.setDeviceBytes(half);
    return {first, second};
}

std::optional<BiofeedbackBytes> loadBiofeedbackPair(const std::vector<SegmentRecord>& table, int aux, int* first)
{
    const int count = static_cast<int>(table.size());
    int n = aux;
    // Steps back over "BF Seg2" records so that either record of a pair finds the same "BF Seg1".
    while (n >= 1 && n <= count && table[n - 1].kind() == SegmentKind::Biofeedback2)
        --n;
    // Rejects a start outside the table, a "BF Seg1" with no record after it, and mismatched
    // kinds. With [other, BF Seg1, BF Seg2], aux 2 or 3 both give n = 2.
    if (n < 1 || n >= count || table[n - 1].kind() != SegmentKind::Biofeedback1
        || table[n].kind() != SegmentKind::Biofeedback2)
        return std::nullopt;
    BiofeedbackBytes block{};
    const auto a = table[n - 1].deviceBytes();
    const auto b = table[n].deviceBytes();
    std::copy(a.begin(), a.end(), block.begin());
    std::copy(b.begin(), b.end(), block.begin() + kDeviceBytesSize);
    if (first)
        *first = n;
    return block;
}

} // namespace corvane
