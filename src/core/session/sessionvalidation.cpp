/*
 * Checks a session file in stages: whether the path exists and is a file, then its length from the
 * file's metadata, then the bytes read with a cap, and last the kind rules of the unpacked table.
 * Each check returns a SessionFault whose kind is None when it passes. The stages chain by testing
 * the fault as a bool, and the first failing stage wins. Records are handed back only when every
 * stage has passed.
 */
#include "session/sessionvalidation.h"

#include "session/sessionfile.h"
#include "session/tableedit_rules.h"

#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

SessionFault fault(SessionFault::Kind kind, const QString& detail, int record = 0)
{
    return {kind, record, detail};
}

QString number(qint64 n) { return QString::number(n); }

} // namespace

SessionFault checkSessionLength(qint64 length)
{
    using Kind = SessionFault::Kind;
    // The order matters: an empty file is reported as empty rather than as a non-multiple, and the
    // size limit is tested only on whole-record lengths.
    if (length == 0)
        return fault(Kind::Length, QStringLiteral("The file is empty."));
    if (length % kSegmentRecordSize != 0)
        return fault(Kind::Length, QStringLiteral("It is %1 bytes long, not a whole number of %2-byte segments.")
                                       .arg(number(length))
                                       .arg(kSegmentRecordSize));
    if (length > kMaxSessionFileSize)
        return fault(Kind::TooLong, QStringLiteral("It holds %1 segments; a session holds at most %2.")
                                        .arg(number(length / kSegmentRecordSize))
                                        .arg(kMaxSegments));
    return {};
}

SessionFault checkSessionBytes(QByteArrayView bytes)
{
    // The length is checked again on the bytes actually read, so bytes from a file that changed
    // since its size was taken are judged by their own length.
    if (SessionFault length = checkSessionLength(bytes.size()))
        return length;
    // A table fault is worded as "Segment n: rule." and keeps n in the fault's record field.
    if (const auto broken = firstTableFault(unpackSessionRecords(bytes)))
        return fault(SessionFault::Kind::Table, QStringLiteral("Segment %1: %2.").arg(broken->record).arg(broken->rule),
                     broken->record);
    return {};
}

CheckedSession readCheckedSession(const QString& path)
{
    using Kind = SessionFault::Kind;
    CheckedSession result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.fault = fault(Kind::Missing, QStringLiteral("The file does not exist."));
        return result;
    }
    if (!info.isFile()) {
        result.fault = fault(Kind::NotAFile, QStringLiteral("It is not a file."));
        return result;
    }
    // A length that cannot be a session is refused before anything is read.
    if ((result.fault = checkSessionLength(info.size())))
        return result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.fault = fault(Kind::Unreadable, file.errorString());
        return result;
    }
    // One byte more than a session can hold shows a file that grew meanwhile.
    const QByteArray bytes = file.read(kMaxSessionFileSize + 1);
    // A read error is reported with the system's reason instead of checking a partial read.
    if (file.error() != QFile::NoError) {
        result.fault = fault(Kind::Unreadable, file.errorString());
        return result;
    }
    // A file that grew past the limit is read as kMaxSessionFileSize + 1 bytes, which is not a
    // whole number of records, so it fails here with a Length fault.
    if ((result.fault = checkSessionBytes(bytes)))
        return result;
    // The bytes are unpacked again here; checkSessionBytes unpacked its own table only to check
    // it.
    result.records = unpackSessionRecords(bytes);
    return result;
}

} // namespace corvane
