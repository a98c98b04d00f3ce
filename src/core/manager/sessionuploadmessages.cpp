/*
 * Builds the prompt messages of the album upload and the include file, each a title, text, icon
 * and buttons. Paths are shown with native separators. The three per-session failures end with the
 * same "will not be used" line, so each reads as one dropped session.
 */
#include "manager/sessionuploadmessages.h"

#include <QDir>

namespace corvane::SessionUploadMessages {

namespace {

const QString kReadError = QStringLiteral("Error Reading File!");
const QString kNotUsed = QStringLiteral("\r\nand will not be used!");

// A dropped session's message: the caller's sentence, then on a new line "and will not be used!",
// under the "Error Reading File!" title.
PromptMessage droppedSession(const QString& text)
{
    return {kReadError, text + kNotUsed, PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace

PromptMessage sessionNotFound(const QString& path)
{
    return droppedSession(QDir::toNativeSeparators(path) + QStringLiteral(" was not found"));
}

PromptMessage sessionImproperFormat(const QString& path)
{
    return droppedSession(QDir::toNativeSeparators(path) + QStringLiteral(" has improper format"));
}

PromptMessage sessionNotWritable(const QString& path, const QString& reason)
{
    // The upload writes the refreshed records back; a file it cannot update is
    // left out rather than sent with bytes that differ from the file.
    return {QStringLiteral("Error Writing File!"),
            QDir::toNativeSeparators(path) + QStringLiteral(" cannot be updated (") + reason + QStringLiteral(")")
                + kNotUsed,
            PromptIcon::Exclamation, PromptButtons::Ok};
}

// This is the only message that asks Yes / No; every other one offers only Ok.
PromptMessage eraseUtility()
{
    return {QStringLiteral("No sessions selected"), QStringLiteral("Do you wish to erase the Utility Session Data"),
            PromptIcon::Question, PromptButtons::YesNo};
}

// The second line depends on the mode: with an include file it says none was written, otherwise
// that nothing was sent.
PromptMessage emptyAlbum(bool includeFile)
{
    return {QStringLiteral("No sessions selected"),
            QStringLiteral("The album holds no sessions.\r\n")
                + (includeFile ? QStringLiteral("No include file was written.") : QStringLiteral("Nothing was sent.")),
            PromptIcon::Information, PromptButtons::Ok};
}

PromptMessage imageTooLarge()
{
    return {QStringLiteral("UPLOAD TERMINATED!"), QStringLiteral("Size of Session Files is too large!"),
            PromptIcon::Critical, PromptButtons::Ok};
}

PromptMessage portNotOpen()
{
    return {QStringLiteral("Error sending data to Corvane"),
            QStringLiteral("The serial port is not open.\r\nNo session data was sent."), PromptIcon::Exclamation,
            PromptButtons::Ok};
}

// The reason goes on its own line after the path, unlike sessionNotWritable, which puts it in
// parentheses.
PromptMessage includeNotWritten(const QString& path, const QString& reason)
{
    return {QStringLiteral("Error Writing File!"),
            QDir::toNativeSeparators(path) + QStringLiteral(" could not be written.\r\n") + reason,
            PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace corvane::SessionUploadMessages
