/*
 * Builds the test workspace and the file helpers that tests use to lay out session files. The
 * Workspace is made in the constructor body, after the temporary folder and the scripted seams it
 * is handed, because members are built in declaration order. The session helpers pack and read
 * records through packSessionRecords and readSessionRecords.
 */
#include "support/testworkspace.h"

#include "session/sessionfile.h"

#include <QFile>

namespace corvane::test {

TestWorkspace::TestWorkspace()
{
    ws = std::make_unique<Workspace>(dir.filePath(QStringLiteral("program")),
                                     Seams{prompt, waiter, clock, uniform});
}

QByteArray readFileBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty bytes, so a comparison fails later instead of
    // here.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void writeSession(const QString& path, const std::vector<SegmentRecord>& records)
{
    writeFileBytes(path, packSessionRecords(records));
}

std::vector<SegmentRecord> readSession(const QString& path)
{
    std::vector<SegmentRecord> records;
    readSessionRecords(path, records);
    return records;
}

SegmentRecord regularSegment(int n)
{
    SegmentRecord r = defaultSegment();
    r.SegNum = static_cast<std::int16_t>(n);
    return r;
}

std::vector<SegmentRecord> regularSegments(int count)
{
    std::vector<SegmentRecord> records;
    // Numbering starts at 1, so regularSegments(3) holds segments 1, 2 and 3.
    for (int n = 1; n <= count; ++n)
        records.push_back(regularSegment(n));
    return records;
}

SegmentRecord specialSegment(SegmentKind kind, int n)
{
    SegmentRecord r = defaultSegment();
    r.SegNum = static_cast<std::int16_t>(n);
    r.setSegTimeText(kindTag(kind));
    r.ModeFlags = static_cast<std::uint8_t>(kind);
    r.SoftFlags = 0x11;
    r.ActiveFlags = 0x22;
    return r;
}

} // namespace corvane::test
