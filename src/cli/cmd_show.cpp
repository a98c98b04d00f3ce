// corvane show FILE [--format text|csv|json]: one row per segment and the total time.

#include "clicommand.h"
#include "sessionio.h"

#include "link/transmitframe.h"
#include "session/sessiontime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace corvane::cli {
namespace {

QString kindName(SegmentKind kind)
{
    switch (kind) {
    case SegmentKind::Regular: return QStringLiteral("regular");
    case SegmentKind::Biofeedback1: return QStringLiteral("bf1");
    case SegmentKind::Biofeedback2: return QStringLiteral("bf2");
    case SegmentKind::Supplemental: return QStringLiteral("special");
    }
    return {};
}

// Shortest decimal text of a stored single-precision value ("8", "7.83").
QString floatText(float v) { return QString::number(static_cast<double>(v), 'g', 7); }

QStringList valueTexts(const SegmentRecord& r)
{
    return {floatText(r.Ch1FreqStart),  QString::number(r.Ch1BriteStart), floatText(r.Ch2FreqStart),
            QString::number(r.Ch2BriteStart), QString::number(r.PitchStart), floatText(r.Ch1FreqFinish),
            QString::number(r.Ch1BriteFinish), floatText(r.Ch2FreqFinish), QString::number(r.Ch2BriteFinish),
            QString::number(r.PitchFinish)};
}

// The twelve device bytes as upper-case hexadecimal pairs, as the frame printer writes them.
QString deviceByteText(const SegmentRecord& r)
{
    const auto bytes = r.deviceBytes();
    return hexPairs(QByteArray(reinterpret_cast<const char*>(bytes.data()), kDeviceBytesSize));
}

const QStringList kValueNames{QStringLiteral("ch1_freq_start"),  QStringLiteral("ch1_brite_start"),
                              QStringLiteral("ch2_freq_start"),  QStringLiteral("ch2_brite_start"),
                              QStringLiteral("pitch_start"),     QStringLiteral("ch1_freq_finish"),
                              QStringLiteral("ch1_brite_finish"), QStringLiteral("ch2_freq_finish"),
                              QStringLiteral("ch2_brite_finish"), QStringLiteral("pitch_finish")};

void printText(QTextStream& out, const std::vector<SegmentRecord>& records, long long total)
{
    out << "  No  Kind     Time     LFO1s Bri1s LFO2s Bri2s Pitch LFO1f Bri1f LFO2f Bri2f Pitch  Device bytes\n";
    for (const auto& r : records) {
        out << QString::number(r.SegNum).rightJustified(4) << "  " << kindName(r.kind()).leftJustified(8) << ' '
            << r.segTimeText() << "  ";
        for (const QString& v : valueTexts(r))
            out << v.rightJustified(5) << ' ';
        out << ' ' << deviceByteText(r) << '\n';
    }
    out << "total: " << formatTotalTime(total) << " (" << total << " tenths)\n";
}

void printCsv(QTextStream& out, const std::vector<SegmentRecord>& records, long long total)
{
    out << "number,kind,time," << kValueNames.join(u',') << ",device_bytes\n";
    for (const auto& r : records)
        out << r.SegNum << ',' << kindName(r.kind()) << ",\"" << r.segTimeText() << "\"," << valueTexts(r).join(u',')
            << ',' << deviceByteText(r) << '\n';
    out << "total,,\"" << formatTotalTime(total) << "\"," << total << '\n';
}

void printJson(QTextStream& out, const std::vector<SegmentRecord>& records, long long total)
{
    QJsonArray rows;
    for (const auto& r : records) {
        QJsonObject row{{QStringLiteral("number"), r.SegNum},
                        {QStringLiteral("kind"), kindName(r.kind())},
                        {QStringLiteral("time"), r.segTimeText()}};
        const QStringList values = valueTexts(r);
        for (int i = 0; i < values.size(); ++i)
            row.insert(kValueNames[i], values[i].toDouble());
        QJsonArray bytes;
        for (std::uint8_t b : r.deviceBytes())
            bytes.append(b);
        row.insert(QStringLiteral("device_bytes"), bytes);
        rows.append(row);
    }
    const QJsonObject doc{{QStringLiteral("segments"), rows},
                          {QStringLiteral("total_tenths"), static_cast<double>(total)},
                          {QStringLiteral("total_time"), formatTotalTime(total)}};
    out << QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

int runShow(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Print the segments of a session file and its total time."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Session file (.KR2)."));
    parser.addOption({QStringLiteral("format"), QStringLiteral("text (default), csv or json."), QStringLiteral("FORMAT"),
                      QStringLiteral("text")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    const QString format = parser.value(QStringLiteral("format"));
    if (parser.positionalArguments().size() != 1
        || !QStringList{QStringLiteral("text"), QStringLiteral("csv"), QStringLiteral("json")}.contains(format)) {
        printError({}, QStringLiteral("usage: corvane show FILE [--format text|csv|json]"));
        return ExitUsage;
    }
    std::vector<SegmentRecord> records;
    if (!loadWellFormedSession(parser.positionalArguments().constFirst(), records))
        return ExitFailed;
    QTextStream out(stdout);
    const long long total = totalTenths(records);
    if (format == QLatin1String("csv"))
        printCsv(out, records, total);
    else if (format == QLatin1String("json"))
        printJson(out, records, total);
    else
        printText(out, records, total);
    return ExitOk;
}

const CliCommandRegistration registerShow(QStringLiteral("show"), QStringLiteral("print the segments of a session file"), runShow);

} // namespace
} // namespace corvane::cli
