/*
 * Builds each prompt the session manager shows as a PromptMessage value of title, text, icon and
 * buttons, without showing it; callers hand the result to a Prompt. The helpers info, plain and
 * refusedName fix the icon and take the title from programTitle(), so most messages differ only in
 * their text and buttons. Texts break their lines with "\r" or "\r\n" exactly as written. Messages
 * that take a path convert it with QDir::toNativeSeparators, so a Windows user reads "C:\s\a.KR2"
 * where the code holds "C:/s/a.KR2".
 */
#include "manager/managermessages.h"

#include <QDir>

namespace corvane::ManagerMessages {

namespace {

// The program's title with the information icon and a single OK button.
PromptMessage info(const QString& text)
{
    return {programTitle(), text, PromptIcon::Information, PromptButtons::Ok};
}

// No icon; the buttons default to OK, and only invalidFilename passes OkCancel.
PromptMessage plain(const QString& text, PromptButtons buttons = PromptButtons::Ok)
{
    return {programTitle(), text, PromptIcon::None, buttons};
}

} // namespace

QString programTitle() { return QStringLiteral("Corvane Session Editor"); }

// NormalizeSelectedName shows this when hasDriveOrRoot rejects the selected path, and then refuses
// the name.
PromptMessage colonMissing() { return plain(QStringLiteral("Should have found a ':' at pos. # 3")); }

// NormalizeSelectedName shows this when the normalised name upper-cases to "NEW.KR2" and the
// action caption is "Save As"; the selected path is then cleared.
PromptMessage cannotSaveAsNew() { return info(QStringLiteral("Cannot Save As 'New.KR2'\rUse another name")); }

// NormalizeSelectedName shows this for the same reserved name under the "Rename File" caption.
PromptMessage cannotRenameNew()
{
    return info(QStringLiteral("Cannot use 'New.KR2' as the source or\rdestination when renaming a session\r"
                               "Select another session name."));
}

PromptMessage cannotDeleteNew() { return plain(QStringLiteral("Cannot Delete 'New.KR2'\rSelect another session name.")); }

PromptMessage confirmDelete()
{
    return {programTitle(), QStringLiteral("Do you really want to delete this file?"), PromptIcon::Question,
            PromptButtons::YesNo};
}

PromptMessage overwrite()
{
    return {programTitle(), QStringLiteral("File already exists !\rDo you wish to overwrite it?"),
            PromptIcon::Question, PromptButtons::YesNo};
}

// Carries its own title instead of the program's; the Cancel button lets the caller drop the open
// altogether.
PromptMessage openSaveChanges()
{
    return {QStringLiteral("Open File"), QStringLiteral("Save changes to current file?"), PromptIcon::Question,
            PromptButtons::YesNoCancel};
}

// The path in native separators, then the system's description of the failure on its own line,
// then the hint.
PromptMessage missingSession(const QString& path, const QString& systemDescription)
{
    return plain(QDir::toNativeSeparators(path) + QStringLiteral("\r") + systemDescription
                 + QStringLiteral("\rUse 'New File' to create a new session"));
}

PromptMessage invalidFilename() { return plain(QStringLiteral("Invalid filename"), PromptButtons::OkCancel); }

PromptMessage fileAlreadyOpen() { return plain(QStringLiteral("File already open")); }

PromptMessage renameSourceMissing() { return plain(QStringLiteral("'Selected Sessionfile' name does not exist")); }

PromptMessage renameSourceEmpty() { return plain(QStringLiteral("'Selected file' name does not exist")); }

PromptMessage renameDestinationEmpty() { return plain(QStringLiteral("'Rename As' file name not acceptable")); }

PromptMessage renameDestinationOpen() { return plain(QStringLiteral("'Rename As' file already open")); }

// One of the few messages with a title of its own, so it is built directly rather than through
// plain.
PromptMessage unexpectedSessionName()
{
    return {QStringLiteral("Load Album Error #1"), QStringLiteral("Unexpected Session Name"), PromptIcon::None,
            PromptButtons::Ok};
}

// BuildSessionUpload shows this when the album holds more than kMaxAlbumSessions paths, before any
// file is read.
PromptMessage tooManySessions() { return info(QStringLiteral("A maximum of 100 sessions\r\ncan be uploaded at a time!")); }

// BuildSessionUpload shows this when isAlbumTooLarge accepts the album's total, before any session
// is loaded.
PromptMessage albumTooLarge()
{
    return {programTitle(),
            QStringLiteral("Session data occupies too much space!\r\nPlease remove a session from the list."),
            PromptIcon::Exclamation, PromptButtons::Ok};
}

PromptMessage reservedAlbumName()
{
    return plain(QStringLiteral("< New.KA2 > is a reserved file name.\r\nPlease select another ALBUM NAME."));
}

PromptMessage noAlbumName() { return plain(QStringLiteral("No file specified.\r\nPlease type in ALBUM NAME.")); }

PromptMessage overwritePrimary()
{
    return {QStringLiteral("Request to overwrite Primary Session Data"),
            QStringLiteral("Do you want to overwrite the Primary Session Data?"), PromptIcon::Question,
            PromptButtons::YesNo};
}

PromptMessage unsavedBeforeManager()
{
    return {programTitle(),
            QStringLiteral("Data in the open file has not been saved.\r\nIf you want to send the open data file \r\n"
                           "you should save it before proceeding.\r\nDo you wish to procede?"),
            PromptIcon::Question, PromptButtons::YesNo};
}

namespace {

// The exclamation icon with OK alone, used for every name that typedNameMessage refuses.
PromptMessage refusedName(const QString& text)
{
    return {programTitle(), text, PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace

PromptMessage noFileNameTyped()
{
    return refusedName(QStringLiteral("No file name was typed.\rType a name, or a path to a file."));
}

// name is the last part of the trimmed text when it consists only of dots, for example "..".
PromptMessage notAFileName(const QString& name)
{
    return refusedName(QStringLiteral("'%1' is not a file name.\rType a name, or a path to a file.").arg(name));
}

// typed is the whole trimmed text, for example "sub/", shown as "sub\" on Windows.
PromptMessage namesNoFile(const QString& typed)
{
    return refusedName(QStringLiteral("'%1' ends in a folder separator and names no file.\rType the file name after it.")
                           .arg(QDir::toNativeSeparators(typed)));
}

PromptMessage noSuchFolder(const QString& folder)
{
    return refusedName(
        QStringLiteral("There is no folder\r%1\rNothing was written.").arg(QDir::toNativeSeparators(folder)));
}

PromptMessage namesAFolder(const QString& path)
{
    return refusedName(QStringLiteral("%1\ris a folder, not a file.\rOpen it in the folder list, or type a file name.")
                           .arg(QDir::toNativeSeparators(path)));
}

// A file error the user can only acknowledge; the OK/Cancel variant below lets a probing step be
// abandoned.
PromptMessage systemError(const QString& description) { return {programTitle(), description, PromptIcon::Exclamation, PromptButtons::Ok}; }

PromptMessage systemErrorOkCancel(const QString& description)
{
    return {programTitle(), description, PromptIcon::Exclamation, PromptButtons::OkCancel};
}

// %1 is the action's caption as it appears on the button.
PromptMessage notAvailable(const QString& caption)
{
    return info(QStringLiteral("'%1' is not available in this build of the program.").arg(caption));
}

} // namespace corvane::ManagerMessages
