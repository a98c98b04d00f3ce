#pragma once
// One segment of a session: 45 bytes in the session file, packed little-endian,
// read and written field by field (never by copying this struct).

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace corvane {

constexpr int kSegmentRecordSize = 45;
constexpr int kDeviceBytesOffset = 33; // CodeTime .. CodeCh2Finish
constexpr int kDeviceBytesSize = 12;
constexpr int kMaxSegments = 500;
constexpr int kSegTimeSize = 7;

// Segment kind = ModeFlags AND 96.
enum class SegmentKind : std::uint8_t {
    Regular = 0,
    Biofeedback1 = 32, // "BF Seg1", first of a pair
    Biofeedback2 = 64, // "BF Seg2", always directly after its "BF Seg1"
    Supplemental = 96, // "SpclSeg"
};
constexpr std::uint8_t kKindMask = 96;

// SoftFlags bits
constexpr std::uint8_t kSoftSoundTableMask = 3;
constexpr std::uint8_t kSoftSoundOff = 4;
constexpr std::uint8_t kSoftSoundOn = 8;
constexpr std::uint8_t kSoftLightOff = 16;
constexpr std::uint8_t kSoftLightOn = 32;
constexpr std::uint8_t kSoftBinauralBeat = 64;
constexpr std::uint8_t kSoftLastSegment = 128;
// ActiveFlags bits
constexpr std::uint8_t kActiveLights = 1;
constexpr std::uint8_t kActiveSound = 2;
constexpr std::uint8_t kActiveSync = 4;
constexpr std::uint8_t kActiveSoundMod = 8;
constexpr std::uint8_t kActiveSpclLF1 = 16;
constexpr std::uint8_t kActiveSpclSnd = 32;
constexpr std::uint8_t kActiveNoBioFdCtrl = 64;
constexpr std::uint8_t kActiveSpclLF2 = 128;
// ModeFlags bits
constexpr std::uint8_t kModeDualLFOs = 1;
constexpr std::uint8_t kModeDualBB = 2;
constexpr std::uint8_t kModeCh2StartLowBit = 4;
constexpr std::uint8_t kModeCh2FinishLowBit = 8;
constexpr std::uint8_t kModeRunMarker = 128;

struct SegmentRecord {
    std::int16_t SegNum = 1;
    float Ch1FreqStart = 8.0f;
    std::uint8_t Ch1BriteStart = 15;
    float Ch2FreqStart = 4.0f;
    std::uint8_t Ch2BriteStart = 15;
    std::int16_t PitchStart = 150;
    float Ch1FreqFinish = 8.0f;
    std::uint8_t Ch1BriteFinish = 15;
    float Ch2FreqFinish = 4.0f;
    std::uint8_t Ch2BriteFinish = 15;
    std::int16_t PitchFinish = 150;
    std::array<char, kSegTimeSize> SegTime{' ', '0', ':', '2', '0', '.', '0'}; // Latin-1
    std::uint8_t CodeTime = 200;
    std::uint8_t CodeCh1Start = 40;
    std::uint8_t CodeCh1Finish = 40;
    std::uint8_t CodeBrite1 = 255;
    std::uint8_t CodeBrite2 = 255;
    std::uint8_t CodePitch = 51;
    std::uint8_t CodeScale = 240;
    std::uint8_t SoftFlags = 64;
    std::uint8_t ActiveFlags = 3;
    std::uint8_t ModeFlags = 1;
    std::uint8_t CodeCh2Start = 20;
    std::uint8_t CodeCh2Finish = 20;

    SegmentKind kind() const { return static_cast<SegmentKind>(ModeFlags & kKindMask); }
    bool isRegular() const { return kind() == SegmentKind::Regular; }

    QString segTimeText() const;                // the 7 characters as stored
    void setSegTimeText(const QString& text);   // left-justified, blank-padded, cut to 7

    std::array<std::uint8_t, kDeviceBytesSize> deviceBytes() const;
    void setDeviceBytes(const std::array<std::uint8_t, kDeviceBytesSize>& bytes);

    bool operator==(const SegmentRecord&) const = default;
};

// The default segment of the template "New.New".
inline SegmentRecord defaultSegment() { return SegmentRecord{}; }

// Field-by-field little-endian layout of the session file.
std::array<std::uint8_t, kSegmentRecordSize> packSegment(const SegmentRecord& record);
SegmentRecord unpackSegment(const std::uint8_t* bytes); // reads exactly 45 bytes
QByteArray packSegmentBytes(const SegmentRecord& record);

// Tag texts of the special kinds.
QString kindTag(SegmentKind kind); // "BF Seg1", "BF Seg2", "SpclSeg"; empty for regular

} // namespace corvane
