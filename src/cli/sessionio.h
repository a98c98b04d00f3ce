#pragma once
// Reading and checking a session file for the command-line tool, with the
// editor's own messages.

#include "session/segmentrecord.h"

#include <QString>
#include <vector>

namespace corvane::cli {

// Reads FILE; on a malformed or unreadable file prints the editor's
// "File read ERROR!" message and returns false.
bool loadWellFormedSession(const QString& path, std::vector<SegmentRecord>& records);

} // namespace corvane::cli
