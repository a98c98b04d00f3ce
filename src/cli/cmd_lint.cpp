// corvane lint FILE.KR2 [--format text|json]: the session checks of the
// editor's timeline panel, one line per finding ("SEG CODE: message"; segment
// 0 is the session as a whole). Exit status 0 without warnings, 1 with at
// least one warning or when the file cannot be read, 2 on a usage error.

#include "clicommand.h"
#include "sessionio.h"

#include "timeline/sessionlint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace corvane::cli {
namespace {

// Builds one indented JSON object for the whole run: the file path, a "warning" flag, and one
// entry per finding in the order SessionLint::check returned them. An empty findings list still
// gives the object, with an empty "findings" array.
QByteArray findingsJson(const QString& path, const std::vector<LintFinding>& findings)
{
    QJsonArray list;
    for (const LintFinding& f : findings) {
        list.append(QJsonObject{{QStringLiteral("segment"), f.segment},
                                {QStringLiteral("code"), f.code},
                                {QStringLiteral("level"), lintLevelName(f.level)},
                                {QStringLiteral("message"), f.message}});
    }
    // The "warning" flag comes from the same hasWarning test that sets runLint's exit status, so a
    // reader of the JSON can predict the status from the document alone.
    const QJsonObject root{{QStringLiteral("file"), path},
                           {QStringLiteral("warning"), SessionLint::hasWarning(findings)},
                           {QStringLiteral("findings"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

int runLint(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Check FILE for light flicker at 15-25 Hz (a warning: it can provoke seizures in photosensitive "
                       "people), abrupt jumps between segments, a session too long for an album, channel 2 values "
                       "that are not played and very short segments. Exits 1 when there is a warning."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Session file (.KR2)."));
    parser.addOption({QStringLiteral("format"), QStringLiteral("Output format: text (default) or json."),
                      QStringLiteral("FORMAT"), QStringLiteral("text")});
    int exitCode = ExitOk;
    // When parseOrExit returns false, the command stops there with the status it left in exitCode.
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    const QString format = parser.value(QStringLiteral("format"));
    // Both checks share one usage message. A wrong number of files, or a format other than exactly
    // "text" or "json" (the comparison is case-sensitive, so "JSON" is refused), returns ExitUsage
    // before the file is read.
    if (parser.positionalArguments().size() != 1 || (format != QStringLiteral("text") && format != QStringLiteral("json"))) {
        printError({}, QStringLiteral("usage: corvane lint FILE.KR2 [--format text|json]"));
        return ExitUsage;
    }

    const QString path = parser.positionalArguments().constFirst();
    std::vector<SegmentRecord> records;
    if (!loadSessionAsOpened(path, records)) // checked as the editor shows it
        return ExitFailed;
    const std::vector<LintFinding> findings = SessionLint::check(records);
    if (format == QStringLiteral("json")) {
        // The JSON goes to stdout in one piece. The text format prints one line per finding
        // through printOut, so a session with no findings prints nothing at all.
        QTextStream(stdout) << QString::fromUtf8(findingsJson(path, findings));
    } else {
        for (const LintFinding& f : findings)
            printOut(formatFinding(f));
    }
    // Findings that are not warnings leave the status at ExitOk. A warning and an unreadable file
    // both give ExitFailed, so the status alone does not tell them apart.
    return SessionLint::hasWarning(findings) ? ExitFailed : ExitOk;
}

const CliCommandRegistration registerLint(QStringLiteral("lint"),
                                          QStringLiteral("check a session for risky flicker and other findings"), runLint);

} // namespace
} // namespace corvane::cli
