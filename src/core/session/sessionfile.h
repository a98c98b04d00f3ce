#pragma once
// The open session file, held open for random access: record n (1-based) is
// segment n at offset (n - 1) x 45. Every change is written through at once.

#include "session/segmentrecord.h"

#include <QFile>
#include <QString>
#include <vector>

namespace corvane {

class SessionFile {
public:
    bool open(const QString& path); // read-write; false when it cannot be opened
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }

    qint64 byteLength() const;
    int recordCount() const { return static_cast<int>(byteLength() / kSegmentRecordSize); }

    // Read segment n: nullopt-like false when n lies beyond the end of the file.
    bool readSegment(int n, SegmentRecord& record);
    bool writeSegment(int n, const SegmentRecord& record);

    // Whole-table access for the normalize loops and structural edits.
    std::vector<SegmentRecord> readAll();
    bool writeAll(const std::vector<SegmentRecord>& records);

    QString errorString() const { return m_file.errorString(); }

private:
    QFile m_file;
};

// Reads every record of a closed file (for checks, clipboard and conversions).
// Returns false when the file cannot be read; a trailing partial record is ignored.
bool readSessionRecords(const QString& path, std::vector<SegmentRecord>& records);
QByteArray packSessionRecords(const std::vector<SegmentRecord>& records);
// The records of a session file's bytes; a trailing partial record is ignored.
std::vector<SegmentRecord> unpackSessionRecords(QByteArrayView bytes);

// A session file is well-formed when its length is a positive multiple of 45.
bool isWellFormedLength(qint64 length);

} // namespace corvane
