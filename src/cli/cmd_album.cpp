// corvane album check FILE.KA2: the upload size of every session of an album
// and their total, checked against the unit's session memory.

#include "clicommand.h"

#include "manager/album.h"
#include "manager/managermessages.h"
#include "manager/selectedname.h"

#include <QDir>
#include <QFileInfo>

namespace corvane::cli {
namespace {

// Prints one tab-separated path and size line per session, then the total, and maps the album's
// checks to exit statuses 0, 1 or 2.
int runAlbumCheck(const QStringList& args)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Print one line per session of the album with its upload size, then \"total: N\". Exit status 1 when "
        "the album does not fit the unit's session memory, holds more than 100 sessions, or names a session "
        "that the upload would leave out (missing or not a well-formed session)."));
    parser.addPositionalArgument(QStringLiteral("check"), QStringLiteral("The subcommand."));
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Album file (.KA2)."));
    int exitCode = ExitOk;
    if (!parseOrExit(parser, args, exitCode))
        return exitCode;
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2 || positional[0] != QStringLiteral("check")) {
        printError({}, QStringLiteral("usage: corvane album check FILE.KA2"));
        return ExitUsage;
    }
    const QString albumPath = positional[1];
    const AlbumFile album = readAlbumFile(albumPath);
    // A missing album is reported as "The file does not exist."; an album that exists but cannot
    // be read shows the reader's own error.
    if (!album.exists || !album.error.isEmpty()) {
        printError(QStringLiteral("File read ERROR!"),
                   QStringLiteral("%1\n%2").arg(albumPath, album.exists ? album.error : QStringLiteral("The file does not exist.")));
        return ExitFailed;
    }

    // A line without a folder names a session beside the album.
    const QString albumFolder = QFileInfo(albumPath).absolutePath();
    QStringList sessions;
    bool leftOut = false;
    for (const QString& line : album.lines) {
        // An empty line stops the check at once with exit 1, before the total is printed.
        if (line.isEmpty()) {
            const PromptMessage m = ManagerMessages::unexpectedSessionName();
            printError(m.title, m.text);
            return ExitFailed;
        }
        const SplitPath split = splitAtLastSeparator(line);
        // A line with a folder is used as written; a bare name is joined to the album's own
        // folder.
        const QString path = split.folder.isEmpty() ? buildSelectedPath(albumFolder, line) : line;
        // Each session the upload would leave out, with the upload's message.
        if (const auto dropped = uploadDropMessage(path)) {
            printError(dropped->title, dropped->text);
            leftOut = true;
        }
        sessions << path;
        printOut(QStringLiteral("%1\t%2").arg(QDir::toNativeSeparators(path)).arg(sessionUploadSize(sessionFileLength(path))));
    }
    const int total = albumUploadTotal(sessions);
    printOut(QStringLiteral("total: %1").arg(total));

    // The memory check comes before the 100-session check, so an album that fails both reports
    // only that it is too large.
    if (isAlbumTooLarge(total)) {
        const PromptMessage m = ManagerMessages::albumTooLarge();
        printError({}, m.text);
        return ExitFailed;
    }
    if (sessions.size() > kMaxAlbumSessions) {
        const PromptMessage m = ManagerMessages::tooManySessions();
        printError({}, m.text);
        return ExitFailed;
    }
    return leftOut ? ExitFailed : ExitOk;
}

const CliCommandRegistration registration(QStringLiteral("album"),
                                          QStringLiteral("album check FILE.KA2: upload sizes of an album's sessions"),
                                          runAlbumCheck);

} // namespace
} // namespace corvane::cli
