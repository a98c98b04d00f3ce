#pragma once
// Replacement of a user's file: the new content goes to a temporary file in the
// same folder, is flushed and synced, and is renamed over the target; then the
// folder is synced. A crash leaves the old or the new file, never a torn one.
//
// The file replaced is the one the name finally refers to: a symbolic link is
// followed and stays a link. A file is replaced only when it may be written
// (its own write permission, also for the superuser); the new file keeps the
// owner, group and mode of the old one. Where renaming a new file over it
// would lose something (the file has other names, hard links, or belongs to
// someone whose ownership we cannot give the new file), it is written in place
// instead, after a copy of its old content has been made beside it; the copy
// is removed once the new content is safely on disk, and kept when it is not.
//
// Temporaries are named "<name>.corvane-XXXXXX.tmp" beside the target and are
// locked while in use; one left behind by a killed process is removed the next
// time its file is opened or replaced. Copies kept by an interrupted in-place
// write are named "<name>.corvane-XXXXXX.orig" and are never removed by us.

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

// The path a name finally refers to, following symbolic links (also a dangling
// last one). An absolute path; the name itself when it is no link.
QString resolvedFilePath(const QString& path);

// Whether we may write the existing file at path: its own permission bits are
// respected even by the superuser. The reason ("Permission denied") when not.
FileResult checkWritable(const QString& path);

// Removes the temporaries of replacements of path that no live process holds.
void removeStaleTemporaries(const QString& path);

// Test hook: when set, called just before the rename; returning false makes the
// replacement fail there, as if the rename had failed.
using BeforeRenameHook = bool (*)(const QString& tempPath, const QString& target);
void setBeforeRenameHookForTesting(BeforeRenameHook hook);

} // namespace corvane
