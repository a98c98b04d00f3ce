// Old album bytes: an album whose lines are not all paths of old sessions is
// refused with its reason and gives nothing; any other gives a current album with
// one line per named session, the same path with ".Kr2" for its ".Kro" and every
// other dot kept, which the album reader reads back line for line.
#include "manager/selectedname.h"
#include "session/oldformat.h"

#include <cstdlib>

namespace {

void checkConvertedLine(const QString& line, const QString& converted)
{
    using namespace corvane;
    const SplitPath before = splitAtLastSeparator(line);
    const SplitPath after = splitAtLastSeparator(converted);
    // Every dot of the name stays; only a trailing ".Kro" (any case) goes.
    const bool hadOldExtension = before.name.endsWith(QLatin1String(".Kro"), Qt::CaseInsensitive);
    if (after.folder != before.folder
        || after.name != (hadOldExtension ? before.name.chopped(4) : before.name) + QLatin1String(".Kr2"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = albumTextLines(input);
    QStringList expected;
    for (const QString& line : lines) {
        const QString converted = convertedAlbumLine(line);
        checkConvertedLine(line, converted);
        if (!line.isEmpty())
            expected << converted;
    }
    const ConvertedOldAlbum album = convertOldAlbumBytes(input);
    if (!album.fault.isEmpty()) {
        if (!album.bytes.isEmpty())
            std::abort(); // a refused album gave a converted one
        return 0;
    }
    for (const QString& line : lines) {
        if (!line.isEmpty() && !line.endsWith(QLatin1String(".kro"), Qt::CaseInsensitive))
            std::abort(); // a line that names no old session was converted
    }
    if (albumTextLines(album.bytes) != expected)
        std::abort();
    return 0;
}
