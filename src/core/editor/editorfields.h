#pragma once
// What the segment editor panel shows: the twelve value fields lblSegmnParam,
// the fifteen option boxes chkSegCtrl with their enabling, and the sound table
// optSndTable. Conversions between these and a SegmentRecord live here, so that
// loading, committing and encoding the editor segment need no widgets.

#include "session/segmentencoding.h"
#include "session/segmentrecord.h"

#include <QString>
#include <array>
#include <cstdint>

namespace corvane {

constexpr int kOptionCount = 15;

// chkSegCtrl elements by meaning.
enum OptionBox : int {
    OptLightActive = 0,
    OptLightSoftOn = 1,
    OptLightSoftOff = 2,
    OptSync = 3,
    OptSoundActive = 4,
    OptSoundSoftOn = 5,
    OptSoundSoftOff = 6,
    OptBinauralBeat = 7,
    OptSoundMod = 8,
    OptDualLFOs = 9,
    OptDualBB = 10,
    OptSpclLF1 = 11,
    OptSpclSnd = 12,
    OptNoBioFdCtrl = 13,
    OptSpclLF2 = 14,
};

// The flag byte and bit that an option box shows and sets.
struct OptionFlag {
    enum class Byte { Soft, Active, Mode } byte;
    std::uint8_t bit;
};
OptionFlag optionFlag(int element);
bool optionFlagSet(const SegmentRecord& record, int element);
void setOptionFlag(SegmentRecord& record, int element, bool on);

QString optionCaption(int element);

struct EditorFields {
    std::array<QString, 12> text;              // lblSegmnParam captions
    std::array<bool, 12> fieldEnabled{};       // channel 2 frequencies follow the options
    std::array<bool, kOptionCount> checked{};  // chkSegCtrl values
    std::array<bool, kOptionCount> enabled{};  // chkSegCtrl enabling
    int soundTable = 0;                        // optSndTable 0..3
    bool soundTablesEnabled = true;

    // The enabling rules of the option boxes and the channel 2 frequency fields.
    void applyEnablingRules();
    // The option controls as input of EncodeSegment's editor step.
    EditorControls controls(int segmentCount) const;
};

// The fields showing record n: the segment number, the ten values as plain
// shortest decimal text, the time text, options and sound table from the flags.
EditorFields fieldsFromRecord(const SegmentRecord& record);

// The option controls as they stand right after the record has been loaded into
// the editor; segNum is the number shown as the editor's segment number.
EditorControls editorControlsFromRecord(const SegmentRecord& record, int segNum, int segmentCount);

// The editor segment as the work record: the values parsed from the fields into
// `base` (brightness rounded to a byte, pitch to a 16-bit integer), then
// EncodeSegment with the editor step.
SegmentRecord encodeEditorSegment(const EditorFields& fields, const SegmentRecord& base, int segmentCount);

// Stores a time text as the seven characters of SegTime, right-aligned as
// " 0:20.0"; the stored text is kept when it reads the same.
void storeTimeText(SegmentRecord& record, const QString& text);

// Sets the field of parameter p (1..11) of a record from its text.
void setParamFromText(SegmentRecord& record, int param, const QString& text);
// The text of parameter p (0..11) of a record as a field or grid cell shows it.
QString paramText(const SegmentRecord& record, int param);

} // namespace corvane
