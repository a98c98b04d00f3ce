#pragma once
// The one validation of session files. Every reader that works on a session
// (the editor's Open, the command line's check, show, normalize, edit and
// frame, the album check) asks this, so they never disagree about a file.
//
// A session file is well-formed when
//   - it is a file that exists and can be read,
//   - its length is a whole, positive number of 45-byte records,
//   - it holds at most 500 records, and
//   - its kinds follow the rules of the table editing (a "BF Seg2" right after
//     its "BF Seg1", a regular segment last, ...; see tableedit_rules.h).
// Nothing beyond what a valid session can hold is ever read into memory.

#include "session/segmentrecord.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace corvane {

struct SessionFault {
    enum class Kind {
        None,
        Missing,     // no such file
        NotAFile,    // a folder, a device, ...
        Unreadable,  // the system refused to read it
        Length,      // empty, or not a whole number of records
        TooLong,     // more than 500 records
        Table,       // a kind rule is broken at `record`
    };
    Kind kind = Kind::None;
    int record = 0;  // 1-based, for Kind::Table
    QString detail;  // the rule that failed or the system's reason, in words

    explicit operator bool() const { return kind != Kind::None; }
    // Missing, not a file or unreadable: the file could not be looked at.
    bool isAccess() const { return kind == Kind::Missing || kind == Kind::NotAFile || kind == Kind::Unreadable; }
};

// The largest session file: 500 records.
constexpr qint64 kMaxSessionFileSize = qint64(kMaxSegments) * kSegmentRecordSize;

// The length rules alone, on a file's length.
SessionFault checkSessionLength(qint64 length);
// Every rule on the bytes of a whole session file.
SessionFault checkSessionBytes(QByteArrayView bytes);

struct CheckedSession {
    SessionFault fault;
    std::vector<SegmentRecord> records; // empty unless the file is well-formed
};
// Reads and checks the session file at path.
CheckedSession readCheckedSession(const QString& path);

} // namespace corvane
