#include "wavegenerator.h"

#include "sound/soundmessages.h"

#include <cmath>
#include <optional>

namespace corvane {

namespace {

// The constants the table has always been built with; keeping their digits
// keeps the tables of old files reproducible.
constexpr float kTwoPiSingle = 6.283185307f;
constexpr double kPi = 3.141592654;
constexpr float kPiSingle = 3.141592654f;

// Every reduction of the factor and every centring pass starts the samples
// anew; a factor of at most kMaxAmplification needs at most 10000 reductions
// and the centring settles in a few passes.
constexpr int kMaxPasses = 10000 + 100;

std::optional<double> numberIn(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Step 1: the harmonics at 1.25 and 1.5 complete whole cycles only with 4 and
// 2 root cycles.
void forceRootCycles(GeneratorControls& c)
{
    if (c.harmonics[1].amplitude != 0)
        c.rootCycles = QStringLiteral("4");
    else if (c.harmonics[2].amplitude != 0)
        c.rootCycles = QStringLiteral("2");
}

bool allAmplitudesZero(const GeneratorControls& c)
{
    for (const Harmonic& h : c.harmonics) {
        if (h.amplitude != 0)
            return false;
    }
    return true;
}

// Theta of harmonic h at sample k, in single precision and in the order the
// table has always been computed, reduced to one cycle.
float harmonicTheta(int k, int h, int phase, float rootCycles)
{
    const float f = kHarmonicMultipliers[static_cast<std::size_t>(h)];
    const float step = kTwoPiSingle / 256.0f;
    const float theta = ((static_cast<float>(k) + static_cast<float>(phase) / (f * rootCycles)) * f) * step * rootCycles;
    return theta - std::floor(theta / kTwoPiSingle) * kTwoPiSingle;
}

// Steps 4a-4d for one sample without the offset.
int rawSample(const GeneratorControls& c, int k, float rootCycles, double amplification)
{
    double sum = 0;
    for (int h = 0; h < kHarmonicCount; ++h) {
        const Harmonic& harmonic = c.harmonics[static_cast<std::size_t>(h)];
        const double a = harmonic.amplitude / 100.0;
        sum += a * shapeValue(harmonic.shape, harmonicTheta(k, h, harmonic.phase, rootCycles));
    }
    // Divided by four whichever harmonics are in use, and inverted.
    const double v = -(sum / 4.0) * amplification;
    return static_cast<int>(std::floor(v * 128.0 + 128.0));
}

} // namespace

double shapeValue(WaveShape shape, float theta)
{
    switch (shape) {
    case WaveShape::Sine:
        return std::sin(static_cast<double>(theta));
    case WaveShape::Triangle:
        if (theta <= kPi / 2)
            return 2 * theta / kPi;
        if (theta <= 3 * kPi / 2)
            return 2 - 2 * theta / kPi;
        return 2 * theta / kPi - 4;
    case WaveShape::Square:
        return theta < kPiSingle ? 1.0 : -1.0;
    case WaveShape::Sawtooth:
        return 1 - theta / kPi;
    }
    return 0;
}

double roundToNearestEven(double value)
{
    const double down = std::floor(value);
    const double fraction = value - down;
    if (fraction > 0.5)
        return down + 1;
    if (fraction < 0.5)
        return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

QString reducedAmplificationText(double amplification)
{
    // Fifteen significant digits, as the factor has always been written back:
    // 1.0 - 0.1 reads "0.9", not 0.9000000000000000222.
    return QString::number(amplification - 0.1, 'g', 15);
}

QString makeTableText(const SoundSamples& samples)
{
    QString text;
    text.reserve(16 * (9 + 16 * 4 + 2));
    for (int k = 0; k < kSoundTableSize; ++k) {
        const QString sample = QStringLiteral("%1").arg(samples[static_cast<std::size_t>(k)], 3);
        if (k % 16 == 0)
            text += QStringLiteral("   Dc.B  ") + sample;
        else
            text += QLatin1Char(',') + sample;
        if (k % 16 == 15)
            text += QStringLiteral("\r\n");
    }
    return text;
}

std::pair<int, int> sampleExtremes(const SoundSamples& samples)
{
    int max = samples[0];
    int min = samples[0];
    for (const std::int16_t s : samples) {
        max = std::max<int>(max, s);
        min = std::min<int>(min, s);
    }
    return {max, min};
}

ComputeOutcome ComputeSoundTable(GeneratorControls& controls)
{
    ComputeOutcome out;
    GeneratorControls work = controls; // the boxes change only when a table is made
    forceRootCycles(work);
    if (allAmplitudesZero(work)) {
        out.status = ComputeStatus::AllAmplitudesZero;
        return out;
    }
    const std::optional<double> cycles = numberIn(work.rootCycles);
    const double roundedCycles = cycles ? roundToNearestEven(*cycles) : 0;
    if (!cycles || roundedCycles < 1 || roundedCycles > kMaxRootCycles) {
        out.status = ComputeStatus::BadRootCycles;
        return out;
    }
    const std::optional<double> typedFactor = numberIn(work.amplification);
    if (!typedFactor || *typedFactor <= 0 || *typedFactor > kMaxAmplification) {
        out.status = ComputeStatus::BadAmplification;
        return out;
    }
    const float rootCycles = static_cast<float>(roundedCycles);

    int offset = 0; // O starts at 0 on every computation started from outside
    SoundTableResult& table = out.table;
    while (out.passes < kMaxPasses) {
        ++out.passes;
        const double amplification = numberIn(work.amplification).value_or(0);
        bool overflow = false;
        for (int k = 0; k < kSoundTableSize && !overflow; ++k) {
            const int sample = rawSample(work, k, rootCycles, amplification) + offset;
            if (sample < 0 || sample > 255)
                overflow = true;
            else
                table.samples[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(sample);
        }
        if (overflow) {
            // Lower the factor by 0.1 and start again with the offset kept;
            // once no positive factor is left the table cannot be fitted.
            const QString reduced = reducedAmplificationText(amplification);
            if (numberIn(reduced).value_or(0) <= 0)
                break;
            work.amplification = reduced;
            continue;
        }
        const auto [max, min] = sampleExtremes(table.samples);
        table.maxValue = max;
        table.minValue = min;
        const int centred = static_cast<int>(roundToNearestEven(128.0 - (max + min) / 2.0));
        const int newOffset = static_cast<int>(roundToNearestEven((offset + centred) / 2.0));
        table.offset = newOffset;
        if (std::abs(newOffset - offset) > 2) {
            offset = newOffset;
            continue;
        }
        table.tableText = makeTableText(table.samples);
        work.offset = QString::number(newOffset);
        work.maxValue = QString::number(max);
        work.minValue = QString::number(min);
        controls = work;
        return out;
    }
    out.status = ComputeStatus::DoesNotFit;
    out.table = {};
    return out;
}

PromptMessage computeMessage(ComputeStatus status)
{
    switch (status) {
    case ComputeStatus::Done: break;
    case ComputeStatus::AllAmplitudesZero: return SoundMessages::allAmplitudesZero();
    case ComputeStatus::BadRootCycles: return SoundMessages::badRootCycles();
    case ComputeStatus::BadAmplification: return SoundMessages::badAmplification();
    case ComputeStatus::DoesNotFit: return SoundMessages::doesNotFit();
    }
    return {};
}

} // namespace corvane
