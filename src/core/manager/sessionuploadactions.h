#pragma once
// The album actions of the session manager dialog: "Send to Utility Area"
// (also reached through "Send to Primary Area", which sets the area first) and
// "Make .INC file", on the dialog's album lists.

#include "link/devicelink.h"
#include "manager/filemanager.h"
#include "manager/sessionupload.h"

namespace corvane {

// Builds the upload (or the include file, named after the album, in the
// program folder) from the album lists; entries whose files fail leave the
// lists. The dialog closes afterwards.
ActionOutcome sendAlbumOrMakeInclude(FileManager& dialog, DeviceLink& link);

// What the dialog's area field means for the upload.
UploadArea uploadAreaOf(const FileManager& dialog);

// Registers both actions for the whole run; `link` must outlive the registration.
void registerSessionUploadActions(ManagerState& manager, DeviceLink& link);

} // namespace corvane
