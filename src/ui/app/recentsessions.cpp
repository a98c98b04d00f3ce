/*
 * Keeps the File menu's Open Recent submenu in step with settings.recentSessions. Each time the
 * window shows a session, its absolute path is passed through rememberRecentSession and the
 * submenu is rebuilt from the resulting list. Picking an entry first closes any shown session
 * through the window's own close command. A path that has vanished is dropped from the list; any
 * other path is opened through openSessionFile.
 */
#include "ui/app/recentsessions.h"

#include "ui/app/mainwindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace corvane::ui {

RecentSessions::RecentSessions(MainWindow& window) : QObject(&window), m_window(window)
{
    QMenu* file = window.menu(QStringLiteral("mnuFile"));
    m_menu = new QMenu(tr("Open &Recent"), file);
    m_menu->setObjectName(QStringLiteral("mnuRecent"));
    QAction* open = window.action(QStringLiteral("mnuOpenFile"));
    const QList<QAction*> entries = file->actions();
    const qsizetype at = entries.indexOf(open);
    // The submenu goes right after Open. If Open is missing or is the last entry, the null anchor
    // appends the submenu at the end of File.
    file->insertMenu(at >= 0 && at + 1 < entries.size() ? entries[at + 1] : nullptr, m_menu);
    connect(&window, &MainWindow::sessionShown, this, &RecentSessions::rememberShownSession);
    rebuildMenu();
}

void RecentSessions::rememberShownSession()
{
    Workspace& ws = m_window.workspace();
    const QString path = ws.session.currentSessionPath;
    // The scratch session "New.KR2" of the program folder is no one's file yet.
    const QFileInfo info(path);
    // The name test ignores case, and the folder is compared through QDir rather than as raw
    // strings, so a scratch file in another folder is still remembered.
    const bool scratch = info.fileName().compare(QStringLiteral("New.KR2"), Qt::CaseInsensitive) == 0
                         && QDir(info.absolutePath()) == QDir(ws.folder.path);
    if (path.isEmpty() || scratch)
        return;
    ws.settings.recentSessions = rememberRecentSession(ws.settings.recentSessions, info.absoluteFilePath());
    rebuildMenu();
}

void RecentSessions::openRecent(const QString& path)
{
    Workspace& ws = m_window.workspace();
    if (ws.session.tableShown && !m_window.closeSession())
        return; // the user kept the open session
    if (!QFileInfo::exists(path)) {
        ws.seams.prompt.tell(tr("Open Recent"), tr("%1\nno longer exists; it is taken off the list.").arg(path),
                             PromptIcon::Exclamation);
        // The list is edited directly here, and removeAll drops every copy of the path.
        ws.settings.recentSessions.removeAll(path);
        rebuildMenu();
        return;
    }
    m_window.openSessionFile(path);
}

void RecentSessions::rebuildMenu()
{
    m_menu->clear();
    const QStringList& recent = m_window.workspace().settings.recentSessions;
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // "&1 demo.KR2": the digit is the menu's keyboard shortcut.
        QString name = QFileInfo(path).fileName();
        name.replace(u'&', QStringLiteral("&&")); // an "&" of the name is no shortcut
        QAction* entry = m_menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        entry->setObjectName(QStringLiteral("mnuRecent_%1").arg(i));
        entry->setToolTip(path);
        entry->setStatusTip(path);
        // The lambda captures the path by value, so each action opens its own file. The clear() at
        // the top discards the previous actions each time the menu is rebuilt.
        connect(entry, &QAction::triggered, this, [this, path] { openRecent(path); });
    }
    // An empty list leaves the submenu greyed rather than hidden.
    m_menu->setEnabled(!recent.isEmpty());
}

} // namespace corvane::ui
