#pragma once
// The messages of the session manager, word for word. Messages without a title
// of their own carry the program's title, as message boxes do by default.

#include "seams/prompt.h"

namespace corvane::ManagerMessages {

QString programTitle(); // "Corvane Session Editor"

PromptMessage colonMissing();                   // "Should have found a ':' at pos. # 3"
PromptMessage cannotSaveAsNew();
PromptMessage cannotRenameNew();
PromptMessage cannotDeleteNew();
PromptMessage confirmDelete();                  // Yes / No
PromptMessage overwrite();                      // "File already exists !" ... Yes / No
PromptMessage openSaveChanges();                // "Open File", Yes / No / Cancel
PromptMessage missingSession(const QString& path, const QString& systemDescription);
PromptMessage invalidFilename();                // OK / Cancel
PromptMessage fileAlreadyOpen();
PromptMessage renameSourceMissing();            // "'Selected Sessionfile' name does not exist"
PromptMessage renameSourceEmpty();              // "'Selected file' name does not exist"
PromptMessage renameDestinationEmpty();
PromptMessage renameDestinationOpen();
PromptMessage unexpectedSessionName();          // "Load Album Error #1"
PromptMessage tooManySessions();                // the 100-session limit
PromptMessage albumTooLarge();                  // "Session data occupies too much space!" ...
PromptMessage reservedAlbumName();
PromptMessage noAlbumName();
PromptMessage overwritePrimary();               // "Request to overwrite Primary Session Data"
PromptMessage unsavedBeforeManager();           // before the session manager opens, Yes / No
// A name typed for a file to be written that names none; nothing was written.
PromptMessage noFileNameTyped();
PromptMessage notAFileName(const QString& name);   // "." or ".."
PromptMessage namesNoFile(const QString& typed);   // ends in a separator
PromptMessage noSuchFolder(const QString& folder);
PromptMessage namesAFolder(const QString& path);
PromptMessage systemError(const QString& description);          // a file error, OK
PromptMessage systemErrorOkCancel(const QString& description);  // a probing error, OK / Cancel
PromptMessage notAvailable(const QString& caption);             // an action this build lacks

} // namespace corvane::ManagerMessages
