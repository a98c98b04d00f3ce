/*
 * Carries out the file-manager actions that save, open and send sound tables, and keeps the
 * current sound file's name, folder and block in SoundFileState. Each action takes the user's
 * choice from the dialog's manager and does the file work through soundfile. It reports failures
 * through the dialog's prompt and returns Stay to keep the dialog open or Close to dismiss it. The
 * actions set blockRead, blockWritten and sendOutcome for the caller to inspect, and clearOutcome
 * resets them. saveSoundFile writes back to the remembered path without the dialog.
 */
#include "sound/soundfileactions.h"

#include "manager/managermessages.h"
#include "sound/soundmessages.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace {

const QString kSoundExtension = QStringLiteral(".snd");

// The name typed or picked, normalised onto ".snd"; empty when there is none.
NormalizedName soundName(FileManager& dialog)
{
    // Set before normalize so the typed name is checked and completed against ".snd".
    dialog.expectedExtension = kSoundExtension;
    return dialog.normalize();
}

} // namespace

QString SoundFileState::path() const
{
    // With no folder the bare file name is returned, which the file system resolves against the
    // working directory.
    return folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
}

void SoundFileState::clearOutcome()
{
    blockRead = false;
    blockWritten = false;
    sendOutcome.reset();
}

ActionOutcome saveTableAs(FileManager& dialog, SoundFileState& sound)
{
    const NormalizedName name = soundName(dialog);
    const QString target = dialog.manager().selectedPath;
    if (name.refused || target.isEmpty())
        return ActionOutcome::Stay;
    const QFileInfo info(target);
    // A folder at the target cannot be replaced by a file, so the user is told and the dialog
    // stays open whatever the answer.
    if (info.exists() && !info.isFile()) {
        dialog.prompt().ask(ManagerMessages::systemErrorOkCancel(QStringLiteral("%1 is a folder").arg(target)));
        return ActionOutcome::Stay;
    }
    // Only an explicit Yes overwrites; any other answer keeps the existing file and the dialog
    // open.
    if (info.exists() && dialog.prompt().ask(ManagerMessages::overwrite()) != PromptAnswer::Yes)
        return ActionOutcome::Stay;
    if (const FileResult written = writeSoundFile(target, sound.block); !written) {
        dialog.prompt().ask(SoundMessages::writeFailed(target, written.error));
        return ActionOutcome::Stay;
    }
    // The state changes only after a successful write, so a failure leaves the previous name,
    // folder and flag untouched.
    sound.fileName = info.fileName();
    sound.folder = info.absolutePath();
    sound.blockWritten = true;
    emit dialog.filesChanged();
    return ActionOutcome::Close;
}

ActionOutcome openTable(FileManager& dialog, SoundFileState& sound)
{
    const NormalizedName name = soundName(dialog);
    const QString source = dialog.manager().selectedPath;
    if (name.refused || source.isEmpty())
        return ActionOutcome::Stay;
    const SoundFileRead read = readSoundFile(source);
    if (!read.record) {
        dialog.prompt().ask(SoundMessages::unreadableSoundFile(source, read.error));
        return ActionOutcome::Stay;
    }
    const QFileInfo info(source);
    // The loaded block replaces the current one whole, including the unused byte, which a later
    // write stores back unchanged.
    sound.block = *read.record;
    sound.fileName = info.fileName();
    sound.folder = info.absolutePath();
    sound.blockRead = true;
    return ActionOutcome::Close;
}

ActionOutcome sendSoundData(FileManager& dialog, SoundFileState& sound, DeviceLink& link)
{
    sound.sendOutcome = SendSoundTables(link, dialog.soundPaths);
    // Only a refusal keeps the dialog open; any other outcome closes it, and the stored
    // sendOutcome tells the caller which it was.
    return *sound.sendOutcome == SendOutcome::Refused ? ActionOutcome::Stay : ActionOutcome::Close;
}

void registerSoundActions(ManagerState& manager, SoundFileState& sound, DeviceLink& link)
{
    // The lambdas hold references to sound and link, so both must outlive the manager's registered
    // actions.
    manager.registerAction(ActionCaption::SaveTableAs, [&sound](FileManager& d) { return saveTableAs(d, sound); });
    manager.registerAction(ActionCaption::OpenTable, [&sound](FileManager& d) { return openTable(d, sound); });
    manager.registerAction(ActionCaption::SendSoundData,
                           [&sound, &link](FileManager& d) { return sendSoundData(d, sound, link); });
}

bool saveSoundFile(const SoundFileState& sound, Prompt& prompt)
{
    const QString target = sound.path();
    // The remembered path is replaced without an overwrite question; false means the write failed
    // after the user has seen why.
    if (const FileResult written = writeSoundFile(target, sound.block); !written) {
        prompt.ask(SoundMessages::writeFailed(target, written.error));
        return false;
    }
    return true;
}

} // namespace corvane
