// Old session bytes: the conversion never crashes, a malformed file gives no
// session, and a well-formed one gives a session of 45 bytes per old record whose
// segments are all regular and which opening would leave as it is.
#include "session/oldformat.h"
#include "session/sessionbuilder.h"
#include "session/sessionfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QByteArray> converted = convertOldSessionBytes(input);
    if (converted.has_value() != isWellFormedOldLength(input.size()))
        std::abort();
    if (!converted)
        return 0;
    const qsizetype records = input.size() / kOldSegmentRecordSize;
    if (converted->size() != records * kSegmentRecordSize)
        std::abort();
    std::vector<SegmentRecord> session = unpackSessionRecords(*converted);
    for (const SegmentRecord& r : session) {
        if (!r.isRegular())
            std::abort();
    }
    normalizeRecords(session);
    if (packSessionRecords(session) != *converted)
        std::abort(); // the converted session is not normalized
    return 0;
}
