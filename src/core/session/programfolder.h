#pragma once
// The program folder: a writable per-user folder that holds the settings, the
// template, the backup, the clipboard, scratch and run files.

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace corvane {

struct ProgramFolder {
    QString path; // absolute

    QString file(const QString& name) const { return QDir(path).filePath(name); }

    QString settingsFile() const { return file(QStringLiteral("Corvane.In2")); }
    QString templateFile() const { return file(QStringLiteral("New.New")); }
    QString scratchSession() const { return file(QStringLiteral("New.KR2")); }
    QString backupFile() const { return file(QStringLiteral("Backup.bak")); }
    QString clipboardFile() const { return file(QStringLiteral("Temp.clp")); }
    QString lockFile() const { return file(QStringLiteral("Corvane.lock")); }

    // The scratch session is "New.KR2" in this folder, its name compared in
    // capitals. A user's own "new.kr2" elsewhere is an ordinary named session.
    bool isScratchSession(const QString& sessionPath) const
    {
        const QFileInfo info(sessionPath);
        if (sessionPath.isEmpty() || info.fileName().toUpper() != QStringLiteral("NEW.KR2"))
            return false;
        return sameFolder(info.absolutePath(), path);
    }

    static bool sameFolder(const QString& a, const QString& b)
    {
        const QString canonicalA = QDir(a).canonicalPath();
        const QString canonicalB = QDir(b).canonicalPath();
        if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
            return canonicalA == canonicalB;
        return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
    }
};

} // namespace corvane
