#pragma once
// Derivation of a segment's twelve device bytes from its editable values
// (EncodeSegment) and the per-record clean-up of open and save (NormalizeSegment).

#include "session/segmentrecord.h"

#include <QStringView>
#include <array>

namespace corvane {

// The state of the segment editor's option controls, the input of the editor
// step of EncodeSegment (live sending).
struct EditorControls {
    std::array<bool, 15> chkSegCtrl{}; // check box states by control index
    bool dualBBEnabled = false;        // "Dual B B" counts only while its box is enabled
    int soundTable = 0;                // optSndTable index 0..3
    bool isLastSegment = false;        // the editor's segment number equals SegmentCount
};

// The leading number of a text as the unit's tools read numbers: leading blanks
// are skipped, then an optional sign, digits and one decimal point; 0 when none.
double leadingNumber(QStringView text);

// Duration text -> tenths of a second in single precision. A text without ":"
// counts as "0:15.0".
float durationTenths(QStringView segTime);

struct FrequencyCode {
    std::uint8_t code = 0; // tenths div 2
    bool lowBit = false;   // tenths mod 2
};
// f hertz -> N = f x 10 tenths rounded to nearest (ties to even), then N div 2 and
// N mod 2. N is kept inside the device range 0..511 (0.0 .. 51.1 Hz).
FrequencyCode encodeFrequency(float hertz);

struct TimeCode {
    std::uint8_t codeTime = 0;
    std::uint8_t scale = 0;
    bool fits = true; // false above 27:12.0; CodeTime is then left as it was
};
TimeCode encodeDuration(float tenths);

// Tenths of a second the unit plays for the record: CodeTime x 4^scale.
int playedTenths(const SegmentRecord& record);

// Fills bytes 33-39 and 42-44 of the work record from its values. With editor
// controls, bytes 40-42 are rebuilt from them (ModeFlags then has kind bits 0).
void EncodeSegment(SegmentRecord& work, const EditorControls* editor = nullptr);

// Program-wide flags that NormalizeSegment reads and SoftOnPending that it clears.
struct NormalizeContext {
    int segmentCount = 0;
    bool segmentRunActive = false;
    bool insertInProgress = false;
    bool softOnPending = false;
};

// Clean-up of record n (1-based) of a session, run on open, save and save as.
void NormalizeSegment(SegmentRecord& record, int n, NormalizeContext& context);

// The code fields (the device bytes but SoftFlags and ActiveFlags) derived anew
// from the record's values, as NormalizeSegment does last.
void refreshCodeFields(SegmentRecord& record);

} // namespace corvane
