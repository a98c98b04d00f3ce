#pragma once
// The sound table actions of the session manager dialog ("Save Table As",
// "Open Table", "Send Sound Data") and "Save Sound File" without the dialog,
// on the program's current sound table block.
//
//   document name               field
//   current sound table block   block
//   sound file name             fileName (default "New.Snd")
//   sound folder                folder (empty: the dialog's own start folder)

#include "link/devicelink.h"
#include "manager/filemanager.h"
#include "sound/soundfile.h"
#include "sound/soundupload.h"

namespace corvane {

struct SoundFileState {
    SoundTableRecord block;
    QString fileName = QStringLiteral("New.Snd");
    QString folder;
    QString path() const; // folder + file name

    // What the last dialog action did, for the window that opened the dialog.
    bool blockRead = false;
    bool blockWritten = false;
    std::optional<SendOutcome> sendOutcome;
    void clearOutcome();
};

// "Save Table As": the name takes the extension ".snd"; an existing file is
// overwritten only when the user agrees; the block replaces the file. The
// sound file name and folder follow a file that was written.
ActionOutcome saveTableAs(FileManager& dialog, SoundFileState& sound);
// "Open Table": record 1 of the named file becomes the block. A file that
// cannot be read is reported and nothing changes.
ActionOutcome openTable(FileManager& dialog, SoundFileState& sound);
// "Send Sound Data": the files of lstFiles2Send(1). A refusal keeps the dialog open.
ActionOutcome sendSoundData(FileManager& dialog, SoundFileState& sound, DeviceLink& link);

// Registers the three actions with the session manager for the whole run;
// `sound` and `link` must outlive the registration.
void registerSoundActions(ManagerState& manager, SoundFileState& sound, DeviceLink& link);

// "Save Sound File" with a name already chosen: the block as record 1 of
// folder + file name. False (after the message) when it could not be written.
bool saveSoundFile(const SoundFileState& sound, Prompt& prompt);

} // namespace corvane
