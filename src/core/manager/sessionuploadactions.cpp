/*
 * Connects the dialog's album actions to the upload. A single handler, holding the link by
 * reference, is registered for two captions. It fills a request from the dialog's lists, area,
 * include-file mode and program folder, then runs BuildSessionUpload.
 */
#include "manager/sessionuploadactions.h"

namespace corvane {

UploadArea uploadAreaOf(const FileManager& dialog)
{
    // Any area value other than kPrimaryArea selects the utility area.
    return dialog.uploadArea == kPrimaryArea ? UploadArea::Primary : UploadArea::Utility;
}

ActionOutcome sendAlbumOrMakeInclude(FileManager& dialog, DeviceLink& link)
{
    SessionUploadRequest request;
    request.names = &dialog.albumNames;
    request.paths = &dialog.albumPaths;
    request.area = uploadAreaOf(dialog);
    request.includeFile = dialog.manager().includeFileMode;
    request.includePath = dialog.programFolder().file(includeFileName(dialog.albumName));
    // The outcome is not looked at. The album size is rechecked and the dialog closes either way.
    BuildSessionUpload(request, &link, dialog.prompt());
    // Dropped sessions changed the lists and their sizes.
    dialog.CheckAlbumSize(0);
    return ActionOutcome::Close;
}

void registerSessionUploadActions(ManagerState& manager, DeviceLink& link)
{
    const ManagerActionHandler handler = [&link](FileManager& d) { return sendAlbumOrMakeInclude(d, link); };
    manager.registerAction(ActionCaption::SendToUtilityArea, handler);
    manager.registerAction(ActionCaption::MakeIncFile, handler);
}

} // namespace corvane
