// Old album bytes: every line becomes a line that names a current session, in the
// same folder, with the name up to its first "." kept.
#include "manager/selectedname.h"
#include "session/oldformat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& line : albumTextLines(input)) {
        const QString converted = convertedAlbumLine(line);
        const SplitPath before = splitAtLastSeparator(line);
        const SplitPath after = splitAtLastSeparator(converted);
        if (after.folder != before.folder || !after.name.endsWith(QLatin1String(".Kr2")))
            std::abort();
        const QString stem = after.name.chopped(4);
        if (stem.contains(u'.') || !before.name.startsWith(stem))
            std::abort();
        if (convertedAlbumLine(converted) != converted)
            std::abort(); // converting twice must not stack extensions
    }
    return 0;
}
