// The wave table generator: the forced root cycles, the shapes, the overflow
// and centring loops, the refusals, and the table text.
#include "sound/wavegenerator.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Controls keep their default values except the four harmonic amplitudes, so each test changes
// only what it names.
GeneratorControls onlyHarmonics(std::array<int, 4> amplitudes)
{
    GeneratorControls c;
    for (std::size_t h = 0; h < 4; ++h)
        c.harmonics[h].amplitude = amplitudes[h];
    return c;
}

} // namespace

TEST(ComputeSoundTable, RootSineAloneFollowsTheClosedFormAndStaysCentred)
{
    GeneratorControls c = onlyHarmonics({100, 0, 0, 0});
    const ComputeOutcome out = ComputeSoundTable(c);
    ASSERT_EQ(out.status, ComputeStatus::Done);
    // The expected formula assumes four root cycles in 256 samples and an inverted sine; the
    // tolerance of 1 absorbs rounding.
    for (int k = 0; k < 256; ++k) {
        // The sum of the harmonics is divided by four: a quarter of the full swing.
        const int expected = static_cast<int>(std::floor(128 - 32 * std::sin(k * 4 * 2 * M_PI / 256)));
        EXPECT_NEAR(out.table.samples[k], expected, 1) << "sample " << k;
    }
    // 128 + 32 and 128 − 32: the lone sine swings a quarter of the range either side of the
    // centre.
    EXPECT_NEAR(out.table.maxValue, 160, 1);
    EXPECT_NEAR(out.table.minValue, 96, 1);
    // A symmetric wave needs no centring, so offset stays 0; the max and min boxes receive the
    // table's extremes as text.
    EXPECT_EQ(c.offset, QStringLiteral("0"));
    EXPECT_EQ(c.amplification, QStringLiteral("1.0")); // it fitted: the typed text stays
    EXPECT_EQ(c.maxValue, QString::number(out.table.maxValue));
    EXPECT_EQ(c.minValue, QString::number(out.table.minValue));
}

TEST(ComputeSoundTable, HarmonicsInUseForceTheRootCycles)
{
    struct Case {
        std::array<int, 4> amplitudes;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 100}, "3", "3"},   // only f = 2.0: the typed value stays
        {{100, 0, 0, 0}, "7", "7"},
        {{0, 100, 0, 0}, "3", "4"},   // f = 1.25 needs 4
        {{0, 0, 50, 0}, "3", "2"},    // f = 1.5 needs 2
        {{10, 1, 100, 100}, "1", "4"}, // 1.25 wins over 1.5
    };
    // Only the first and fourth harmonics leave the typed count alone; any other harmonic in use
    // rewrites rootCycles in place.
    for (const Case& t : cases) {
        GeneratorControls c = onlyHarmonics(t.amplitudes);
        c.rootCycles = QString::fromLatin1(t.typed);
        EXPECT_EQ(ComputeSoundTable(c).status, ComputeStatus::Done);
        EXPECT_EQ(c.rootCycles, QString::fromLatin1(t.expected)) << "typed " << t.typed;
    }
}

TEST(ComputeSoundTable, AnOverflowingFactorIsLoweredByTenthsUntilTheTableFits)
{
    // A lone sine reaches 128 +- 32 G: 4.0 gives 256, 3.9 is the first that fits.
    GeneratorControls c = onlyHarmonics({100, 0, 0, 0});
    c.amplification = QStringLiteral("5.0");
    const ComputeOutcome out = ComputeSoundTable(c);
    ASSERT_EQ(out.status, ComputeStatus::Done);
    // From 5.0 it takes eleven steps of 0.1; at 3.9 the peaks are 128 ± 124.8, which gives 252 and
    // 3.
    EXPECT_EQ(c.amplification, QStringLiteral("3.9"));
    EXPECT_NEAR(out.table.maxValue, 252, 1);
    EXPECT_NEAR(out.table.minValue, 3, 1);
    // The lowered factor keeps the wave symmetric, so no offset is needed.
    EXPECT_EQ(c.offset, QStringLiteral("0"));
}

TEST(ComputeSoundTable, TheLargestFactorEndsAtTheFirstThatFits)
{
    // A square at amplitude 1 swings 128 +- 0.32 G: from 1000 down to 399.9,
    // six thousand passes, and the computation still ends.
    GeneratorControls c = onlyHarmonics({1, 0, 0, 0});
    c.harmonics[0].shape = WaveShape::Square;
    c.amplification = QStringLiteral("1000");
    const ComputeOutcome out = ComputeSoundTable(c);
    ASSERT_EQ(out.status, ComputeStatus::Done);
    EXPECT_EQ(c.amplification, QStringLiteral("399.9"));
    // 128 + 0.32 × 399.9 = 255.97 stays just below 256, and the minimum, 0.03, comes out as 0.
    EXPECT_EQ(out.table.maxValue, 255);
    EXPECT_EQ(out.table.minValue, 0);
}

TEST(ComputeSoundTable, AnUnevenWaveIsMovedByHalfItsDistanceFromTheCentre)
{
    // 0.9 sin t + cos 2t swings from -1.9 to about 1.1: the raw table spans
    // 92..188 around 140. The offset becomes round(-12 / 2) = -6; the second
    // pass finds the same offset and ends.
    GeneratorControls c = onlyHarmonics({90, 0, 0, 100});
    c.harmonics[3].phase = 64; // a quarter cycle: the sine at 2f becomes a cosine
    const ComputeOutcome out = ComputeSoundTable(c);
    ASSERT_EQ(out.status, ComputeStatus::Done);
    EXPECT_EQ(c.offset, QStringLiteral("-6"));
    // The first pass measures the offset and the second finds the same value, so there are two
    // passes in all.
    EXPECT_EQ(out.passes, 2);
    // Both extremes move down by the six applied.
    EXPECT_EQ(out.table.maxValue, 188 - 6);
    EXPECT_EQ(out.table.minValue, 92 - 6);
}

TEST(ComputeSoundTable, RefusedInputsLeaveEveryBoxAsItWas)
{
    struct Case {
        std::array<int, 4> amplitudes;
        const char* cycles;
        const char* factor;
        ComputeStatus expected;
    };
    // Amplification is accepted up to 1000, as the square test shows, so 1000.1 is just over the
    // limit; zero, negative, inf and nan are refused too.
    const Case cases[] = {
        {{0, 0, 0, 0}, "4", "1.0", ComputeStatus::AllAmplitudesZero},
        {{100, 0, 0, 0}, "", "1.0", ComputeStatus::BadRootCycles},
        {{100, 0, 0, 0}, "four", "1.0", ComputeStatus::BadRootCycles},
        {{100, 0, 0, 0}, "0", "1.0", ComputeStatus::BadRootCycles},     // no cycle: nothing to divide by
        {{100, 0, 0, 0}, "0.5", "1.0", ComputeStatus::BadRootCycles},   // rounds to 0 (halves to even)
        {{100, 0, 0, 0}, "257", "1.0", ComputeStatus::BadRootCycles},
        {{100, 0, 0, 0}, "4", "", ComputeStatus::BadAmplification},
        {{100, 0, 0, 0}, "4", "x", ComputeStatus::BadAmplification},
        {{100, 0, 0, 0}, "4", "0", ComputeStatus::BadAmplification},
        {{100, 0, 0, 0}, "4", "-2", ComputeStatus::BadAmplification},
        {{100, 0, 0, 0}, "4", "1000.1", ComputeStatus::BadAmplification},
        {{100, 0, 0, 0}, "4", "inf", ComputeStatus::BadAmplification},
        {{100, 0, 0, 0}, "4", "nan", ComputeStatus::BadAmplification},
    };
    for (const Case& t : cases) {
        GeneratorControls c = onlyHarmonics(t.amplitudes);
        c.rootCycles = QString::fromLatin1(t.cycles);
        c.amplification = QString::fromLatin1(t.factor);
        // The output boxes start with values no refused computation would write, so any change
        // would show.
        c.offset = QStringLiteral("5");
        c.maxValue = QStringLiteral("200");
        c.minValue = QStringLiteral("50");
        // A copy taken before the call; every box is compared with it afterwards.
        const GeneratorControls before = c;
        const ComputeOutcome out = ComputeSoundTable(c);
        EXPECT_EQ(out.status, t.expected) << t.cycles << " / " << t.factor;
        EXPECT_EQ(c.rootCycles, before.rootCycles);
        EXPECT_EQ(c.amplification, before.amplification);
        EXPECT_EQ(c.offset, before.offset);
        EXPECT_EQ(c.maxValue, before.maxValue);
        EXPECT_EQ(c.minValue, before.minValue);
        // Every refusal status must come with a non-empty message text.
        EXPECT_FALSE(computeMessage(out.status).text.isEmpty());
    }
    EXPECT_EQ(computeMessage(ComputeStatus::AllAmplitudesZero).text, QStringLiteral("All Amplitude values are set to zero"));
}

TEST(ComputeSoundTable, ShapesOverOneCycle)
{
    const float pi = 3.141592654f;
    struct Case {
        WaveShape shape;
        float theta;
        double expected;
    };
    // Triangle rises linearly to 1 at pi/2 and crosses 0 at pi; square is 1 up to the float just
    // below pi and −1 from pi; sawtooth falls from 1 at 0 through 0 at pi to −0.5 at 3pi/2.
    const Case cases[] = {
        {WaveShape::Sine, pi / 2, 1.0},          {WaveShape::Sine, 3 * pi / 2, -1.0},
        {WaveShape::Triangle, pi / 4, 0.5},      {WaveShape::Triangle, pi / 2, 1.0},
        {WaveShape::Triangle, pi, 0.0},          {WaveShape::Triangle, 7 * pi / 4, -0.5},
        {WaveShape::Square, 0.0f, 1.0},          {WaveShape::Square, std::nextafter(pi, 0.0f), 1.0},
        {WaveShape::Square, pi, -1.0},           {WaveShape::Sawtooth, 0.0f, 1.0},
        {WaveShape::Sawtooth, pi, 0.0},          {WaveShape::Sawtooth, 3 * pi / 2, -0.5},
    };
    // The tolerance of 1e-6 allows for pi held as a float.
    for (const Case& t : cases)
        EXPECT_NEAR(shapeValue(t.shape, t.theta), t.expected, 1e-6) << static_cast<int>(t.shape) << " at " << t.theta;
}

TEST(ComputeSoundTable, RoundingAndTheReducedFactorText)
{
    // Halves go to the even neighbour, 2.5 to 2 and −13.5 to −14; other values go to the nearest
    // integer.
    const std::pair<double, double> rounding[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2},
                                                  {-13.5, -14}, {3.2, 3}, {-3.7, -4}};
    for (const auto& [value, expected] : rounding)
        EXPECT_EQ(roundToNearestEven(value), expected) << value;
    // Each step takes off 0.1, 0.15 gives 0.05 with a second decimal, and the text carries no
    // float noise.
    const std::pair<double, const char*> reduced[] = {{1.0, "0.9"}, {0.3, "0.2"}, {5, "4.9"}, {0.15, "0.05"},
                                                      {999.9, "999.8"}};
    for (const auto& [factor, expected] : reduced)
        EXPECT_EQ(reducedAmplificationText(factor), QString::fromLatin1(expected)) << factor;
}

TEST(TableText, SixteenLinesOfSixteenRightAlignedSamples)
{
    SoundSamples samples{};
    for (int k = 0; k < 256; ++k)
        samples[k] = static_cast<std::int16_t>(k);
    const QString text = makeTableText(samples);
    // Splitting on CR LF gives seventeen parts because the sixteenth line is terminated too.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 17);
    EXPECT_TRUE(lines.last().isEmpty()); // the last line ends with CR LF too
    EXPECT_EQ(lines[0], QStringLiteral("   Dc.B    0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15"));
    // Each line is the directive followed by sixteen values right-aligned to three columns and
    // separated by commas; the seventh line covers 96 to 111, where the width changes from two
    // digits to three.
    EXPECT_EQ(lines[6], QStringLiteral("   Dc.B   96, 97, 98, 99,100,101,102,103,104,105,106,107,108,109,110,111"));
    EXPECT_EQ(lines[15], QStringLiteral("   Dc.B  240,241,242,243,244,245,246,247,248,249,250,251,252,253,254,255"));
}
