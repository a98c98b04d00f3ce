#pragma once
// The sound table file (".snd"): one 269-byte record, the current sound table
// block of the program, and the copies between it and the generator's controls.
//
//   offset  size  content
//   0       1     not used (written back as read; 0 in a new file)
//   1       4     amplitude of harmonics 0..3, 0..100
//   5       4     phase of harmonics 0..3, 0..255
//   9       4     waveshape of harmonics 0..3, 0..3
//   13      256   the samples, index 0 first
//
// The amplification factor, root cycles and offset are not stored.

#include "session/atomicfile.h"
#include "sound/wavegenerator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace corvane {

constexpr int kSoundRecordSize = 269;
constexpr int kSoundSamplesOffset = 13;

using SoundTableBytes = std::array<std::uint8_t, kSoundTableSize>;

struct SoundTableRecord {
    std::uint8_t unused = 0;
    std::array<std::uint8_t, kHarmonicCount> amplitude{};
    std::array<std::uint8_t, kHarmonicCount> phase{};
    std::array<std::uint8_t, kHarmonicCount> shape{};
    SoundTableBytes samples{};
};

QByteArray packSoundRecord(const SoundTableRecord& record);
// Record 1 of the bytes of a sound table file; nullopt when they are fewer
// than one record. Bytes after the first record are not part of it.
std::optional<SoundTableRecord> unpackSoundRecord(QByteArrayView bytes);

// SoundTable2File: the controls and the samples into the block. A phase slider
// at 256 (a whole cycle) is stored as 0 and the slider moves to 0.
void SoundTable2File(GeneratorControls& controls, const SoundSamples& samples, SoundTableRecord& block);
// File2SoundTable: the block into the controls. An amplitude above 100 becomes
// 100 and a waveshape above 3 becomes sine, in the block as well.
void File2SoundTable(SoundTableRecord& block, GeneratorControls& controls);

SoundSamples samplesOf(const SoundTableRecord& block);

struct SoundFileRead {
    std::optional<SoundTableRecord> record;
    QString error; // why there is no record: the system's description or a short file
};
SoundFileRead readSoundFile(const QString& path);
// Replaces the file with the one record (write-temp, sync, rename).
FileResult writeSoundFile(const QString& path, const SoundTableRecord& record);

// "SoundTable" + number + ".inc", number 1..4.
QString includeFileName(int tableNumber);
// Writes TableText as the whole content of the include file in `folder`.
FileResult writeIncludeFile(const QString& folder, int tableNumber, const QString& tableText);

} // namespace corvane
