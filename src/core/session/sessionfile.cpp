#include "session/sessionfile.h"

namespace corvane {

bool isWellFormedLength(qint64 length)
{
    return length >= kSegmentRecordSize && length % kSegmentRecordSize == 0;
}

bool SessionFile::open(const QString& path)
{
    close();
    m_file.setFileName(path);
    return m_file.open(QIODevice::ReadWrite);
}

void SessionFile::close()
{
    if (m_file.isOpen())
        m_file.close();
}

qint64 SessionFile::byteLength() const
{
    return m_file.isOpen() ? m_file.size() : 0;
}

bool SessionFile::readSegment(int n, SegmentRecord& record)
{
    if (n < 1 || !m_file.isOpen() || !m_file.seek(qint64(n - 1) * kSegmentRecordSize))
        return false;
    std::uint8_t bytes[kSegmentRecordSize];
    if (m_file.read(reinterpret_cast<char*>(bytes), kSegmentRecordSize) != kSegmentRecordSize)
        return false;
    record = unpackSegment(bytes);
    return true;
}

bool SessionFile::writeSegment(int n, const SegmentRecord& record)
{
    if (n < 1 || !m_file.isOpen() || !m_file.seek(qint64(n - 1) * kSegmentRecordSize))
        return false;
    const auto bytes = packSegment(record);
    const bool written = m_file.write(reinterpret_cast<const char*>(bytes.data()), kSegmentRecordSize)
                         == kSegmentRecordSize;
    return written && m_file.flush();
}

std::vector<SegmentRecord> SessionFile::readAll()
{
    if (!m_file.isOpen() || !m_file.seek(0))
        return {};
    return unpackSessionRecords(m_file.readAll());
}

bool SessionFile::writeAll(const std::vector<SegmentRecord>& records)
{
    if (!m_file.isOpen() || !m_file.seek(0))
        return false;
    const QByteArray data = packSessionRecords(records);
    return m_file.write(data) == data.size() && m_file.flush();
}

QByteArray packSessionRecords(const std::vector<SegmentRecord>& records)
{
    QByteArray data;
    data.reserve(qsizetype(records.size()) * kSegmentRecordSize);
    for (const auto& r : records) {
        const auto bytes = packSegment(r);
        data.append(reinterpret_cast<const char*>(bytes.data()), kSegmentRecordSize);
    }
    return data;
}

bool readSessionRecords(const QString& path, std::vector<SegmentRecord>& records)
{
    records.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    records = unpackSessionRecords(file.readAll());
    return true;
}

std::vector<SegmentRecord> unpackSessionRecords(QByteArrayView bytes)
{
    std::vector<SegmentRecord> records;
    const qsizetype count = bytes.size() / kSegmentRecordSize;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.push_back(unpackSegment(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * kSegmentRecordSize));
    return records;
}

} // namespace corvane
