// Session file bytes: any bytes read as records and packed again give the same
// bytes, and a session that passes the check normalizes to a table that a second
// normalization leaves as it is, record for record and byte for byte.
#include "session/sessionbuilder.h"
#include "session/sessionfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    std::vector<SegmentRecord> records = unpackSessionRecords(input);
    const qsizetype whole = static_cast<qsizetype>(records.size()) * kSegmentRecordSize;
    if (whole > input.size() || input.size() - whole >= kSegmentRecordSize)
        std::abort(); // a record was lost or invented
    if (packSessionRecords(records) != input.first(whole))
        std::abort(); // a field did not survive unpacking and packing

    if (!isWellFormedLength(input.size()))
        return 0;
    normalizeRecords(records);
    const QByteArray once = packSessionRecords(records);
    if (once.size() != input.size())
        std::abort();
    normalizeRecords(records);
    if (packSessionRecords(records) != once)
        std::abort(); // opening a session twice would change it twice
    return 0;
}
