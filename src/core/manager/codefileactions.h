#pragma once
// The session manager's actions on unit code: "Convert to binary" turns the
// chosen S-record file into a code image in the program folder, "UpLoad Code"
// sends the chosen code image with the sections the send panel's boxes choose.
// Both close the dialog afterwards, as the other one-shot actions do.

#include "link/devicelink.h"
#include "manager/filemanager.h"

namespace corvane {

ActionOutcome convertChosenSRecordFile(FileManager& dialog);
ActionOutcome uploadChosenCodeImage(FileManager& dialog, DeviceLink& link);

void registerCodeFileActions(ManagerState& manager, DeviceLink& link);

} // namespace corvane
