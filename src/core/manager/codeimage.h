#pragma once
// The code image (".kts"): the unit's program, default sessions and default
// settings converted from S-records, as 71-byte records of 64 bytes for one
// address each, sorted into sections by address; and its readable dump (".ktd").
//
// Record layout (little-endian, no header, record numbers from 1):
//   0   int16   SectionType   1..7, 8 for the terminator
//   2   int32   LoadAddress   unit address of Data[0]
//   6   65      Data          64 data bytes and one unused byte
//
//   SectionType  addresses        upload name
//   1            8000 - CD7F      "Primary Session"
//   2            CD80 - CDFF      "Utility Session"
//   3            CE00 - DD7F      "OS Code Section 1"
//   4            DD80 - DDFF      (part of section 1)
//   5            DE00 - F4FF      "OS Code Section 2"
//   6            F500 - F57F      (name unchanged)
//   7            F580 - F5FF      default user preferences
//   8            end of the image

#include "seams/prompt.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace corvane {

constexpr int kCodeRecordSize = 71;
constexpr int kCodeDataBytes = 64;
constexpr int kCodeTerminatorType = 8;
constexpr int kMaxCodeRecordsRead = 475; // the sender never reads beyond this record
constexpr std::uint32_t kCodeImageEnd = 0xF600;

struct CodeImageRecord {
    std::int16_t sectionType = 0;
    std::int32_t loadAddress = 0;
    std::array<std::uint8_t, kCodeDataBytes + 1> data{};
    bool operator==(const CodeImageRecord&) const = default;
};

QByteArray packCodeRecord(const CodeImageRecord& record);
CodeImageRecord unpackCodeRecord(const char* bytes); // reads exactly 71 bytes
// The records of a code image's bytes, at most kMaxCodeRecordsRead; a trailing
// partial record is ignored.
std::vector<CodeImageRecord> unpackCodeImage(QByteArrayView bytes);

// The three dump lines of record `number`, without their quotes.
QStringList dumpLines(const CodeImageRecord& record, int number);
// The dump file's bytes: each line quoted and ended by CR LF.
QByteArray dumpFileBytes(const QStringList& lines);

// The section type in force at the start of each section, by its first address.
int sectionStart(int sectionType); // 0x8000, 0xCD80, 0xCE00, 0xDD80, 0xDE00, 0xF500, 0xF580, 0xF600 for 1..8

struct SRecordConversion {
    std::vector<CodeImageRecord> records; // the terminator included when it succeeded
    QStringList dump;                     // dump lines of every record written
    std::vector<PromptMessage> notices;   // lines dropped off a 32-byte boundary, in order
    std::optional<PromptMessage> error;   // set: no code image
};

// ConvertSRecordFile on the lines of an S-record text (without line ends).
SRecordConversion convertSRecords(const QStringList& lines);

// "<name up to its first dot>.kts" / ".ktd".
QString codeImageName(const QString& inputName);
QString codeDumpName(const QString& inputName);

// Converts the file at `inputPath` into `folder`: the notices and any error
// are shown on `prompt`; after an error no code image of that name remains and
// the dump holds what was converted before it. True when the image was written.
bool ConvertSRecordFile(const QString& inputPath, const QString& folder, Prompt& prompt);

} // namespace corvane
