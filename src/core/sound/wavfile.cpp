/*
 * Makes a sound table audible away from the unit. loopedTable resamples the 256 samples at a
 * chosen loop rate into 8-bit unsigned mono bytes, and wavHeader builds the 44-byte RIFF/PCM
 * header for a given data size. makeWav joins the two for a duration, and writeWavFile hands the
 * finished bytes to replaceFileContents.
 */
#include "sound/wavfile.h"

#include <cmath>

namespace corvane {

namespace {

void putTag(QByteArray& out, const char* tag)
{
    out.append(tag, 4);
}

void putU16(QByteArray& out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    // Low byte first, as the little-endian WAV layout needs.
    out.append(static_cast<char>(v >> 8));
}

void putU32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

double loopsPerSecond(double rootPitchHz, int rootCycles)
{
    // Zero or negative root cycles fall back to the pitch itself and avoid a division by zero; 110
    // Hz with 4 root cycles gives 27.5 loops a second.
    return rootCycles > 0 ? rootPitchHz / rootCycles : rootPitchHz;
}

QByteArray loopedTable(const SoundSamples& samples, double loops, int sampleCount, int sampleRate, qint64 firstSample)
{
    QByteArray out(std::max(sampleCount, 0), '\0');
    // Table steps per audio sample; the position is computed from the sample
    // number each time so that no rounding error builds up over a long sound.
    const double step = loops * kSoundTableSize / sampleRate;
    for (int i = 0; i < out.size(); ++i) {
        const double position = std::fmod(static_cast<double>(firstSample + i) * step, static_cast<double>(kSoundTableSize));
        // The extra modulo keeps the index inside the 256-entry table.
        const auto index = static_cast<std::size_t>(position) % kSoundTableSize;
        // Samples are int16, and going through uint8 keeps the low byte; the generator's values
        // 0..255 pass unchanged as unsigned 8-bit audio.
        out[i] = static_cast<char>(static_cast<std::uint8_t>(samples[index]));
    }
    return out;
}

QByteArray wavHeader(int dataBytes, int sampleRate)
{
    QByteArray out;
    out.reserve(kWavHeaderSize);
    putTag(out, "RIFF");
    // The RIFF size counts everything after these first eight bytes: the 36 remaining header bytes
    // plus the data.
    putU32(out, static_cast<std::uint32_t>(36 + dataBytes));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, static_cast<std::uint32_t>(sampleRate));
    putU32(out, static_cast<std::uint32_t>(sampleRate)); // one byte per sample
    putU16(out, 1);
    putU16(out, 8);
    putTag(out, "data");
    putU32(out, static_cast<std::uint32_t>(dataBytes));
    return out;
}

QByteArray makeWav(const SoundSamples& samples, double loops, double seconds, int sampleRate)
{
    // The duration is rounded to whole samples; 3 s at 44100 Hz gives 132300 data bytes.
    const int count = static_cast<int>(std::lround(seconds * sampleRate));
    const QByteArray data = loopedTable(samples, loops, count, sampleRate);
    return wavHeader(static_cast<int>(data.size()), sampleRate) + data;
}

FileResult writeWavFile(const QString& path, const QByteArray& wav)
{
    return replaceFileContents(path, wav);
}

} // namespace corvane
