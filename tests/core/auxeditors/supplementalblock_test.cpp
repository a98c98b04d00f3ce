/*
 * Tests the supplemental block, whose rate and pitch values are packed into 16-bit words: the top
 * bit marks the function as included, bits 12 to 14 hold an exponent and the low 12 bits a
 * mantissa. The tests pin worked examples of that encoding and sweep every showable value for
 * round-trip accuracy. They also check the twelve-byte block, the ratio positions, the clamping of
 * typed labels, and the segment record that carries the block with readable copies.
 */
#include "editor/supplementalblock.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

struct WordCase {
    double x;
    bool pitch;
    int exponent;
    int mantissa;
};

TEST(SupplementalWord, ExponentAndMantissaOfTheWorkedExamples)
{
    // A value is mantissa / (m × 2^exponent), with m = 64 for rates and 4 for pitch. For example,
    // 12.0 is 3072 / (64 × 4) and pitch 40.0 is 2560 / (4 × 16), while 999.9 rounds to mantissa
    // 4000 at exponent 0.
    const WordCase cases[] = {
        {12.0, false, 2, 3072}, {51.1, false, 0, 3270}, {0.2, false, 7, 1638}, {0.3, false, 7, 2458},
        {1.0, false, 5, 2048},  {40.0, true, 4, 2560},  {999.9, true, 0, 4000}, {273.2, true, 1, 2186},
    };
    for (const auto& c : cases) {
        const std::uint16_t word = encodeSupplementalWord(c.x, c.pitch, false);
        EXPECT_EQ(word >> 12, c.exponent) << c.x;
        EXPECT_EQ(word & 0x0FFF, c.mantissa) << c.x;
        EXPECT_EQ(encodeSupplementalWord(c.x, c.pitch, true), word | 0x8000) << c.x;
    }
    // With the included bit set, 12.0 becomes 0x8000 | 0x2000 | 0x0C00.
    EXPECT_EQ(encodeSupplementalWord(12.0, false, true), 0xAC00);
}

// Half the value of one mantissa step of a word: the most that rounding may lose.
double halfStep(std::uint16_t word, double m) { return 0.5 / (m * (1 << ((word >> 12) & 7))) + 1e-9; }

TEST(SupplementalWord, MantissaNeverCarriesIntoTheExponent)
{
    // Every rate and pitch the editor can show, encoded and read back.
    for (int hundredths = 20; hundredths <= 5110; ++hundredths) {
        const std::uint16_t word = encodeSupplementalWord(hundredths / 100.0, false, false);
        ASSERT_LT(word, 0x8000);
        ASSERT_NEAR(decodeSupplementalWord(word, false), hundredths / 100.0, halfStep(word, 64)) << hundredths;
    }
    for (int tenths = 400; tenths <= 9999; ++tenths) {
        const std::uint16_t word = encodeSupplementalWord(tenths / 10.0, true, false);
        ASSERT_LT(word, 0x8000);
        ASSERT_NEAR(decodeSupplementalWord(word, true), tenths / 10.0, halfStep(word, 4)) << tenths;
    }
}

TEST(SupplementalBlock, EveryFunctionIsEncodedAndOnlyTheIncludedBitsTellWhichCount)
{
    SupplementalValues v;
    v.included = {true, false, true, false, true, true};
    // Rates are in hundredths of a hertz and pitch is in tenths; ratio 3 is a position, which the
    // block stores as its code 2 in byte 8.
    v.value = {1200, 30, 400, 200, 192, 3}; // 12 Hz, 0.3 Hz, pitch 40, 200, 192, "1.33"
    const SupplementalBytes expected{0xAC, 0x00, 0x79, 0x9A, 0xCA, 0x00, 200, 192, 2, 0x66, 0, 0};
    EXPECT_EQ(buildSupplementalBlock(v), expected);
    EXPECT_EQ(decodeSupplementalBlock(expected), v);

    // With nothing included, every value is still written; only the top bits of the included words
    // change, and byte 9 drops from 0x66 to 0x60.
    v.included.fill(false);
    const SupplementalBytes none = buildSupplementalBlock(v);
    EXPECT_EQ(none[0], 0x2C);
    EXPECT_EQ(none[4], 0x4A);
    EXPECT_EQ(none[9], 0x60);
    EXPECT_EQ(none[6], 200);
    EXPECT_EQ(none[7], 192);
}

TEST(SupplementalBlock, RatioTextsPositionsAndCodes)
{
    const char* texts[] = {"0.50", "0.67", "0.75", "1.33", "1.5", "2.0"};
    // Codes run opposite to positions, so code = 5 - position for every entry.
    const int codes[] = {5, 4, 3, 2, 1, 0};
    for (int p = 0; p < kRatioPositions; ++p) {
        EXPECT_EQ(supplementalValueText(SpRatio, p), texts[p]);
        EXPECT_EQ(ratioCodeOfPosition(p), codes[p]);
        EXPECT_EQ(ratioPositionOfCode(codes[p]), p);
    }
}

struct LabelCase {
    int function;
    const char* text;
    const char* shown;
};

TEST(SupplementalBlock, LabelsAreClampedIntoTheirRanges)
{
    // Out-of-range numbers clamp to the nearer end, text that does not parse falls to the minimum,
    // and a ratio snaps to the nearest position: 1.3 shows as 1.33, 37 as 2.0 and 0 as 0.50.
    const LabelCase cases[] = {
        {SpLfo1, "7.83", "7.83"},  {SpLfo1, "60", "51.1"},     {SpLfo2, "0.1", "0.2"},   {SpLfo2, "junk", "0.2"},
        {SpPitch, "273.2", "273.2"}, {SpPitch, "1200", "999.9"}, {SpPitch, "30", "40"},  {SpVolume, "300", "255"},
        {SpVolume, "-4", "0"},     {SpBrightness, "192", "192"}, {SpRatio, "37", "2.0"}, {SpRatio, ".5", "0.50"},
        {SpRatio, "2", "2.0"},     {SpRatio, "1.3", "1.33"},   {SpRatio, "0", "0.50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(supplementalValueText(c.function, supplementalValueOf(c.function, c.text)), c.shown)
            << c.function << " " << c.text;
}

TEST(SupplementalBlock, RecordKeepsReadableValuesAndShowsThemBack)
{
    SupplementalValues v;
    v.included = {true, true, false, true, false, false};
    v.value = {783, 1566, 2732, 200, 192, 5};
    // The record's readable fields hold LFO 1 and LFO 2 in hertz and the pitch in Ch1FreqFinish,
    // and reading the record back gives the same values.
    const SegmentRecord record = supplementalRecord(v);
    EXPECT_EQ(record.deviceBytes(), buildSupplementalBlock(v));
    EXPECT_EQ(record.kind(), SegmentKind::Supplemental);
    EXPECT_EQ(record.segTimeText(), "SpclSeg");
    EXPECT_FLOAT_EQ(record.Ch1FreqStart, 7.83f);
    EXPECT_FLOAT_EQ(record.Ch2FreqStart, 15.66f);
    EXPECT_FLOAT_EQ(record.Ch1FreqFinish, 273.2f);
    EXPECT_EQ(supplementalValuesOfRecord(record), v);
}

TEST(SupplementalBlock, FirstRunSettingsGiveTheInitialValues)
{
    // The ratio caption 37 is clamped on the way in, so it comes back as 2.0 while the other
    // captions return unchanged.
    const SupplementalValues v = supplementalValuesOfCaptions(
        {true, false, false, false, false, false}, {"7.83", "15.66", "273.2", "200", "192", "37"});
    EXPECT_EQ(v.included, (std::array<bool, 6>{true, false, false, false, false, false}));
    EXPECT_EQ(supplementalCaptions(v), (std::array<QString, 6>{"7.83", "15.66", "273.2", "200", "192", "2.0"}));
}

} // namespace
