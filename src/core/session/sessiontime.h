#pragma once
// Running time of a session as the unit plays it (device bytes, not the text).

#include "session/segmentrecord.h"

#include <QString>
#include <vector>

namespace corvane {

// Tenths of a second of a record: CodeTime x 4^scale for a regular segment, 0 otherwise.
int recordTenths(const SegmentRecord& record);
long long totalTenths(const std::vector<SegmentRecord>& records);

// "HH:MM:SS" with hours = t div 36000, minutes = (t mod 36000) div 600 and
// seconds = ((t mod 600) + 5) div 10; 59.5 s and more within a minute shows as 60.
QString formatTotalTime(long long tenths);

} // namespace corvane
