#pragma once
// The upload image of an album: a small directory followed by every session's
// segments in their 12-byte device form, laid out in the unit's session memory
// (0x8000 up to 0xCE00), and its twin, the assembler include file.
//
// Image layout (16-bit values high byte first, offsets from the start address A):
//   0        n, the number of sessions (1..100)
//   1        S, the image size rounded up to 128 bytes
//   3        n start addresses, one per session
//   3 + 2n   per session: its duration in whole seconds (2 bytes), then the
//            12 device bytes of each record in record order
//   ...      0xFF padding
//   S - 4    utility area only: S and A again, so the unit finds the image
//            from the top of session memory
//
//   document name          here
//   UploadArea 13 / 14     UploadArea::Primary / UploadArea::Utility
//   S0 / S / A             UploadLayout::unrounded / size / address
//   include-file flag      SessionUploadRequest::includeFile

#include "link/devicelink.h"
#include "session/segmentrecord.h"

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <vector>

namespace corvane {

constexpr std::uint16_t kSessionMemoryStart = 0x8000;
constexpr std::uint16_t kSessionMemoryEnd = 0xCE00; // exclusive; the sound tables start here
constexpr int kUploadRounding = 128;
constexpr int kUtilityTrailerSize = 4;

enum class UploadArea { Primary, Utility };

using SessionRecords = std::vector<SegmentRecord>;

// What an upload shows in its progress text: "Primary Session" / "Utility Session".
QString uploadProgressName(UploadArea area);

// The record refresh every upload makes (and writes back): segment numbers,
// the last-segment bit of regular segments, and their device bytes derived
// from their values. The duration text is left as it stands.
void refreshForUpload(SessionRecords& records);

// The duration word of a session block: the whole seconds the unit plays,
// summed per record with the tenths cut off. Only regular segments have a
// duration: the device bytes of biofeedback and supplemental records are
// control blocks, not times.
int sessionDurationSeconds(const SessionRecords& records);

struct UploadLayout {
    int unrounded = 0;         // 3 + 2n + sum of (2 + 12 m)
    int size = 0;              // rounded up to 128 (plus room for the utility trailer)
    std::uint16_t address = 0; // where the image starts in the unit
    bool tooLarge = false;     // larger than the session memory
};
// Include files are laid out as for the primary area: they carry no trailer.
UploadLayout uploadLayout(const std::vector<int>& recordCounts, UploadArea area);

// The bytes the data messages carry, a whole number of 64-byte blocks: the
// image and its 0xFF padding; for the utility area exactly `size` bytes ending
// in the trailer.
QByteArray uploadImageBytes(const std::vector<SessionRecords>& sessions, UploadArea area);
// The utility area erased: 128 bytes of 0xFF, the trailer included.
QByteArray utilityEraseBytes();

// The include file: the same layout as assembler text, addresses as labels,
// lines ended by CR LF.
QByteArray includeFileText(const std::vector<SessionRecords>& sessions);
// "<album name without its extension>.inc".
QString includeFileName(const QString& albumName);

// Reads a session file for an upload, refreshes its records and writes the
// changed ones back in place. A missing, malformed or unwritable file is
// reported on `prompt` and gives nothing.
std::optional<SessionRecords> loadSessionForUpload(const QString& path, Prompt& prompt);

struct SessionUploadRequest {
    // The album lists, index-parallel; entries whose files fail are removed from both.
    QStringList* names = nullptr;
    QStringList* paths = nullptr;
    UploadArea area = UploadArea::Utility;
    bool includeFile = false;
    QString includePath; // where the include file goes
};

enum class SessionUploadOutcome {
    Sent,           // the image has left the port
    Erased,         // the utility area was erased
    IncludeWritten, // the include file was written
    Stopped,        // refused or declined before anything was queued
    Aborted,        // the start/abort message ended the upload
};

// BuildSessionUpload: validates and refreshes every session of the album, lays
// out the image and either writes the include file or sends the image through
// the link (start, address, data messages, end) and waits until it has left.
// `link` may be null when an include file is made.
SessionUploadOutcome BuildSessionUpload(SessionUploadRequest& request, DeviceLink* link, Prompt& prompt);

} // namespace corvane
