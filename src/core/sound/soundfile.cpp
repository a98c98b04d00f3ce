/*
 * Converts the sound table block between its 269-byte file form, the generator's controls and
 * samples, and files on disk. packSoundRecord and unpackSoundRecord walk the fields in the same
 * order with one cursor, so the two must change together. SoundTable2File and File2SoundTable each
 * correct a value on the way through: a whole-cycle phase in the controls, or an amplitude or
 * shape out of range in the block. readSoundFile and writeSoundFile add file access around the
 * record codec.
 */
#include "sound/soundfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

QByteArray packSoundRecord(const SoundTableRecord& record)
{
    // Zero-filled to the full record size, so any byte the loops do not reach is 0.
    QByteArray bytes(kSoundRecordSize, '\0');
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    int at = 0;
    out[at++] = record.unused;
    for (const std::uint8_t a : record.amplitude)
        out[at++] = a;
    for (const std::uint8_t p : record.phase)
        out[at++] = p;
    for (const std::uint8_t s : record.shape)
        out[at++] = s;
    for (const std::uint8_t s : record.samples)
        out[at++] = s;
    return bytes;
}

std::optional<SoundTableRecord> unpackSoundRecord(QByteArrayView bytes)
{
    if (bytes.size() < kSoundRecordSize)
        return std::nullopt;
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    SoundTableRecord record;
    int at = 0;
    record.unused = in[at++];
    for (std::uint8_t& a : record.amplitude)
        a = in[at++];
    for (std::uint8_t& p : record.phase)
        p = in[at++];
    for (std::uint8_t& s : record.shape)
        s = in[at++];
    for (std::uint8_t& s : record.samples)
        s = in[at++];
    return record;
}

void SoundTable2File(GeneratorControls& controls, const SoundSamples& samples, SoundTableRecord& block)
{
    for (std::size_t h = 0; h < kHarmonicCount; ++h) {
        Harmonic& harmonic = controls.harmonics[h];
        block.amplitude[h] = static_cast<std::uint8_t>(harmonic.amplitude);
        // A whole cycle is the same phase as none, and 256 does not fit a byte.
        if (harmonic.phase == kPhaseCycle)
            harmonic.phase = 0;
        block.phase[h] = static_cast<std::uint8_t>(harmonic.phase);
        block.shape[h] = static_cast<std::uint8_t>(harmonic.shape);
    }
    for (std::size_t k = 0; k < kSoundTableSize; ++k)
        block.samples[k] = static_cast<std::uint8_t>(samples[k]);
}

void File2SoundTable(SoundTableRecord& block, GeneratorControls& controls)
{
    for (std::size_t h = 0; h < kHarmonicCount; ++h) {
        if (block.amplitude[h] > kMaxAmplitude)
            block.amplitude[h] = kMaxAmplitude;
        if (block.shape[h] >= kWaveShapeCount)
            block.shape[h] = static_cast<std::uint8_t>(WaveShape::Sine);
        Harmonic& harmonic = controls.harmonics[h];
        harmonic.amplitude = block.amplitude[h];
        // Phase needs no check here, since any byte value lies below the whole-cycle slider value.
        harmonic.phase = block.phase[h];
        harmonic.shape = static_cast<WaveShape>(block.shape[h]);
    }
}

SoundSamples samplesOf(const SoundTableRecord& block)
{
    SoundSamples samples{};
    for (std::size_t k = 0; k < kSoundTableSize; ++k)
        samples[k] = block.samples[k];
    return samples;
}

SoundFileRead readSoundFile(const QString& path)
{
    SoundFileRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    // Reads at most one record, so a longer file still loads from its first 269 bytes. A shorter
    // file yields fewer bytes, which unpackSoundRecord refuses.
    const QByteArray bytes = file.read(kSoundRecordSize);
    result.record = unpackSoundRecord(bytes);
    if (!result.record)
        result.error = QStringLiteral("This is not a sound table file: it holds %1 bytes, a sound table takes %2.")
                           .arg(file.size())
                           .arg(kSoundRecordSize);
    return result;
}

FileResult writeSoundFile(const QString& path, const SoundTableRecord& record)
{
    return replaceFileContents(path, packSoundRecord(record));
}

QString includeFileName(int tableNumber)
{
    return QStringLiteral("SoundTable%1.inc").arg(tableNumber);
}

FileResult writeIncludeFile(const QString& folder, int tableNumber, const QString& tableText)
{
    // toLatin1 stores one byte per character. With table 2 and folder f the file is
    // f/SoundTable2.inc.
    return replaceFileContents(QDir(folder).filePath(includeFileName(tableNumber)), tableText.toLatin1());
}

} // namespace corvane
