#include "sessionio.h"

#include "clicommand.h"
#include "session/sessiondocument.h"
#include "session/sessionfile.h"

#include <QFileInfo>

namespace corvane::cli {

bool loadWellFormedSession(const QString& path, std::vector<SegmentRecord>& records)
{
    const QFileInfo info(path);
    if (!info.isFile() || !isWellFormedLength(info.size()) || !readSessionRecords(path, records)) {
        const PromptMessage message = SessionMessages::fileReadError();
        printError(message.title, message.text);
        return false;
    }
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
