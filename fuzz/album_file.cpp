// Album file bytes: any bytes give lines without line breaks, each line splits into
// folder and name that join to the line again, and an album written from the lines
// that name sessions reads back to the same lines.
#include "manager/album.h"
#include "manager/selectedname.h"
#include "session/oldformat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = albumTextLines(input);
    QStringList sessions;
    for (const QString& line : lines) {
        if (line.contains(u'\n'))
            std::abort();
        const SplitPath entry = splitAtLastSeparator(line);
        if (entry.folder + entry.name != line || entry.name.contains(u'/') || entry.name.contains(u'\\'))
            std::abort();
        if (!line.isEmpty())
            sessions << line;
    }
    if (albumTextLines(albumFileBytes(sessions)) != sessions)
        std::abort(); // a rewritten album names other sessions than it was given
    return 0;
}
