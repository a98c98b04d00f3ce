#pragma once
// The file-name rules every action of the session manager shares: how the
// selected path is built from the folder and the name box, and how a typed
// name is normalised onto the extension the action expects.
//
// Paths use "/" as Qt does on every system; names read from album lines may
// also carry "\" (albums written on Windows).

#include "seams/prompt.h"

#include <QString>

namespace corvane {

// SelectedPath rule: folder with one trailing separator removed, "/", name.
QString buildSelectedPath(const QString& folder, const QString& fileName);

// The SelectedPath rule for a name box that may hold a path: a plain name
// goes into the folder as above; a path names its own folder, absolute or
// relative to `folder` ("\" separates as "/" does, as in album lines).
QString selectedPathFor(const QString& folder, const QString& text);

// A name typed into the box of an action that writes a file, checked before
// anything is written: it must name a file in a folder that exists.
enum class TypedNameProblem {
    None,
    Empty,          // nothing but blanks
    OnlyDots,       // ".", "..": no file name
    EndsInFolder,   // "sub/": a separator with no name after it
    NoSuchFolder,   // the folder of the path does not exist
    NamesAFolder,   // the path as typed is a folder
};
struct TypedName {
    QString path; // selectedPathFor the typed text, blanks round it dropped; empty when refused
    TypedNameProblem problem = TypedNameProblem::None;
    QString culprit; // the folder or path the problem is about, as the user should read it
    bool ok() const { return problem == TypedNameProblem::None; }
};
TypedName resolveTypedName(const QString& shownFolder, const QString& typed);
// What the user is told about a refused name, nothing having been written.
PromptMessage typedNameMessage(const TypedName& name);

// The folder with exactly one trailing "/" ("dirFM.Path" + "\").
QString folderWithSeparator(const QString& folder);

// The path is one a file can be named by. On Windows: the first ":" stands at
// character position 2 (a drive letter); elsewhere there are no drive letters
// and the equivalent is an absolute path.
bool hasDriveOrRoot(const QString& path);

// Splits at the last "/" (or "\"): folder including the separator, and the name.
struct SplitPath {
    QString folder;
    QString name;
};
SplitPath splitAtLastSeparator(const QString& path);

// The extension a picked file gives its action: "." + its last suffix when
// that is one of the program's file types ("a.v2.KR2" -> ".KR2", any letter
// case); empty otherwise ("2024.05 calm" has none).
QString extensionOf(const QString& fileName);
// The name without that extension; every other dot belongs to the name.
QString baseNameOf(const QString& fileName);

struct NormalizedName {
    QString selectedPath; // empty: no valid name (the caller stops)
    QString folder;       // the folder found, with its trailing "/" (empty when not split)
    QString fileName;     // the name as normalised
    bool refused = false; // a message was shown; the caller stops without another
};

// NormalizeSelectedName: forces expectedExtension onto the name of
// selectedPath in place of its known extension (see extensionOf) and refuses
// "New.KR2" for "Save As" and "Rename File".
NormalizedName NormalizeSelectedName(const QString& selectedPath, const QString& expectedExtension,
                                     const QString& actionCaption, Prompt& prompt);

// Two paths name the same file (case ignored where the system ignores it).
bool sameFile(const QString& a, const QString& b);

} // namespace corvane
