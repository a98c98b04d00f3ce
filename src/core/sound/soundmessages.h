#pragma once
// The messages of the sound tables, word for word. Messages without a title of
// their own carry the program's title.

#include "seams/prompt.h"

namespace corvane::SoundMessages {

PromptMessage allAmplitudesZero();   // "All Amplitude values are set to zero"
PromptMessage badRootCycles();       // Text2(2) is not 1..256
PromptMessage badAmplification();    // Text2(3) is not above 0 and at most 1000
PromptMessage doesNotFit();          // no positive factor fits the table into 0..255
PromptMessage noSoundTables();       // "Error sending data to Corvane": nothing listed
PromptMessage tooManySoundTables();  // more than four listed
PromptMessage portNotOpen();         // the port could not be opened: nothing was sent
// A sound table file that cannot be read or is too short to be one.
PromptMessage unreadableSoundFile(const QString& path, const QString& reason);
// A file or include file that could not be written; nothing was replaced.
PromptMessage writeFailed(const QString& path, const QString& reason);

} // namespace corvane::SoundMessages
