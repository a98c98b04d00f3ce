// corvane show FILE [--format text|csv|json]: one row per segment and the total
// time; special records also in words (the pair's sensors, sensitivities and
// settings, the supplemental functions with their included state).

#include "clicommand.h"
#include "sessionio.h"

#include "editor/auxdescription.h"
#include "print/sessioncsv.h"
#include "session/sessiontime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace corvane::cli {
namespace {

// Prints a loaded session in one of three forms chosen by --format. runShow parses the arguments,
// loads the file only if it is well-formed and computes the total time once. It then hands records
// and total to printText or printJson, or builds the CSV from sessionCsv with one extra column. In
// every form record n, counted from 1, is paired with describeSpecialRecord or specialRecordJson,
// called with the whole vector and that 1-based n.
void printText(QTextStream& out, const std::vector<SegmentRecord>& records, long long total)
{
    out << "  No  Kind     Time     LFO1s Bri1s LFO2s Bri2s Pitch LFO1f Bri1f LFO2f Bri2f Pitch  Device bytes\n";
    // n counts from 1 because describeSpecialRecord takes a 1-based position while records is
    // indexed from 0; empty words add no second line for that record.
    for (int n = 1; n <= static_cast<int>(records.size()); ++n) {
        const SegmentRecord& r = records[n - 1];
        out << QString::number(r.SegNum).rightJustified(4) << "  " << segmentKindName(r.kind()).leftJustified(8) << ' '
            << r.segTimeText() << "  ";
        for (const QString& v : segmentValueTexts(r))
            out << v.rightJustified(5) << ' ';
        out << ' ' << deviceByteText(r) << '\n';
        const QString words = describeSpecialRecord(records, n);
        if (!words.isEmpty())
            out << "      " << words << '\n';
    }
    // The total is printed twice: formatted, and as the raw count of tenths it was summed in.
    out << "total: " << formatTotalTime(total) << " (" << total << " tenths)\n";
}

void printJson(QTextStream& out, const std::vector<SegmentRecord>& records, long long total)
{
    QJsonArray rows;
    for (int n = 1; n <= static_cast<int>(records.size()); ++n) {
        const SegmentRecord& r = records[n - 1];
        const QJsonObject special = specialRecordJson(records, n);
        QJsonObject row{{QStringLiteral("number"), r.SegNum},
                        {QStringLiteral("kind"), segmentKindName(r.kind())},
                        {QStringLiteral("time"), r.segTimeText()}};
        const QStringList values = segmentValueTexts(r);
        const QStringList valueNames = segmentValueNames();
        // Each value text becomes a JSON number under the name at the same index in
        // segmentValueNames; a text that does not parse as a number becomes 0.
        for (int i = 0; i < values.size(); ++i)
            row.insert(valueNames[i], values[i].toDouble());
        QJsonArray bytes;
        for (std::uint8_t b : r.deviceBytes())
            bytes.append(b);
        row.insert(QStringLiteral("device_bytes"), bytes);
        // The special fields are inserted last, so a key that matches one of the fixed fields
        // replaces it in the row.
        for (auto it = special.begin(); it != special.end(); ++it)
            row.insert(it.key(), it.value());
        rows.append(row);
    }
    const QJsonObject doc{{QStringLiteral("segments"), rows},
                          {QStringLiteral("total_tenths"), static_cast<double>(total)},
                          {QStringLiteral("total_time"), formatTotalTime(total)}};
    out << QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

// The CSV of Export as CSV with one more column: the special records in words.
QString csvWithDescriptions(const std::vector<SegmentRecord>& records)
{
    QStringList lines = QString::fromUtf8(sessionCsv(records)).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        // Empty lines, such as the one after a final newline, are skipped and stay empty, so the
        // join keeps the trailing newline as it was.
        if (lines[i].isEmpty())
            continue;
        if (i == 0) {
            lines[i] += QStringLiteral(",decoded");
            continue;
        }
        QString words = i <= static_cast<int>(records.size()) ? describeSpecialRecord(records, i) : QString();
        lines[i] += QStringLiteral(",\"") + words.replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    return lines.join(u'\n');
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
    // The total is computed for every format, though the CSV form does not print it.
    const long long total = totalTenths(records);
    if (format == QLatin1String("csv"))
        out << csvWithDescriptions(records);
    else if (format == QLatin1String("json"))
        printJson(out, records, total);
    else
        printText(out, records, total);
    return ExitOk;
}

const CliCommandRegistration registerShow(QStringLiteral("show"), QStringLiteral("print the segments of a session file"), runShow);

} // namespace
} // namespace corvane::cli
