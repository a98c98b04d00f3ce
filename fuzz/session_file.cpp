// Session file bytes as Open and the command line check them: any bytes read as
// records and packed again give the same bytes; the check refuses exactly what
// has a bad length, too many records or a broken kind rule, naming a record of the
// file for the last; and a session that passes normalizes to one that still
// passes and that a second normalization leaves as it is.
#include "session/sessionbuilder.h"
#include "session/sessionfile.h"
#include "session/sessionvalidation.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    using Kind = SessionFault::Kind;
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    std::vector<SegmentRecord> records = unpackSessionRecords(input);
    const qsizetype whole = static_cast<qsizetype>(records.size()) * kSegmentRecordSize;
    if (whole > input.size() || input.size() - whole >= kSegmentRecordSize)
        std::abort(); // a record was lost or invented
    if (packSessionRecords(records) != input.first(whole))
        std::abort(); // a field did not survive unpacking and packing

    const SessionFault fault = checkSessionBytes(input);
    const SessionFault length = checkSessionLength(input.size());
    if (fault.isAccess() || (length && fault.kind != length.kind) || fault.detail.isEmpty() != !fault)
        std::abort();
    if (fault.kind == Kind::Table && (fault.record < 1 || fault.record > static_cast<int>(records.size())))
        std::abort(); // the message names a segment the file does not have
    if (fault)
        return 0;

    normalizeRecords(records);
    const QByteArray once = packSessionRecords(records);
    if (once.size() != input.size() || checkSessionBytes(once))
        std::abort(); // opening a good session made it one that Open refuses
    normalizeRecords(records);
    if (packSessionRecords(records) != once)
        std::abort(); // opening a session twice would change it twice
    return 0;
}
