// S-record text of any bytes: the conversion either refuses with its titled
// message and no records that could be taken for an image, or gives records that
// lie in the sections their types name, on 32-byte boundaries, in rising
// section order, ending in the terminator, each with its three dump lines.
#include "manager/codeimage.h"

#include <QString>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    const SRecordConversion c = convertSRecords(lines);
    if (c.dump.size() != 3 * static_cast<qsizetype>(c.records.size()))
        std::abort();
    if (c.error) {
        if (c.error->title != QStringLiteral("Error reading SX file")
            || !c.error->text.startsWith(QStringLiteral("Unexpected input! Conversion Aborted!\r\n")))
            std::abort();
        return 0;
    }
    if (c.records.empty() || c.records.back().sectionType != kCodeTerminatorType)
        std::abort();
    int type = 1;
    for (std::size_t i = 0; i + 1 < c.records.size(); ++i) {
        const CodeImageRecord& r = c.records[i];
        if (r.sectionType < type || r.sectionType >= kCodeTerminatorType || r.loadAddress % 32 != 0
            || r.loadAddress < sectionStart(r.sectionType) || r.loadAddress >= sectionStart(r.sectionType + 1))
            std::abort();
        type = r.sectionType;
        if (unpackCodeRecord(packCodeRecord(r).constData()) != r)
            std::abort();
    }
    return 0;
}
