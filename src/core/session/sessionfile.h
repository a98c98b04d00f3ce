#pragma once
// The open session file, held open for random access: record n (1-based) is
// segment n at offset (n - 1) x 45. Every change is written through at once.
// A file we may not write is held as a copy in memory instead: it can be shown
// and normalized there, and nothing reaches the disk.

#include "session/segmentrecord.h"

#include <QBuffer>
#include <QFile>
#include <QString>
#include <vector>

namespace corvane {

class SessionFile {
public:
    // Read-write; false when it cannot be opened. Never creates the file.
    bool open(const QString& path);
    // A copy in memory of the file as it is now; false when it cannot be read.
    bool openCopy(const QString& path);
    void close();
    bool isOpen() const { return m_device && m_device->isOpen(); }
    bool isCopy() const { return m_device == &m_copy; }
    QString path() const { return m_path; }

    qint64 byteLength() const;
    int recordCount() const { return static_cast<int>(byteLength() / kSegmentRecordSize); }

    // Read segment n: nullopt-like false when n lies beyond the end of the file.
    bool readSegment(int n, SegmentRecord& record);
    bool writeSegment(int n, const SegmentRecord& record);

    // Whole-table access for the normalize loops and structural edits.
    std::vector<SegmentRecord> readAll();
    bool writeAll(const std::vector<SegmentRecord>& records);

    QString errorString() const { return m_device ? m_device->errorString() : m_file.errorString(); }

private:
    bool flush();

    QString m_path;
    QFile m_file;
    QBuffer m_copy;
    QIODevice* m_device = nullptr; // m_file or m_copy while open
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
