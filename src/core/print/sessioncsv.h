#pragma once
// A session as comma-separated text for spreadsheets (File > Export as CSV and
// `corvane show --format csv`): one row per segment with its number, kind,
// time text, the ten values and the twelve device bytes, then a total row.

#include "session/segmentrecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace corvane {

// "regular", "bf1", "bf2", "special".
QString segmentKindName(SegmentKind kind);
// The ten values in field order (channel 1 frequency start .. pitch finish).
QStringList segmentValueNames();
QStringList segmentValueTexts(const SegmentRecord& record);
// The twelve device bytes as upper-case hexadecimal pairs ("C8 28 28 ...").
QString deviceByteText(const SegmentRecord& record);

// The whole CSV text, UTF-8, lines ended by "\n".
QByteArray sessionCsv(const std::vector<SegmentRecord>& records);

} // namespace corvane
