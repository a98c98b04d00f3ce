// corvane randomize FILE S E [--prefs FILE.da2] [--seed N] [--home DIR]: the
// editor's Randomize over segments S to E of a session file. The range follows
// the window's selection rules (a finish below the start pulls the start down,
// and a biofeedback pair is never split); the preferences come from the given
// file or from the program folder's RndmPref.da2, created with the defaults when
// missing, as the editor does at start-up. Without --seed the draws are the
// program's fixed sequence, so two runs on the same file give the same result.

#include "clicommand.h"
#include "app/programfolderpath.h"
#include "sessionio.h"

#include "random/randomizer.h"
#include "random/randomprefs.h"
#include "seams/clock.h"
#include "session/atomicfile.h"
#include "session/selection.h"
#include "session/sessionbuilder.h"
#include "session/sessionfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <optional>

namespace corvane::cli {
namespace {

const char* const kUsage = "usage: corvane randomize FILE S E [--prefs FILE.da2] [--seed N] [--home DIR]";

int usageError(const QString& detail = {})
{
    printError({}, (detail.isEmpty() ? QString() : detail + QStringLiteral("\n")) + QString::fromLatin1(kUsage));
    return ExitUsage;
}

std::optional<int> number(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A preference file named on the command line is read, never replaced: one
// that is not a single record is refused.
std::optional<RandomPrefs> readGivenPrefs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("File read ERROR!"), QStringLiteral("%1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    const QByteArray contents = file.read(kRandomPrefsSize + 1);
    std::optional<RandomPrefs> prefs = randomPrefsFromBytes(contents);
    if (!prefs) {
        printError(QStringLiteral("File read ERROR!"),
                   QStringLiteral("%1 is not a random preference file: it must hold one record of %2 bytes.")
                       .arg(path)
                       .arg(kRandomPrefsSize));
    }
    return prefs;
}

std::optional<RandomPrefs> preferences(const QCommandLineParser& parser)
{
    if (parser.isSet(QStringLiteral("prefs")))
        return readGivenPrefs(parser.value(QStringLiteral("prefs")));
    const QString home = programFolderPath(parser.value(QStringLiteral("home")));
    QDir().mkpath(home);
    return LoadRandomPrefs(ProgramFolder{home});
}

int runRandomize(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("New random values for the regular segments S to E of a session file, as the editor's "
                       "Randomize gives them.\n\n")
        + QString::fromLatin1(kUsage));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Session file (.KR2), rewritten in place."));
    parser.addPositionalArgument(QStringLiteral("S"), QStringLiteral("First segment of the range."));
    parser.addPositionalArgument(QStringLiteral("E"), QStringLiteral("Last segment of the range."));
    parser.addOption({QStringLiteral("prefs"),
                      QStringLiteral("Random preference file (default: RndmPref.da2 in the program folder)."),
                      QStringLiteral("FILE.da2")});
    parser.addOption({QStringLiteral("seed"),
                      QStringLiteral("Seed of the random generator (default: the editor's fixed sequence)."),
                      QStringLiteral("N")});
    parser.addOption({QStringLiteral("home"),
                      QStringLiteral("Program folder (default: CORVANE_HOME or the editor's per-user data folder)."),
                      QStringLiteral("DIR")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 3)
        return usageError();
    const std::optional<int> first = number(positional[1]);
    const std::optional<int> last = number(positional[2]);
    if (!first || !last)
        return usageError(QStringLiteral("not a segment number: %1").arg(first ? positional[2] : positional[1]));
    std::optional<std::uint32_t> seed;
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok)
            return usageError(QStringLiteral("not a seed: %1").arg(parser.value(QStringLiteral("seed"))));
    }

    const QString path = positional[0];
    SegmentTable table;
    if (!loadWellFormedSession(path, table))
        return ExitFailed; // a malformed file is never rewritten
    normalizeRecords(table);
    const int count = static_cast<int>(table.size());
    for (int n : {*first, *last}) {
        if (n < 1 || n > count)
            return usageError(QStringLiteral("segment %1 is not in the session (segments 1 to %2)").arg(n).arg(count));
    }
    const std::optional<RandomPrefs> prefs = preferences(parser);
    if (!prefs)
        return ExitFailed;

    // The window's selection: a finish below the start pulls the start down,
    // then the range is widened over biofeedback pairs.
    int start = std::min(*first, *last);
    int finish = *last;
    widenSelection(table, start, finish);

    SeededUniformSource uniform = seed ? SeededUniformSource(*seed) : SeededUniformSource();
    const int rewritten = randomizeTable(table, start, finish, *prefs, uniform);
    if (const FileResult written = replaceFileContents(path, packSessionRecords(table)); !written) {
        printError(QStringLiteral("File write ERROR!"), written.error);
        return ExitFailed;
    }
    printOut(QStringLiteral("randomized %1-%2: %3 regular segments").arg(start).arg(finish).arg(rewritten));
    return ExitOk;
}

const CliCommandRegistration registerRandomize(QStringLiteral("randomize"),
                                               QStringLiteral("random values for a range of segments"),
                                               runRandomize);

} // namespace
} // namespace corvane::cli
