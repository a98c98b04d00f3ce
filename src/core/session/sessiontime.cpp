/*
 * Sums the played time of a session in tenths of a second and formats such a total as hours,
 * minutes and seconds.
 */
#include "session/sessiontime.h"

#include "session/segmentencoding.h"

namespace corvane {

int recordTenths(const SegmentRecord& record)
{
    return record.isRegular() ? playedTenths(record) : 0;
}

long long totalTenths(const std::vector<SegmentRecord>& records)
{
    long long total = 0;
    for (const auto& r : records)
        total += recordTenths(r);
    return total;
}

QString formatTotalTime(long long t)
{
    const auto pad = [](long long v) { return QString::number(v).rightJustified(2, u'0'); };
    // For 37255 tenths: 37255 / 36000 = 1 hour, 1255 / 600 = 2 minutes, and (55 + 5) / 10 = 6
    // seconds, giving "01:02:06".
    return pad(t / 36000) + u':' + pad((t % 36000) / 600) + u':' + pad(((t % 600) + 5) / 10);
}

} // namespace corvane
