// corvane srec INPUT.sx -o DIR: S-records converted into a code image and its
// dump, DIR/base.kts and DIR/base.ktd, as "Convert to binary" does.

#include "clicommand.h"

#include "manager/codeimage.h"

#include <QDir>

namespace corvane::cli {
namespace {

// Checks that there is exactly one input and that the output folder exists, then hands the
// conversion to ConvertSRecordFile with a prompt that reports on stderr. On success it prints the
// two written paths, one per line on stdout, built from codeImageName and codeDumpName of the
// input. A bad command line returns ExitUsage, and a missing folder or a failed conversion returns
// ExitFailed.
int runSrec(const QStringList& args)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Convert an S-record file into a code image (.kts) and its dump (.ktd) in DIR, named after the input up "
        "to its first dot, as \"Convert to binary\" of the session manager does. A failed conversion prints its "
        "message, leaves no code image and exits with 1."));
    p.addPositionalArgument(QStringLiteral("INPUT"), QStringLiteral("S-record file (.sx)."), QStringLiteral("INPUT.sx"));
    p.addOption({{QStringLiteral("o"), QStringLiteral("output")}, QStringLiteral("Folder for the code image and its dump."),
                 QStringLiteral("DIR")});
    int exitCode = ExitOk;
    if (!parseOrExit(p, args, exitCode))
        return exitCode;
    const QStringList positional = p.positionalArguments();
    const QString folder = p.value(QStringLiteral("output"));
    if (positional.size() != 1 || folder.isEmpty()) {
        printError({}, QStringLiteral("usage: corvane srec INPUT.sx -o DIR"));
        return ExitUsage;
    }
    // The folder is checked before any conversion runs, so a missing folder gets its own message
    // and ExitFailed.
    if (!QDir(folder).exists()) {
        printError({}, QStringLiteral("%1: no such folder").arg(folder));
        return ExitFailed;
    }
    // StderrPrompt prints each message the conversion raises and answers questions without reading
    // input.
    StderrPrompt prompt;
    if (!ConvertSRecordFile(positional[0], folder, prompt))
        return ExitFailed;
    printOut(QDir(folder).filePath(codeImageName(positional[0])));
    printOut(QDir(folder).filePath(codeDumpName(positional[0])));
    return ExitOk;
}

// The name is what main matches against the first argument, and the summary is the line main's
// usage lists for it.
const CliCommandRegistration registration(QStringLiteral("srec"),
                                          QStringLiteral("srec INPUT.sx -o DIR: convert S-records into a code image"),
                                          runSrec);

} // namespace
} // namespace corvane::cli
