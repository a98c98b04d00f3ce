// Code image bytes: every whole 71-byte record up to the sender's limit is read,
// and each packs back to exactly the bytes it was read from.
#include "manager/codeimage.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const std::vector<CodeImageRecord> records = unpackCodeImage(input);
    const qsizetype whole = std::min<qsizetype>(input.size() / kCodeRecordSize, kMaxCodeRecordsRead);
    if (static_cast<qsizetype>(records.size()) != whole)
        std::abort();
    for (qsizetype i = 0; i < whole; ++i) {
        if (packCodeRecord(records[static_cast<std::size_t>(i)]) != input.sliced(i * kCodeRecordSize, kCodeRecordSize))
            std::abort();
    }
    return 0;
}
