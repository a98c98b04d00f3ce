#pragma once
// Hearing a sound table away from the unit: the 256 samples looped at a pitch,
// as 8-bit unsigned mono audio, and the WAV file (RIFF, PCM) that holds it.
//
// WAV header, 44 bytes, little-endian:
//   0 "RIFF"  4 36 + data bytes  8 "WAVE"  12 "fmt "  16 16 (format chunk size)
//   20 1 (PCM)  22 1 (channels)  24 sample rate  28 byte rate (= sample rate)
//   32 1 (block align)  34 8 (bits per sample)  36 "data"  40 data bytes

#include "session/atomicfile.h"
#include "sound/wavegenerator.h"

#include <QByteArray>

namespace corvane {

constexpr int kAudioSampleRate = 44100;
constexpr int kWavHeaderSize = 44;
constexpr double kDefaultRootPitchHz = 110.0;
constexpr double kDefaultWavSeconds = 3.0;

// How often the table goes round per second for a root frequency: the table
// holds `rootCycles` cycles of the root.
double loopsPerSecond(double rootPitchHz, int rootCycles);

// `sampleCount` audio samples of the table going round `loops` times a second,
// from audio sample number `firstSample` on (so a player can ask for the sound
// piece by piece): each takes the table sample under the running position, as
// the unit steps through its table.
QByteArray loopedTable(const SoundSamples& samples, double loops, int sampleCount, int sampleRate = kAudioSampleRate,
                       qint64 firstSample = 0);

QByteArray wavHeader(int dataBytes, int sampleRate = kAudioSampleRate);
// A whole WAV file of `seconds` of the looped table.
QByteArray makeWav(const SoundSamples& samples, double loops, double seconds, int sampleRate = kAudioSampleRate);
FileResult writeWavFile(const QString& path, const QByteArray& wav);

} // namespace corvane
