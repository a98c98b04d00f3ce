/*
 * Builds each sound table prompt as a PromptMessage from fixed text; nothing is shown here, and
 * the caller passes the result to a Prompt. Messages with no title of their own go through
 * plain(), which takes the program title from ManagerMessages and a single Ok button. The three
 * send refusals share kSendTitle. The two file errors put the path, in native separators, on a
 * line above the reason.
 */
#include "sound/soundmessages.h"

#include "manager/managermessages.h"

#include <QDir>

namespace corvane::SoundMessages {

namespace {

// Shared by noSoundTables, tooManySoundTables and portNotOpen, so every refusal of one send
// carries the same title.
const QString kSendTitle = QStringLiteral("Error sending data to Corvane");

// The icon defaults to None, so allAmplitudesZero shows no icon while the range errors pass
// Exclamation.
PromptMessage plain(const QString& text, PromptIcon icon = PromptIcon::None)
{
    return {ManagerMessages::programTitle(), text, icon, PromptButtons::Ok};
}

} // namespace

PromptMessage allAmplitudesZero()
{
    return plain(QStringLiteral("All Amplitude values are set to zero"));
}

PromptMessage badRootCycles()
{
    return plain(QStringLiteral("Number of root cycles must be a whole number from 1 to 256."), PromptIcon::Exclamation);
}

PromptMessage badAmplification()
{
    return plain(QStringLiteral("Amplification Factor must be a number above 0 and at most 1000."),
                 PromptIcon::Exclamation);
}

PromptMessage doesNotFit()
{
    return plain(QStringLiteral("The table does not fit the values 0 to 255 with any Amplification Factor above 0.\r\n"
                                "Nothing was changed."),
                 PromptIcon::Exclamation);
}

PromptMessage noSoundTables()
{
    return {kSendTitle, QStringLiteral("No sound tables have been selected."), PromptIcon::Information,
            PromptButtons::Ok};
}

PromptMessage tooManySoundTables()
{
    return {kSendTitle, QStringLiteral("At most 4 sound tables can be sent at a time."), PromptIcon::Information,
            PromptButtons::Ok};
}

PromptMessage portNotOpen()
{
    return {kSendTitle, QStringLiteral("The serial port is not open.\r\nNo sound tables were sent."),
            PromptIcon::Exclamation, PromptButtons::Ok};
}

PromptMessage unreadableSoundFile(const QString& path, const QString& reason)
{
    // CR LF puts the reason on its own line under the path.
    return {QStringLiteral("File read ERROR!"), QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + reason,
            PromptIcon::Exclamation, PromptButtons::Ok};
}

PromptMessage writeFailed(const QString& path, const QString& reason)
{
    return {QStringLiteral("ERROR!"), QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + reason,
            PromptIcon::Exclamation, PromptButtons::Ok};
}

} // namespace corvane::SoundMessages
