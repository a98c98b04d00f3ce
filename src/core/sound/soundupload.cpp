/*
 * Turns a list of sound table files into one upload. loadSoundTablesToSend checks the count and
 * reads every file, and queueSoundTables lays the samples back to back in one image.
 * SendSoundTables runs both on a DeviceLink and refuses with a prompt before anything is queued.
 */
#include "sound/soundupload.h"

#include "sound/soundmessages.h"

namespace corvane {

SoundTablesToSend loadSoundTablesToSend(const QStringList& paths)
{
    SoundTablesToSend result;
    if (paths.isEmpty()) {
        result.refusal = SoundMessages::noSoundTables();
        return result;
    }
    // With kMaxSoundTables at 4, five paths are refused here before any file is opened.
    if (paths.size() > kMaxSoundTables) {
        result.refusal = SoundMessages::tooManySoundTables();
        return result;
    }
    // Every file is read before anything is queued, so that a bad file sends nothing.
    for (const QString& path : paths) {
        const SoundFileRead read = readSoundFile(path);
        if (!read.record) {
            // Tables already read are dropped, so a refused result never carries a partial list.
            result.tables.clear();
            result.refusal = SoundMessages::unreadableSoundFile(path, read.error);
            return result;
        }
        result.tables.push_back(read.record->samples);
    }
    return result;
}

void queueSoundTables(UploadSequence& upload, const std::vector<SoundTableBytes>& tables)
{
    QByteArray image;
    // Each table adds kSoundTableSize bytes; three tables make a 768-byte image, queued as one
    // section from 0xCE00.
    image.reserve(static_cast<qsizetype>(tables.size()) * kSoundTableSize);
    for (const SoundTableBytes& table : tables)
        image.append(reinterpret_cast<const char*>(table.data()), kSoundTableSize);
    // The data message count comes from the whole image size, so the progress covers all tables
    // together.
    upload.start(QString::fromLatin1(kSoundUploadName), dataMessageCount(image.size()));
    upload.queueSection(kSoundTableAddress, image, 0xFF);
}

SendOutcome SendSoundTables(DeviceLink& link, const QStringList& paths)
{
    const SoundTablesToSend toSend = loadSoundTablesToSend(paths);
    if (toSend.refusal) {
        link.prompt().ask(*toSend.refusal);
        return SendOutcome::Refused;
    }
    // A port that did not open would swallow the frames without a word.
    if (!link.portOpen()) {
        link.prompt().ask(SoundMessages::portNotOpen());
        return SendOutcome::Refused;
    }
    UploadSequence upload(link);
    queueSoundTables(upload, toSend.tables);
    // When the wait ends without draining, the upload is aborted instead of finished and the
    // outcome is Aborted.
    if (!upload.waitUntilDrained()) {
        upload.abort();
        return SendOutcome::Aborted;
    }
    upload.finish();
    return SendOutcome::Sent;
}

} // namespace corvane
