#pragma once
// The album: an ordered list of session files uploaded to the unit together.
// Its file (".KA2") is text, one full session path per line, CR LF after each.

#include "seams/prompt.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvane {

constexpr int kMaxAlbumSessions = 100;
constexpr int kSessionMemorySize = 19968; // bytes of the unit's session memory

inline const QString kReservedAlbumName = QStringLiteral("New.KA2");

// Upload size of one session: 12 bytes per segment record plus 2.
int sessionUploadSize(qint64 fileLength);
// The length of a session file; 0 when it is missing or unreadable.
qint64 sessionFileLength(const QString& path);
// Total upload size of an album before rounding: 3 + 2 x n + the session sizes.
int albumUploadTotal(const QStringList& sessionPaths);
// The total reaches the size of the session memory.
inline bool isAlbumTooLarge(int total) { return total >= kSessionMemorySize; }

// The message with which the upload leaves out the session at path ("... was
// not found" or "... has improper format", "and will not be used!"), judged by
// the one validation of session files; nothing for a session it sends.
std::optional<PromptMessage> uploadDropMessage(const QString& path);

struct AlbumFile {
    bool exists = false;
    QString error; // the system's description when it exists but cannot be read
    QStringList lines;
};
AlbumFile readAlbumFile(const QString& path);
QByteArray albumFileBytes(const QStringList& sessionPaths);

} // namespace corvane
