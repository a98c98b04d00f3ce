#pragma once
// Sessions and albums of the earlier format and their conversion.
//
// An old session (".Kro") is a file of 35-byte records with one light
// frequency shared by both channels; it becomes a current session (".Kr2") of
// 45-byte records. An old album (".KAL") becomes a current album (".KA2") whose
// lines point at the converted sessions. The old files are only ever read.
//
//   document name            here
//   OldSegmentRecord         OldSegmentRecord
//   "List2Conv.CLT"          conversionListFile(), written by BuildConversionList
//   SegmentCount             not touched: the conversion works on its own records

#include "seams/prompt.h"
#include "session/segmentrecord.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace corvane {

constexpr int kOldSegmentRecordSize = 35;

struct OldSegmentRecord {
    std::int16_t segNum = 0;
    float freqStart = 0;
    std::uint8_t brite1Start = 0;
    std::uint8_t brite2Start = 0;
    std::int16_t pitchStart = 0;
    float freqFinish = 0;
    std::uint8_t brite1Finish = 0;
    std::uint8_t brite2Finish = 0;
    std::int16_t pitchFinish = 0;
    std::array<char, kSegTimeSize> segTime{};
    std::uint8_t codeTime = 0;
    std::uint8_t codeFreqStart = 0;
    std::uint8_t codeFreqFinish = 0;
    std::uint8_t codeBrite1 = 0;
    std::uint8_t codeBrite2 = 0;
    std::uint8_t codePitch = 0;
    std::uint8_t codeScale = 0;
    std::uint8_t softFlags = 0;
    std::uint8_t activeFlags = 0;
    std::uint8_t modeFlags = 0;
};

// Field-by-field little-endian layout of the old session file.
OldSegmentRecord unpackOldSegment(const std::uint8_t* bytes); // reads exactly 35 bytes
std::array<std::uint8_t, kOldSegmentRecordSize> packOldSegment(const OldSegmentRecord& record);

// An old file is usable when it holds at least one record and nothing else,
// and no more records than a session may hold.
inline bool isWellFormedOldLength(qint64 length)
{
    return length >= kOldSegmentRecordSize && length % kOldSegmentRecordSize == 0
           && length <= qint64(kMaxSegments) * kOldSegmentRecordSize;
}

// The whole table of an old session converted and normalized: the first segment
// starts with light and sound soft on, the last ends soft off with the
// last-segment bit, channel 2 runs at channel 1's frequency, and no segment
// keeps "Dual LFOs" or "Dual B B".
std::vector<SegmentRecord> convertOldRecords(const std::vector<OldSegmentRecord>& old);

// Bytes of a whole old file -> converted session bytes; nullopt when malformed.
std::optional<QByteArray> convertOldSessionBytes(const QByteArray& oldFile);

// An old album line is a session path: its ".Kro" (any letter case) becomes
// ".Kr2", the name its session gets when converted; every other dot belongs to
// the name.
QString convertedAlbumLine(const QString& line);

// The session paths of an album file's text (CR LF or LF lines; the line break
// after the last line is optional). Text that is not valid UTF-8 is read as
// Latin-1, which is what older tools wrote.
QStringList albumTextLines(const QByteArray& bytes);

// An old album's bytes converted: the current album's bytes, or why the old
// album's lines are not paths of old sessions (then nothing is converted).
struct ConvertedOldAlbum {
    QByteArray bytes;
    QString fault; // empty when converted
};
ConvertedOldAlbum convertOldAlbumBytes(const QByteArray& oldAlbum);

QString conversionListFile(const QString& programFolder); // program folder + "List2Conv.CLT"

// The messages of the conversion, word for word.
// Files are named with their extension.
namespace ConversionMessages {
PromptMessage overwrite(const QString& existing);                          // Yes / No / Cancel
PromptMessage malformed(const QString& oldSession);                        // OK / Cancel
PromptMessage malformedAlbum(const QString& oldAlbum, const QString& reason); // OK / Cancel
PromptMessage writeFailed(const QString& target, const QString& reason);
PromptMessage listUnreadable(const QString& error);                        // "ERROR!"
} // namespace ConversionMessages



// The old sessions (*.Kro, any letter case) and old albums (*.KAL) of a folder,
// sorted by name.
QStringList oldSessionFiles(const QString& folder);
QStringList oldAlbumFiles(const QString& folder);

struct ConversionReport {
    int converted = 0;
    int declined = 0;  // target existed and the user answered No
    int malformed = 0; // reported and skipped
    int failed = 0;    // target could not be written (reported)
    bool cancelled = false;
    bool listComplete = false; // "End of List" was reached
};

// BuildConversionList for folder F: every old album "*.KAL" of F is written as
// F + its name without ".KAL" + ".KA2" (an existing one, also one whose name
// differs only in letter case, only after the overwrite question); an old
// album whose lines are not paths of old sessions is reported and skipped, as
// a malformed old session is. Then the list file gets one quoted line per old
// session "*.Kro" of F, then "End of List". Returns the number of old
// sessions listed, or -1 when the user cancelled or the list file cannot be
// written (after telling the user). The albums' outcome goes to `albums`.
int BuildConversionList(const QString& folder, const QString& listFile, Prompt& prompt,
                        ConversionReport* albums = nullptr);

// Per-file progress: index is 1-based over `total` files.
using ConversionProgress = std::function<void(int index, int total, const QString& path)>;

// The conversion loop over a list of old session paths.
ConversionReport convertOldSessionFiles(const QStringList& paths, Prompt& prompt,
                                        const ConversionProgress& progress = {});

// ConvertOldSessions steps 2 to 5 on the list file written by BuildConversionList:
// read it, convert every listed session and delete the list once its end was reached.
ConversionReport ConvertOldSessions(const QString& listFile, Prompt& prompt,
                                    const ConversionProgress& progress = {});

} // namespace corvane
