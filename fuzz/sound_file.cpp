// Sound table file bytes: fewer than one record give no table, a record packs back
// to its own bytes, loading it into the generator's controls brings every control
// into its range, and a table stored from those controls loads again unchanged.
#include "sound/soundfile.h"
#include "sound/wavegenerator.h"

#include <cstdlib>

namespace {

bool sameControls(const corvane::GeneratorControls& a, const corvane::GeneratorControls& b)
{
    for (int h = 0; h < corvane::kHarmonicCount; ++h) {
        if (a.harmonics[h].amplitude != b.harmonics[h].amplitude || a.harmonics[h].phase != b.harmonics[h].phase
            || a.harmonics[h].shape != b.harmonics[h].shape)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    std::optional<SoundTableRecord> block = unpackSoundRecord(input);
    if (block.has_value() != (input.size() >= kSoundRecordSize))
        std::abort();
    if (!block)
        return 0;
    if (packSoundRecord(*block) != input.first(kSoundRecordSize))
        std::abort();

    GeneratorControls controls;
    File2SoundTable(*block, controls);
    for (const Harmonic& h : controls.harmonics) {
        if (h.amplitude < 0 || h.amplitude > kMaxAmplitude || h.phase < 0 || h.phase >= kPhaseCycle
            || static_cast<int>(h.shape) >= kWaveShapeCount)
            std::abort();
    }
    const SoundSamples samples = samplesOf(*block);

    // Saving the table as loaded and loading it again changes nothing.
    SoundTableRecord stored;
    SoundTable2File(controls, samples, stored);
    stored.unused = block->unused;
    if (packSoundRecord(stored) != packSoundRecord(*block))
        std::abort();
    GeneratorControls again;
    File2SoundTable(stored, again);
    if (!sameControls(controls, again))
        std::abort();
    return 0;
}
