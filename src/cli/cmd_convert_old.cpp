// corvane convert-old DIR [--yes|--no]: converts the old sessions and albums of
// a folder as the editor's "Convert sessions to new format" does.

#include "clicommand.h"

#include "session/oldformat.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace corvane::cli {
namespace {

int runConvertOld(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Convert every old session (*.Kro) of DIR to the current format (*.Kr2) and every old album (*.KAL) to a "
        "current album (*.KA2). The old files are never changed. Malformed old sessions are reported and skipped "
        "(exit status 1)."));
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("Folder holding the old files."));
    parser.addOption({QStringLiteral("yes"), QStringLiteral("Overwrite converted files that already exist.")});
    parser.addOption({QStringLiteral("no"), QStringLiteral("Keep converted files that already exist (the default).")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    if (parser.positionalArguments().size() != 1 || (parser.isSet(QStringLiteral("yes")) && parser.isSet(QStringLiteral("no")))) {
        printError({}, QStringLiteral("usage: corvane convert-old DIR [--yes|--no]"));
        return ExitUsage;
    }
    const QString folder = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        printError(QStringLiteral("ERROR!"), QStringLiteral("%1\n%2").arg(folder, QFileInfo::exists(folder)
                                                                                     ? QStringLiteral("It is not a folder.")
                                                                                     : QStringLiteral("The folder does not exist.")));
        return ExitFailed;
    }

    // Without a terminal to ask, an existing file is kept unless --yes is given;
    // the malformed-file question is answered by skipping the file.
    StderrPrompt prompt;
    prompt.setDefaultAnswer(parser.isSet(QStringLiteral("yes")) ? PromptAnswer::Yes : PromptAnswer::No);

    // The same list hand-over as in the editor, in a scratch folder of our own.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        printError(QStringLiteral("ERROR!"), scratch.errorString());
        return ExitFailed;
    }
    const QString list = conversionListFile(scratch.path());
    ConversionReport albums;
    if (BuildConversionList(folder, list, prompt, &albums) < 0)
        return ExitFailed;
    const ConversionReport report = ConvertOldSessions(list, prompt, [](int index, int total, const QString& path) {
        printOut(QStringLiteral("[%1/%2] %3").arg(index).arg(total).arg(QDir::toNativeSeparators(path)));
    });
    const int skipped = report.malformed + report.failed + albums.malformed + albums.failed;
    printOut(QStringLiteral("converted: %1, kept: %2, skipped as malformed: %3")
                 .arg(report.converted + albums.converted)
                 .arg(report.declined + albums.declined)
                 .arg(skipped));
    return skipped > 0 ? ExitFailed : ExitOk;
}

const CliCommandRegistration registration(QStringLiteral("convert-old"),
                                          QStringLiteral("Convert old sessions (.Kro) and albums (.KAL) of a folder"),
                                          runConvertOld);

} // namespace
} // namespace corvane::cli
