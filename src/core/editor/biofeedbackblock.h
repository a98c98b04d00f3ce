#pragma once
// The 24-byte biofeedback block of a "BF Seg1"/"BF Seg2" pair, its decoded form
// (what the biofeedback editor shows), the shown sensitivities and the two
// records that carry a block in a session.
//
// Bytes 0-11 are the device bytes of the "BF Seg1" record, 12-23 those of the
// "BF Seg2" record. Frequencies are kept in tenths of a hertz.

#include "session/segmentrecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace corvane {

using BiofeedbackBytes = std::array<std::uint8_t, 24>;

// The eight controlled functions, the columns of the editor.
enum BiofeedbackFunction { BfLfo1 = 0, BfBrite1, BfLfo2, BfBrite2, BfPitch, BfVolume, BfMaster, BfXFade,
                           kBiofeedbackFunctions };

// Sensor codes of the block's nibbles.
enum SensorCode { SensorNone = 0, SensorEdr1, SensorEdr2, SensorTemp1, SensorTemp2, SensorHb1, SensorHb2,
                  kSensorCodes };

// The six sensitivity channels, in the order of their sensor codes 1..6.
enum SensitivityChannel { SensEdr1 = 0, SensEdr2, SensTemp1, SensTemp2, SensHb1, SensHb2, kSensitivityChannels };

constexpr int kSensitivitySteps = 16;

// The stand-alone settings of the sub-panel, in the order of its check boxes.
enum StandAloneBit { StandBinaural = 0, StandRecalibrate, StandSync, StandSoundMod, StandDualLfos, StandDualBbs,
                     kStandAloneBits };

struct StartFinish {
    int start = 0;
    int finish = 0;
    bool operator==(const StartFinish&) const = default;
};

struct BiofeedbackSettings {
    // Start and finish of each function in its own unit: LFOs in tenths of a
    // hertz (5..500), brightness, volume and master 0..15, pitch 40..600,
    // X-Fade 1..4. The X-Fade values have no place in the block.
    std::array<StartFinish, kBiofeedbackFunctions> values{};
    std::array<int, kBiofeedbackFunctions> sensor{};         // SensorCode per function
    std::array<int, kSensitivityChannels> sensitivityStep{}; // 0..15
    std::array<bool, kStandAloneBits> standAlone{};
    int soundTable = 0; // 0..3 for "Table1".."Table4"

    bool operator==(const BiofeedbackSettings&) const = default;
};

// Decoding ignores the bits the block does not define; building writes every
// defined bit and clears the rest, with the kind bits of both records.
BiofeedbackSettings decodeBiofeedbackBlock(const BiofeedbackBytes& block);
BiofeedbackBytes buildBiofeedbackBlock(const BiofeedbackSettings& settings);

// Value ranges of the editor's fields (the slider limits).
struct FieldRange {
    int min = 0;
    int max = 0;
};
FieldRange biofeedbackRange(int function);

// The settings with every value inside its field range.
BiofeedbackSettings clampedSettings(BiofeedbackSettings settings);

// "none", "EDR 1", "EDR 2", "Temp 1", "Temp 2", "HB 1", "HB 2"; codes outside
// show as "none". sensorCodeOf reads a name back (0 for anything else).
QString sensorDisplayName(int code);
int sensorCodeOf(const QString& name);

// The sensitivity of step n as shown: EDR and heart-beat channels as whole
// numbers 15..1000, temperature channels 0.33..10.
double sensitivityValue(int channel, int step);
QString sensitivityText(int channel, int step);
// The step whose shown value is nearest to a shown text.
int sensitivityStepOf(int channel, const QString& shown);

// The text a start or finish field shows for a value (LFOs in hertz).
QString biofeedbackValueText(int function, int value);

// The "BF Seg1" and "BF Seg2" records of a block, with the readable copies
// that printing uses. Segment numbers are left to the insertion.
std::pair<SegmentRecord, SegmentRecord> biofeedbackRecords(const BiofeedbackBytes& block);

// The block of the pair at record `aux` (1-based) of a session, stepping back
// from a "BF Seg2". Nothing when `aux` is no biofeedback record or the pair is
// broken. `first` receives the number of the pair's first record.
std::optional<BiofeedbackBytes> loadBiofeedbackPair(const std::vector<SegmentRecord>& table, int aux,
                                                   int* first = nullptr);

} // namespace corvane
