/*
 * Connects the two random commands to the main window's actions. "Randomize Selected Segments"
 * becomes one recorded session edit, and "Random Preferences..." opens the dialog on the
 * workspace's randomPrefs record and the prefs path in its folder.
 */
#include "ui/random/randomui.h"

#include "random/randomizer.h"
#include "ui/app/mainwindow.h"
#include "ui/random/randomprefsdialog.h"

#include <QAction>

namespace corvane::ui {

RandomUi::RandomUi(MainWindow& window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("randomUi"));
    const SessionState& s = window.workspace().session;
    connect(window.action(QStringLiteral("mnuRndmSegs")), &QAction::triggered, this, &RandomUi::randomizeSegments);
    // The check holds the session by reference, so it reads tableShown afresh on each command
    // refresh; mnuEditRndmPrefs gets no check.
    window.implement(QStringLiteral("mnuRndmSegs"), [&s] { return s.tableShown; });
    connect(window.action(QStringLiteral("mnuEditRndmPrefs")), &QAction::triggered, this, &RandomUi::editPreferences);
    window.implement(QStringLiteral("mnuEditRndmPrefs"));
}

void RandomUi::randomizeSegments()
{
    Workspace& ws = m_window.workspace();
    if (!ws.session.tableShown)
        return;
    // Open editors are committed first so the randomizer reads current values; each hook runs only
    // if set.
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
    const RandomizeOutcome outcome = RandomizeSegments(ws.document, ws.randomPrefs, ws.seams.uniform);
    if (m_window.hooks().showSessionTable)
        m_window.hooks().showSessionTable();
    // The undo caption names the range the randomizer reports, for example "randomize of 3-7".
    m_window.recordSessionEdit(tr("randomize of %1-%2").arg(outcome.start).arg(outcome.finish));
    m_window.refreshCommands();
}

void RandomUi::editPreferences()
{
    Workspace& ws = m_window.workspace();
    RandomPrefsDialog dialog(ws.randomPrefs, randomPrefsPath(ws.folder), ws.seams.prompt, &m_window);
    dialog.exec();
}

RandomUi* installRandomUi(MainWindow& window)
{
    return new RandomUi(window);
}

} // namespace corvane::ui
