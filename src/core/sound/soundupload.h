#pragma once
// Sending up to four sound table files to the unit: their samples back to back
// from 0xCE00 (table n at 0xCE00 + 256 x (n - 1)), four data messages each, in
// the upload sequence every upload shares.
//
// This is the sound tables' one way onto the link: the UploadSequence (and the
// DeviceLink behind it) is handed in by the caller.

#include "link/devicelink.h"
#include "link/uploadsequence.h"
#include "sound/soundfile.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace corvane {

constexpr std::uint16_t kSoundTableAddress = 0xCE00;
constexpr int kMaxSoundTables = 4;
inline const char* const kSoundUploadName = "Sound Table"; // "Uploading Sound Table Data."

struct SoundTablesToSend {
    std::vector<SoundTableBytes> tables;
    std::optional<PromptMessage> refusal; // set: nothing may be sent
};

// Reads record 1 of every listed file, in order. An empty list, more than four
// files, or a file that cannot be read refuses the whole upload.
SoundTablesToSend loadSoundTablesToSend(const QStringList& paths);

// Queues the start message, the address 0xCE00, the samples in data messages
// of 64 bytes (a partly filled last one completed with 0xFF) and the end
// message with their count. The progress follows the data messages.
void queueSoundTables(UploadSequence& upload, const std::vector<SoundTableBytes>& tables);

enum class SendOutcome { Sent, Refused, Aborted };

// SendSoundTables, the action "Send Sound Data": refuses with a message (on
// the link's prompt) and sends nothing when the list is refused or the port is
// not open; else queues the tables and waits until they have left, with the
// progress shown. When AbortWaits ends the wait the upload is aborted.
SendOutcome SendSoundTables(DeviceLink& link, const QStringList& paths);

} // namespace corvane
