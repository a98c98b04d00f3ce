#pragma once
// Where the session manager dialog opens: where the user works, not where the
// program keeps its own files.

#include <QString>

namespace corvane {

// The folder of the session open for editing (openSessionPath; empty when
// none, or when it is the scratch session); else the folder of the last
// session used (lastSessionPath; empty when none); else `otherwise`. A folder
// that no longer exists is passed over.
QString startFolder(const QString& openSessionPath, const QString& lastSessionPath, const QString& otherwise);

} // namespace corvane
