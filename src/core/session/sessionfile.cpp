/*
 * Gives random access to a session file as fixed-size segment records, backed either by the file
 * itself or by an in-memory QBuffer copy of it. m_device points at whichever backing is open, and
 * every read and write goes through it. open and openCopy both close first, so only one backing is
 * live at a time. Single-record access seeks to (n - 1) x the record size, and whole-table access
 * seeks to 0. Writes to the real file are flushed at once, while writes to the copy stay in
 * memory.
 */
#include "session/sessionfile.h"

namespace corvane {

bool isWellFormedLength(qint64 length)
{
    // Zero fails the first test, so an empty file is never well-formed; 90 bytes pass, and 46
    // bytes fail the remainder test.
    return length >= kSegmentRecordSize && length % kSegmentRecordSize == 0;
}

bool SessionFile::open(const QString& path)
{
    // Closing first detaches m_device from any earlier file or copy, so a failed open leaves
    // nothing open and isOpen false.
    close();
    m_path = path;
    m_file.setFileName(path);
    // Opening for writing must not make an empty file of a missing one.
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    m_device = &m_file;
    return true;
}

bool SessionFile::openCopy(const QString& path)
{
    close();
    m_path = path;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    // The whole file is read once and the real file closed at once; later writes go only to the
    // buffer, never to the path.
    const QByteArray contents = m_file.readAll();
    m_file.close();
    m_copy.setData(contents);
    // The buffer is opened read-write so writeSegment and writeAll work on the copy just as on the
    // file.
    m_copy.open(QIODevice::ReadWrite);
    m_device = &m_copy;
    return true;
}

void SessionFile::close()
{
    if (m_file.isOpen())
        m_file.close();
    if (m_copy.isOpen())
        m_copy.close();
    // Clearing m_device is what makes isOpen, isCopy and byteLength report no session.
    m_device = nullptr;
}

qint64 SessionFile::byteLength() const
{
    return isOpen() ? m_device->size() : 0;
}

bool SessionFile::flush()
{
    // Only the real file needs flushing; for the copy, or with no device, this reports success
    // without doing anything.
    return m_device != &m_file || m_file.flush();
}

bool SessionFile::readSegment(int n, SegmentRecord& record)
{
    // n is 1-based, so n = 3 seeks to byte 90; the product is taken in qint64 so a large n cannot
    // overflow int, and n of 0 or less is refused before any seek.
    if (n < 1 || !isOpen() || !m_device->seek(qint64(n - 1) * kSegmentRecordSize))
        return false;
    std::uint8_t bytes[kSegmentRecordSize];
    // A short read, as when n names the record after the last one, returns false and leaves record
    // unchanged.
    if (m_device->read(reinterpret_cast<char*>(bytes), kSegmentRecordSize) != kSegmentRecordSize)
        return false;
    record = unpackSegment(bytes);
    return true;
}

bool SessionFile::writeSegment(int n, const SegmentRecord& record)
{
    if (n < 1 || !isOpen() || !m_device->seek(qint64(n - 1) * kSegmentRecordSize))
        return false;
    const auto bytes = packSegment(record);
    const bool written = m_device->write(reinterpret_cast<const char*>(bytes.data()), kSegmentRecordSize)
                         == kSegmentRecordSize;
    // The write counts only if the whole record went out and, on the real file, the flush
    // succeeded.
    return written && flush();
}

std::vector<SegmentRecord> SessionFile::readAll()
{
    if (!isOpen() || !m_device->seek(0))
        return {};
    // Reading from 0 to the end yields every whole record; a trailing partial record is dropped by
    // unpackSessionRecords.
    return unpackSessionRecords(m_device->readAll());
}

bool SessionFile::writeAll(const std::vector<SegmentRecord>& records)
{
    if (!isOpen() || !m_device->seek(0))
        return false;
    const QByteArray data = packSessionRecords(records);
    return m_device->write(data) == data.size() && flush();
}

QByteArray packSessionRecords(const std::vector<SegmentRecord>& records)
{
    QByteArray data;
    // Reserving up front keeps the appends from reallocating; an empty vector gives an empty
    // array.
    data.reserve(qsizetype(records.size()) * kSegmentRecordSize);
    for (const auto& r : records) {
        const auto bytes = packSegment(r);
        data.append(reinterpret_cast<const char*>(bytes.data()), kSegmentRecordSize);
    }
    return data;
}

bool readSessionRecords(const QString& path, std::vector<SegmentRecord>& records)
{
    // records is cleared first, so on a failed open the caller gets false and an empty vector.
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
    // Integer division drops a trailing partial record: 100 bytes give 2 records, and the last 10
    // bytes are ignored.
    const qsizetype count = bytes.size() / kSegmentRecordSize;
    records.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        records.push_back(unpackSegment(reinterpret_cast<const std::uint8_t*>(bytes.data()) + i * kSegmentRecordSize));
    return records;
}

} // namespace corvane
