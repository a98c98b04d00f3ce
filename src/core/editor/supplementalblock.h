#pragma once
// The 12-byte supplemental command block of a "SpclSeg" record, the values
// the supplemental command editor shows, their texts and clamping, and the
// record that carries a block in a session.

#include "session/segmentrecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace corvane {

using SupplementalBytes = std::array<std::uint8_t, 12>;

// The six functions, in the order of the editor's check boxes.
enum SupplementalFunction { SpLfo1 = 0, SpLfo2, SpPitch, SpVolume, SpBrightness, SpRatio, kSupplementalFunctions };

// The ratio positions of the slider: "0.50", "0.67", "0.75", "1.33", "1.5", "2.0".
constexpr int kRatioPositions = 6;

// Values in slider units: rates in hundredths of a hertz (20..5110), pitch in
// tenths (400..9999), volume and brightness 0..255, the ratio position 0..5.
struct SupplementalValues {
    std::array<bool, kSupplementalFunctions> included{};
    std::array<int, kSupplementalFunctions> value{};
    bool operator==(const SupplementalValues&) const = default;
};

struct SupplementalRange {
    int min = 0;
    int max = 0;
};
SupplementalRange supplementalRange(int function);

// The label text of a value in slider units ("7.83", "273.2", "200", "1.33").
QString supplementalValueText(int function, int value);
// A label text read back and clamped into the function's range; a ratio text
// takes the nearest position. Unreadable text counts as 0 (then clamped).
int supplementalValueOf(int function, const QString& text);

// The captions of the check boxes ("LFO #1" ... "BB2 / BB1").
QString supplementalCaption(int function);

// The word of a rate or pitch: bit 15 included, bits 12-14 exponent e, bits
// 0-11 mantissa m, the value being m / (M x 2^e). x is in hertz or pitch units.
std::uint16_t encodeSupplementalWord(double x, bool pitch, bool included);
double decodeSupplementalWord(std::uint16_t word, bool pitch);

// "2.0" is code 0 ... "0.50" code 5; positions count the other way.
int ratioCodeOfPosition(int position);
int ratioPositionOfCode(int code);

// Every function's value is encoded, included or not; only its included bit
// tells the unit whether to use it.
SupplementalBytes buildSupplementalBlock(const SupplementalValues& values);
SupplementalValues decodeSupplementalBlock(const SupplementalBytes& block);

// The "SpclSeg" record of the values: their block and the readable copies of
// the rates and the pitch as the editor shows them.
SegmentRecord supplementalRecord(const SupplementalValues& values);
// What the editor shows for an existing record: the readable rates and pitch,
// the rest from the block.
SupplementalValues supplementalValuesOfRecord(const SegmentRecord& record);

// The values kept in the settings file (check states and label captions).
SupplementalValues supplementalValuesOfCaptions(const std::array<bool, 6>& checked,
                                                const std::array<QString, 6>& captions);
std::array<QString, 6> supplementalCaptions(const SupplementalValues& values);

} // namespace corvane
