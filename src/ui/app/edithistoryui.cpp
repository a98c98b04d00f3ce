/*
 * Turns the session edits the window reports into a QUndoStack. record takes a step from
 * SessionHistory and pushes it, and the stack later calls applyStep to run that step backwards or
 * forwards. Steps in a row with the same non-empty merge key join into one, unless either is
 * structural. The history is cleared when the session closes or a session with another path is
 * shown. m_applying stops edits raised while a step is being applied from being recorded as new
 * steps.
 */
#include "ui/app/edithistoryui.h"

#include "ui/app/mainwindow.h"

#include <QAction>
#include <QMenu>

namespace corvane::ui {

namespace {

// One step of the session. The first redo is the change itself, already done.
class SessionStepCommand : public QUndoCommand {
public:
    // QUndoStack calls mergeWith only between commands with equal ids other than -1, so every
    // mergeable step must return this same value.
    static constexpr int kId = 0x4B52;

    SessionStepCommand(EditHistoryUi& owner, SessionStep step)
        : QUndoCommand(step.text), m_owner(owner), m_step(std::move(step))
    {
    }

    void undo() override { m_owner.applyStep(m_step, false); }
    // push calls redo once at once; m_done turns that first call into nothing, so a change already
    // made is not applied twice, and every later redo reapplies it.
    void redo() override
    {
        if (m_done)
            m_owner.applyStep(m_step, true);
        m_done = true;
    }
    // -1 opts out of merging, so a step with no merge key always stays its own undo entry.
    int id() const override { return m_step.mergeKey.isEmpty() ? -1 : kId; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // The static_cast depends on the stack matching ids first, and only this class returns kId
        // here.
        const auto* next = static_cast<const SessionStepCommand*>(other);
        if (next->m_step.mergeKey != m_step.mergeKey || next->m_step.structural() || m_step.structural())
            return false;
        // The merged step keeps its own before state and takes the newer after state, so one undo
        // goes back past both edits, to the value held before the first.
        m_step.after = next->m_step.after;
        m_step.segmentAfter = next->m_step.segmentAfter;
        return true;
    }

private:
    EditHistoryUi& m_owner;
    SessionStep m_step;
    bool m_done = false;
};

} // namespace

EditHistoryUi::EditHistoryUi(MainWindow& window)
    : QObject(&window), m_window(window), m_history(window.workspace().document)
{
    setObjectName(QStringLiteral("editHistoryUi"));
    m_stack.setUndoLimit(kUndoLimit);
    m_undo = m_stack.createUndoAction(this, tr("&Undo"));
    m_redo = m_stack.createRedoAction(this, tr("&Redo"));
    m_undo->setObjectName(QStringLiteral("mnuUndo"));
    m_redo->setObjectName(QStringLiteral("mnuRedo"));
    m_undo->setShortcut(QKeySequence::Undo);
    m_redo->setShortcut(QKeySequence::Redo);
    // Undo, Redo and a separator go before the Edit menu's first action; when the menu is empty,
    // first is null and Qt appends them.
    QMenu* edit = window.menu(QStringLiteral("mnuEdit"));
    QAction* first = edit->actions().isEmpty() ? nullptr : edit->actions().constFirst();
    edit->insertAction(first, m_undo);
    edit->insertAction(first, m_redo);
    edit->insertSeparator(first);

    connect(&window, &MainWindow::sessionEdited, this, &EditHistoryUi::record);
    // Showing the same session again keeps the stack; only a different path starts a new history.
    connect(&window, &MainWindow::sessionShown, this, [this] {
        if (m_window.workspace().session.currentSessionPath != m_sessionPath)
            startOver();
    });
    connect(&window, &MainWindow::sessionClosed, this, &EditHistoryUi::startOver);
}

void EditHistoryUi::startOver()
{
    m_stack.clear();
    m_history.reset();
    // The path is kept only when a session remains after the reset; with none, record ignores
    // edits until one appears.
    m_sessionPath = m_history.hasSession() ? m_window.workspace().session.currentSessionPath : QString();
}

void EditHistoryUi::record(const QString& text, const QString& mergeKey)
{
    // Edits raised while a step is applied are skipped, since pushing one after an undo would make
    // the stack drop the redo side.
    if (m_applying || !m_history.hasSession())
        return;
    if (m_sessionPath != m_window.workspace().session.currentSessionPath) {
        // Saved under another name: the steps still describe this session.
        m_sessionPath = m_window.workspace().session.currentSessionPath;
    }
    if (std::optional<SessionStep> step = m_history.takeStep(text, mergeKey))
        m_stack.push(new SessionStepCommand(*this, std::move(*step)));
}

void EditHistoryUi::applyStep(const SessionStep& step, bool forward)
{
    // The flag stays set through the hooks below as well, so any edit they report is not recorded.
    m_applying = true;
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
    if (forward)
        m_history.redo(step);
    else
        m_history.undo(step);
    // The grid, the editor and the totals show the session again at the step's
    // segment; loading the editor re-sends it while real-time viewing is on.
    if (m_window.hooks().showSessionTable)
        m_window.hooks().showSessionTable();
    m_history.reset();
    m_window.refreshCommands();
    m_applying = false;
}

EditHistoryUi* installEditHistoryUi(MainWindow& window)
{
    return new EditHistoryUi(window);
}

} // namespace corvane::ui
