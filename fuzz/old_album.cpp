// Old album bytes: every line becomes a line that names a current session in the
// same folder, with the whole name kept but for an old session's extension.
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
        // Every dot of the name stays; only a trailing ".Kro" (any case) goes.
        const QString stem = after.name.chopped(4);
        const bool hadOldExtension = before.name.endsWith(QLatin1String(".Kro"), Qt::CaseInsensitive);
        if (stem != (hadOldExtension ? before.name.chopped(4) : before.name))
            std::abort();
    }
    return 0;
}
