/*
 * Resolves the program folder: an explicit option wins, then the CORVANE_HOME variable, each made
 * absolute; otherwise the app-data location is computed under the names Corvane/Corvane.
 */
#include "app/programfolderpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace corvane {

QString programFolderPath(const QString& homeOption)
{
    if (!homeOption.isEmpty())
        return QDir(homeOption).absolutePath();
    const QString env = qEnvironmentVariable("CORVANE_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    // The per-user folder is named after the editor's organisation and
    // application, whichever program asks.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    // The application's own names are swapped out only around the writableLocation call and
    // restored after it, so the rest of the program keeps them.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    return path;
}

} // namespace corvane
