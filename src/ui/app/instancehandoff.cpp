#include "ui/app/instancehandoff.h"

#include "ui/app/mainwindow.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace corvane::ui {

HandoffAnswer takeHandedFile(MainWindow& window, const QString& path)
{
    // A modal dialog is in the middle of its own work (a question, the session
    // manager, an upload): a session changing under it would break that work.
    if (QApplication::activeModalWidget())
        return HandoffAnswer::Busy;
    if (window.isMinimized())
        window.showNormal();
    window.raise();
    window.activateWindow();
    if (path.isEmpty())
        return HandoffAnswer::Opening;
    // Later, not here: closing the open session may ask a question, and the
    // second start waits for this answer.
    QTimer::singleShot(0, &window, [w = QPointer<MainWindow>(&window), path] {
        if (!w)
            return;
        if (w->workspace().session.tableShown && !w->closeSession())
            return; // the user kept the open session
        w->openSessionFile(path);
    });
    return HandoffAnswer::Opening;
}

} // namespace corvane::ui
