// corvane print FILE.KR2 --pdf OUT.pdf [--font FAMILY] [--bold] [--italic]:
// the printed session table as a PDF, with the editor's font fit and rows.

#include "clicommand.h"
#include "sessionio.h"

#include "print/fontfit.h"
#include "session/atomicfile.h"
#include "ui/print/painter/sessionpdf.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

namespace corvane::cli {
namespace {

// The installed family of that name, in its own spelling; empty when none is.
QString installedFamily(const QString& name)
{
    // A case-insensitive match, so "arial" finds the family spelled as the font database lists it.
    // The first match wins, and an empty result tells runPrint the font cannot be used.
    for (const QString& family : QFontDatabase::families()) {
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return family;
    }
    return {};
}

int runPrint(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Print the session table of FILE into a PDF file, with the font size fitted to the page "
                       "width as the editor's Print does."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Session file (.KR2)."));
    parser.addOption({QStringLiteral("pdf"), QStringLiteral("PDF file to write (replaced if it exists)."),
                      QStringLiteral("OUT")});
    parser.addOption({QStringLiteral("font"), QStringLiteral("Font family (default: the system's general font)."),
                      QStringLiteral("FAMILY")});
    parser.addOption({QStringLiteral("bold"), QStringLiteral("Print in bold.")});
    parser.addOption({QStringLiteral("italic"), QStringLiteral("Print in italic.")});
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    // --pdf is required; an empty value counts the same as a missing one.
    if (parser.positionalArguments().size() != 1 || parser.value(QStringLiteral("pdf")).isEmpty()) {
        printError({}, QStringLiteral("usage: corvane print FILE.KR2 --pdf OUT.pdf [--font FAMILY] [--bold] [--italic]"));
        return ExitUsage;
    }

    const QString path = parser.positionalArguments().constFirst();
    std::vector<SegmentRecord> records;
    if (!loadSessionAsOpened(path, records)) // the editor prints the session as opened
        return ExitFailed;

    // Starts from the application's general font family at size 10, with bold and italic taken
    // from their flags.
    PrintFontSettings font{QGuiApplication::font().family(), 10, parser.isSet(QStringLiteral("bold")),
                           parser.isSet(QStringLiteral("italic"))};
    // --font replaces only the family; the size and the bold and italic flags stay as set above.
    if (parser.isSet(QStringLiteral("font"))) {
        font.name = installedFamily(parser.value(QStringLiteral("font")));
        if (font.name.isEmpty()) {
            // An unknown family is reported with the editor's own message and ends the command
            // before any PDF is built.
            const PromptMessage m = PrintMessages::fontCannotBeUsed(parser.value(QStringLiteral("font")));
            printError(m.title, m.text);
            return ExitFailed;
        }
    }

    StderrPrompt prompt;
    // The table's title is the file name without its folder. records is moved in and is not used
    // after this call.
    const SessionPdf pdf = printSessionPdf({QFileInfo(path).fileName(), std::move(records)}, font,
                                           defaultPageLayout(), prompt);
    // Any result other than Printed returns ExitFailed without writing, so an existing OUT keeps
    // its old contents.
    if (pdf.result != PrintResult::Printed)
        return ExitFailed;
    const QString out = parser.value(QStringLiteral("pdf"));
    // The whole PDF, held in memory, is handed to replaceFileContents in a single call.
    const FileResult written = replaceFileContents(out, pdf.bytes);
    if (!written) {
        printError(QStringLiteral("File write ERROR!"), written.error);
        return ExitFailed;
    }
    return ExitOk;
}

const CliCommandRegistration registerPrint(QStringLiteral("print"), QStringLiteral("print a session's table into a PDF file"),
                                           runPrint, true);

} // namespace
} // namespace corvane::cli
