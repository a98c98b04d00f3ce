/*
 * Builds the CSV as one QString and converts it to UTF-8 only at the end. The header row joins
 * segmentValueNames and each data row joins segmentValueTexts, so the two lists must keep the same
 * order or columns shift under the wrong names. Only the time fields are quoted. The total row
 * leaves the kind column empty and puts the raw tenths count in the first value column.
 */
#include "print/sessioncsv.h"

#include "link/transmitframe.h"
#include "session/sessiontime.h"

namespace corvane {

namespace {

// Shortest decimal text of a stored single-precision value ("8", "7.83").
QString floatText(float v) { return QString::number(static_cast<double>(v), 'g', 7); }

// A quoted field; quotes inside are doubled so that any stored text stays one field.
QString quoted(const QString& text)
{
    QString inner = text;
    // Doubling keeps an embedded quote inside the field: 2"x becomes "2""x".
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

} // namespace

QString segmentKindName(SegmentKind kind)
{
    switch (kind) {
    case SegmentKind::Regular: return QStringLiteral("regular");
    case SegmentKind::Biofeedback1: return QStringLiteral("bf1");
    case SegmentKind::Biofeedback2: return QStringLiteral("bf2");
    case SegmentKind::Supplemental: return QStringLiteral("special");
    }
    // Reached only for a value outside the four enumerators, leaving the kind field empty.
    return {};
}

QStringList segmentValueNames()
{
    return {QStringLiteral("ch1_freq_start"),   QStringLiteral("ch1_brite_start"), QStringLiteral("ch2_freq_start"),
            QStringLiteral("ch2_brite_start"),  QStringLiteral("pitch_start"),     QStringLiteral("ch1_freq_finish"),
            QStringLiteral("ch1_brite_finish"), QStringLiteral("ch2_freq_finish"), QStringLiteral("ch2_brite_finish"),
            QStringLiteral("pitch_finish")};
}

QStringList segmentValueTexts(const SegmentRecord& r)
{
    // Frequencies are floats and go through floatText; brightness and pitch are integers printed
    // by QString::number.
    return {floatText(r.Ch1FreqStart),  QString::number(r.Ch1BriteStart), floatText(r.Ch2FreqStart),
            QString::number(r.Ch2BriteStart), QString::number(r.PitchStart), floatText(r.Ch1FreqFinish),
            QString::number(r.Ch1BriteFinish), floatText(r.Ch2FreqFinish), QString::number(r.Ch2BriteFinish),
            QString::number(r.PitchFinish)};
}

QString deviceByteText(const SegmentRecord& r)
{
    const auto bytes = r.deviceBytes();
    // The record's bytes are copied into a QByteArray of kDeviceBytesSize bytes for hexPairs.
    return hexPairs(QByteArray(reinterpret_cast<const char*>(bytes.data()), kDeviceBytesSize));
}

QByteArray sessionCsv(const std::vector<SegmentRecord>& records)
{
    QString out = QStringLiteral("number,kind,time,") + segmentValueNames().join(u',') + QStringLiteral(",device_bytes\n");
    for (const auto& r : records) {
        out += QString::number(r.SegNum) + u',' + segmentKindName(r.kind()) + u',' + quoted(r.segTimeText()) + u','
               + segmentValueTexts(r).join(u',') + u',' + deviceByteText(r) + u'\n';
    }
    const long long total = totalTenths(records);
    // The same total is printed twice: quoted as formatted time, then as plain tenths.
    out += QStringLiteral("total,,") + quoted(formatTotalTime(total)) + u',' + QString::number(total) + u'\n';
    return out.toUtf8();
}

} // namespace corvane
