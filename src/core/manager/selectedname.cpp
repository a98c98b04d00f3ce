#include "manager/selectedname.h"

#include "manager/managermessages.h"
#include "manager/managerstate.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace corvane {

QString buildSelectedPath(const QString& folder, const QString& fileName)
{
    QString base = QDir::fromNativeSeparators(folder);
    if (base.endsWith(u'/'))
        base.chop(1);
    return base + u'/' + fileName;
}

QString selectedPathFor(const QString& folder, const QString& text)
{
    const QString typed = QString(text).replace(u'\\', u'/');
    if (!typed.contains(u'/'))
        return buildSelectedPath(folder, text);
    QString path = QDir::cleanPath(QDir::isAbsolutePath(typed) ? typed : buildSelectedPath(folder, typed));
    // Cleaning drops a trailing separator, and with it the sign that no file
    // is named: "sub/" must not become the file "sub".
    if (typed.endsWith(u'/') && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

TypedName resolveTypedName(const QString& shownFolder, const QString& typed)
{
    TypedName result;
    // Blanks round a typed name are slips of the keyboard, never part of it.
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        result.problem = TypedNameProblem::Empty;
        return result;
    }
    // The name as typed, before "sub/.." is cleaned into the folder "sub" names.
    const QString typedName = splitAtLastSeparator(text).name;
    if (typedName.isEmpty()) {
        result.problem = TypedNameProblem::EndsInFolder;
        result.culprit = text;
        return result;
    }
    if (typedName.count(u'.') == typedName.size()) {
        result.problem = TypedNameProblem::OnlyDots;
        result.culprit = typedName;
        return result;
    }
    const QString path = selectedPathFor(shownFolder, text);
    const QString folder = QDir::cleanPath(splitAtLastSeparator(path).folder);
    if (!QFileInfo(folder).isDir()) {
        result.problem = TypedNameProblem::NoSuchFolder;
        result.culprit = folder;
        return result;
    }
    if (QFileInfo(path).isDir()) {
        result.problem = TypedNameProblem::NamesAFolder;
        result.culprit = path;
        return result;
    }
    result.path = path;
    return result;
}

PromptMessage typedNameMessage(const TypedName& name)
{
    switch (name.problem) {
    case TypedNameProblem::Empty: return ManagerMessages::noFileNameTyped();
    case TypedNameProblem::OnlyDots: return ManagerMessages::notAFileName(name.culprit);
    case TypedNameProblem::EndsInFolder: return ManagerMessages::namesNoFile(name.culprit);
    case TypedNameProblem::NoSuchFolder: return ManagerMessages::noSuchFolder(name.culprit);
    case TypedNameProblem::NamesAFolder: return ManagerMessages::namesAFolder(name.culprit);
    case TypedNameProblem::None: break;
    }
    return {};
}

QString folderWithSeparator(const QString& folder)
{
    QString base = QDir::fromNativeSeparators(folder);
    return base.endsWith(u'/') ? base : base + u'/';
}

bool hasDriveOrRoot(const QString& path)
{
#ifdef Q_OS_WIN
    return path.indexOf(u':') == 1;
#else
    return QDir::isAbsolutePath(path);
#endif
}

SplitPath splitAtLastSeparator(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    return {path.left(cut), path.mid(cut)};
}

namespace {

// The extensions of the files the program reads and writes; any other dot in
// a name is part of the name ("2024.05 calm", "calm.v2.KR2").
const QStringList kKnownExtensions = {QStringLiteral(".KR2"), QStringLiteral(".KA2"), QStringLiteral(".Kro"),
                                      QStringLiteral(".KAL"), QStringLiteral(".kts"), QStringLiteral(".ktd"),
                                      QStringLiteral(".snd"), QStringLiteral(".sx"),  QStringLiteral(".inc"),
                                      QStringLiteral(".New")};

} // namespace

QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const QString extension = fileName.mid(dot);
    return kKnownExtensions.contains(extension, Qt::CaseInsensitive) ? extension : QString();
}

QString baseNameOf(const QString& fileName)
{
    QString base = fileName.left(fileName.size() - extensionOf(fileName).size());
    // A name typed with a dot at its end has no extension yet.
    while (base.endsWith(u'.'))
        base.chop(1);
    return base;
}

NormalizedName NormalizeSelectedName(const QString& selectedPath, const QString& expectedExtension,
                                     const QString& actionCaption, Prompt& prompt)
{
    NormalizedName result;
    if (!hasDriveOrRoot(selectedPath)) {
        // Going on with a path that names no place on disk would act relative
        // to whatever the working folder happens to be: refuse it.
        prompt.ask(ManagerMessages::colonMissing());
        result.refused = true;
        return result;
    }
    const SplitPath split = splitAtLastSeparator(selectedPath);
    result.folder = split.folder;
    if (split.name.isEmpty())
        return result;

    if (split.name.startsWith(u'.')) {
        // A name that starts with "." is taken as it stands.
        result.selectedPath = selectedPath;
        result.fileName = split.name;
        return result;
    }
    // Only a known extension is replaced; the action's own one is forced on.
    result.fileName = baseNameOf(split.name) + expectedExtension;
    result.selectedPath = split.folder + result.fileName;

    const bool reserved = result.fileName.toUpper() == QStringLiteral("NEW.KR2");
    if (reserved && actionCaption == ActionCaption::SaveAs) {
        prompt.ask(ManagerMessages::cannotSaveAsNew());
        result.selectedPath.clear();
        result.refused = true;
    } else if (reserved && actionCaption == ActionCaption::RenameFile) {
        prompt.ask(ManagerMessages::cannotRenameNew());
        result.selectedPath.clear();
        result.refused = true;
    }
    return result;
}

bool sameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo infoA(a);
    const QFileInfo infoB(b);
    if (infoA.exists() && infoB.exists())
        return infoA.canonicalFilePath() == infoB.canonicalFilePath();
#ifdef Q_OS_WIN
    return infoA.absoluteFilePath().compare(infoB.absoluteFilePath(), Qt::CaseInsensitive) == 0;
#else
    return infoA.absoluteFilePath() == infoB.absoluteFilePath();
#endif
}

} // namespace corvane
