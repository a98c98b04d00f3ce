#pragma once
// The messages of the album upload and the include file, word for word.

#include "seams/prompt.h"

namespace corvane::SessionUploadMessages {

PromptMessage sessionNotFound(const QString& path);              // "Error Reading File!"
PromptMessage sessionImproperFormat(const QString& path);        // "Error Reading File!"
PromptMessage sessionNotWritable(const QString& path, const QString& reason);
PromptMessage eraseUtility();                                    // "No sessions selected", Yes / No
PromptMessage emptyAlbum(bool includeFile);                      // "No sessions selected"
PromptMessage imageTooLarge();                                   // "UPLOAD TERMINATED!"
PromptMessage portNotOpen();
PromptMessage includeNotWritten(const QString& path, const QString& reason);

} // namespace corvane::SessionUploadMessages
