// Settings file input: any bytes parse, every value lands inside its range, and
// the written file reads back to the same settings.
#include "app/settingsfile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace corvane;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Settings s = settingsFromItems(parseSettingsItems(input), QSize(20000, 15000));
    if (s.commPortNumber < 1 || s.commPortNumber > 4 || s.visibleRows < 3 || s.visibleRows > 25
        || s.transferSpeed < 1 || s.transferSpeed > 6 || s.repeatDelay < 0 || s.repeatDelay > 10
        || s.printFont.index < 0)
        std::abort();
    const QByteArray written = formatSettings(s);
    if (formatSettings(settingsFromItems(parseSettingsItems(written), QSize(20000, 15000))) != written)
        std::abort();
    return 0;
}
