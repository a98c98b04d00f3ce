#pragma once
// The program folder: a writable per-user folder that holds the settings, the
// template, the backup, the clipboard, scratch and run files.

#include <QDir>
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
};

} // namespace corvane
