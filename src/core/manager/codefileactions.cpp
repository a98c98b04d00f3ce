/*
 * Connects the file manager dialog's two code actions to the S-record converter and the code
 * uploader. Each action returns Stay while nothing usable is chosen, so the dialog remains open,
 * and Close once the work has been handed off, whatever its outcome.
 */
#include "manager/codefileactions.h"

#include "manager/codeimage.h"
#include "manager/codeupload.h"

namespace corvane {

ActionOutcome convertChosenSRecordFile(FileManager& dialog)
{
    const QString source = dialog.manager().selectedPath;
    if (source.isEmpty())
        return ActionOutcome::Stay;
    ConvertSRecordFile(source, dialog.programFolder().path, dialog.prompt());
    return ActionOutcome::Close;
}

ActionOutcome uploadChosenCodeImage(FileManager& dialog, DeviceLink& link)
{
    // The extension is set before normalize so that the selection is judged as a code image.
    dialog.expectedExtension = QStringLiteral(".kts");
    const NormalizedName name = dialog.normalize();
    const QString image = dialog.manager().selectedPath;
    if (name.refused || image.isEmpty())
        return ActionOutcome::Stay;
    CodeSendChoice choice;
    // The send panel's three boxes map by index: sessions, code, then preferences.
    choice.sessions = dialog.dataToSend[0];
    choice.code = dialog.dataToSend[1];
    choice.preferences = dialog.dataToSend[2];
    SendCodeImageFile(link, image, choice);
    return ActionOutcome::Close;
}

void registerCodeFileActions(ManagerState& manager, DeviceLink& link)
{
    manager.registerAction(ActionCaption::ConvertToBinary, [](FileManager& d) { return convertChosenSRecordFile(d); });
    // link is captured by reference, so it must outlive the manager's registered actions.
    manager.registerAction(ActionCaption::UpLoadCode, [&link](FileManager& d) { return uploadChosenCodeImage(d, link); });
}

} // namespace corvane
