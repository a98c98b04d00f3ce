/*
 * Loads a session file for the command-line tool in two strengths and writes one back, with
 * failures reported through printError using the editor's texts. loadSessionAsOpened builds on
 * loadWellFormedSession, so a read fault stops it before any normalizing. storeSession turns the
 * write result into the process exit status.
 */
#include "sessionio.h"

#include "clicommand.h"
#include "session/sessionbuilder.h"
#include "session/sessiondocument.h"
#include "session/sessionfile.h"
#include "session/sessionvalidation.h"

#include <QFileInfo>

namespace corvane::cli {

bool loadWellFormedSession(const QString& path, std::vector<SegmentRecord>& records)
{
    CheckedSession checked = readCheckedSession(path);
    if (checked.fault) {
        const PromptMessage message = SessionMessages::fileReadError(path, checked.fault);
        printError(message.title, message.text);
        return false;
    }
    // On a fault, records is left as the caller passed it; only success moves the checked records
    // in.
    records = std::move(checked.records);
    return true;
}

bool loadSessionAsOpened(const QString& path, std::vector<SegmentRecord>& records)
{
    if (!loadWellFormedSession(path, records))
        return false;
    normalizeRecords(records);
    return true;
}

int storeSession(const QString& path, const std::vector<SegmentRecord>& records)
{
    const FileResult written = replaceFileContents(path, packSessionRecords(records));
    if (written)
        return ExitOk;
    printError(QStringLiteral("File write ERROR!"), QStringLiteral("%1: %2").arg(path, written.error));
    return ExitFailed;
}

} // namespace corvane::cli
