#pragma once
// Reading and checking a session file for the command-line tool, with the
// editor's own messages.

#include "session/atomicfile.h"
#include "session/segmentrecord.h"

#include <QString>
#include <vector>

namespace corvane::cli {

// Reads FILE; on a malformed or unreadable file prints the editor's
// "File read ERROR!" message and returns false.
bool loadWellFormedSession(const QString& path, std::vector<SegmentRecord>& records);

// The same, then renumbered and re-encoded as opening the file in the editor
// makes it (durations from fresh device bytes). The file is not touched.
bool loadSessionAsOpened(const QString& path, std::vector<SegmentRecord>& records);

// Replaces FILE with the records; on failure prints "File write ERROR!" with
// the path and the system's reason. Returns the exit status.
int storeSession(const QString& path, const std::vector<SegmentRecord>& records);

} // namespace corvane::cli
