#pragma once
// The wave table generator: 256 one-byte samples built from four harmonics at
// 1, 1.25, 1.5 and 2 times the root frequency, fitted into 0..255.
//
//   window control           field
//   sldAmp(h), Text4(h)      harmonics[h].amplitude (0..100; the box shows it / 100)
//   sldPhase(h), Text3(h)    harmonics[h].phase (0..256; 256 is a whole cycle)
//   Image1(h)                harmonics[h].shape
//   Text2(2)                 rootCycles ("Number of root cycles", R)
//   Text2(3)                 amplification ("Amplification Factor", G)
//   Text2(4)                 offset ("Offset value", output)
//   Text2(0) / Text2(1)      maxValue / minValue (output)
//   SoundTable, TableText    SoundTableResult::samples / tableText

#include "seams/prompt.h"

#include <QString>
#include <array>
#include <cstdint>

namespace corvane {

constexpr int kSoundTableSize = 256;
constexpr int kHarmonicCount = 4;
constexpr int kMaxAmplitude = 100;
constexpr int kPhaseCycle = 256;

enum class WaveShape : std::uint8_t { Sine = 0, Triangle = 1, Square = 2, Sawtooth = 3 };
constexpr int kWaveShapeCount = 4;

// Frequency multipliers of the four harmonics.
constexpr std::array<float, kHarmonicCount> kHarmonicMultipliers{1.0f, 1.25f, 1.5f, 2.0f};

struct Harmonic {
    int amplitude = kMaxAmplitude;
    int phase = 0;
    WaveShape shape = WaveShape::Sine;
};

// The boxes and sliders of frmWaveGen as Form_Load sets them.
struct GeneratorControls {
    std::array<Harmonic, kHarmonicCount> harmonics{};
    QString rootCycles = QStringLiteral("4");
    QString amplification = QStringLiteral("1.0");
    QString offset = QStringLiteral("0");
    QString maxValue;
    QString minValue;
};

using SoundSamples = std::array<std::int16_t, kSoundTableSize>;

struct SoundTableResult {
    SoundSamples samples{};
    QString tableText;
    int maxValue = 0;
    int minValue = 0;
    int offset = 0; // the offset shown in Text2(4)
};

enum class ComputeStatus {
    Done,
    AllAmplitudesZero, // "All Amplitude values are set to zero"
    BadRootCycles,     // Text2(2) is not a whole number of cycles the table can hold
    BadAmplification,  // Text2(3) is not a factor above 0 the generator can work down from
    DoesNotFit,        // no positive factor makes the table fit 0..255
};

struct ComputeOutcome {
    ComputeStatus status = ComputeStatus::Done;
    SoundTableResult table;
    int passes = 0; // passes over the samples, restarts included
};

// Limits of the typed boxes. A factor above kMaxAmplification would take more
// than ten thousand reductions by 0.1 to reach a table that fits.
constexpr int kMaxRootCycles = 256;
constexpr double kMaxAmplification = 1000.0;

// ComputeSoundTable: on Done the boxes of `controls` take the forced root
// cycles, the reduced factor, the offset and the extremes. On any other status
// nothing in `controls` changes and the caller shows computeMessage(status).
ComputeOutcome ComputeSoundTable(GeneratorControls& controls);

// The value of a shape at theta (0 <= theta < 2 pi), -1..1.
double shapeValue(WaveShape shape, float theta);

// TableText: 16 lines of "   Dc.B  " and 16 samples, each right-aligned in
// three characters and separated by ",", every line ended by CR LF.
QString makeTableText(const SoundSamples& samples);

// Largest and smallest sample.
std::pair<int, int> sampleExtremes(const SoundSamples& samples);

// Round to the nearest whole number, halves to the even neighbour.
double roundToNearestEven(double value);

// The text of the factor after one reduction: G - 0.1 as a trimmed decimal.
QString reducedAmplificationText(double amplification);

// The message of a refused computation.
PromptMessage computeMessage(ComputeStatus status);

} // namespace corvane
