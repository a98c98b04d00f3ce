#pragma once
// Replacement of a user's file: the new content goes to a temporary file in the
// same folder, is flushed and synced, and is renamed over the target; then the
// folder is synced. A crash leaves the old or the new file, never a torn one.

#include <QByteArray>
#include <QString>

namespace corvane {

struct FileResult {
    bool ok = true;
    QString error; // the system's description when !ok
    explicit operator bool() const { return ok; }
};

FileResult replaceFileContents(const QString& target, const QByteArray& contents);
// Replaces target with a copy of source (source is left as it is).
FileResult replaceFileWithCopy(const QString& target, const QString& source);
// Removes a file; a missing file is no error.
FileResult removeFileIfPresent(const QString& path);

// Test hook: when set, called just before the rename; returning false makes the
// replacement fail there, as if the rename had failed.
using BeforeRenameHook = bool (*)(const QString& tempPath, const QString& target);
void setBeforeRenameHookForTesting(BeforeRenameHook hook);

} // namespace corvane
