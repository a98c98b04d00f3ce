// corvane new | check | normalize: session files as the editor makes them.

#include "clicommand.h"
#include "sessionio.h"

#include "session/atomicfile.h"
#include "session/segmentencoding.h"
#include "session/sessionbuilder.h"
#include "session/sessiondocument.h"
#include "session/sessionfile.h"

namespace corvane::cli {
namespace {

// Three subcommands over session files, each parsing its own arguments with QCommandLineParser and
// returning an exit status. new builds COUNT default records, normalizes them and stores them.
// check only loads the file and reports whether it is well-formed. normalize loads, normalizes and
// stores back to the same path. All three use the loader, normalizer and writer from sessionio.h,
// so a file made by new passes through the same normalizeRecords step that normalize applies to a
// loaded file. Usage errors return ExitUsage and rejected contents return ExitFailed.
int runNew(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Create a session of COUNT default segments, normalized as the editor's Create does."));
    parser.addPositionalArgument(QStringLiteral("COUNT"), QStringLiteral("Number of segments, 1 to 500."));
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Session file to write."), QStringLiteral("FILE")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode, true))
        return exitCode;
    const QStringList positional = positionalArguments(parser);
    if (positional.size() != 1 || !parser.isSet(QStringLiteral("output"))) {
        printError({}, QStringLiteral("usage: corvane new COUNT -o FILE"));
        return ExitUsage;
    }
    const double count = leadingNumber(positional.constFirst());
    // The count is checked as a double before the cast below, so a fraction in range passes and
    // static_cast truncates it toward zero: 12.7 becomes 12 records, while 0.5 is refused as too
    // few.
    if (count < 1 || count > kMaxSegments) {
        const PromptMessage m = count < 1 ? SessionMessages::tooFewSegments() : SessionMessages::tooManySegments();
        printError(m.title, m.text);
        return ExitFailed;
    }
    std::vector<SegmentRecord> records = newSessionRecords(static_cast<int>(count));
    // The default records go through the same normalizeRecords step that normalize applies to a
    // file it has loaded.
    normalizeRecords(records);
    return storeSession(parser.value(QStringLiteral("output")), records);
}

int runCheck(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Exit 0 when FILE is a well-formed session file."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Session file (.KR2)."));
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    if (parser.positionalArguments().size() != 1) {
        printError({}, QStringLiteral("usage: corvane check FILE"));
        return ExitUsage;
    }
    std::vector<SegmentRecord> records;
    return loadWellFormedSession(parser.positionalArguments().constFirst(), records) ? ExitOk : ExitFailed;
}

int runNormalize(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renumber every segment and derive its device bytes, as the editor's Open does."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Session file (.KR2), rewritten in place."));
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    if (parser.positionalArguments().size() != 1) {
        printError({}, QStringLiteral("usage: corvane normalize FILE"));
        return ExitUsage;
    }
    const QString path = parser.positionalArguments().constFirst();
    std::vector<SegmentRecord> records;
    if (!loadWellFormedSession(path, records))
        return ExitFailed; // a malformed file is never rewritten
    // The copy taken before normalizing lets an already normalized file be left alone: when
    // normalizeRecords changes nothing, the file is not rewritten and the command still exits with
    // ExitOk.
    const std::vector<SegmentRecord> before = records;
    normalizeRecords(records);
    if (records == before)
        return ExitOk;
    return storeSession(path, records);
}

// These are namespace-scope objects, so their constructors run during static initialization, each
// pairing a command word with its one-line description and handler.
const CliCommandRegistration registerNew(QStringLiteral("new"), QStringLiteral("create a new session file"), runNew);
const CliCommandRegistration registerCheck(QStringLiteral("check"), QStringLiteral("check that a session file is well-formed"), runCheck);
const CliCommandRegistration registerNormalize(QStringLiteral("normalize"), QStringLiteral("renumber and re-encode a session file in place"), runNormalize);

} // namespace
} // namespace corvane::cli
