#pragma once
// Undo and redo of every change to the open session: Edit > Undo and Redo with
// the platform's shortcuts, over a QUndoStack of session steps. Commands tell
// the window what they changed (MainWindow::recordSessionEdit); each step then
// holds the session before and after it. The history ends when the session
// closes or another one is opened.

#include "session/sessionhistory.h"

#include <QObject>
#include <QUndoStack>

class QAction;

namespace corvane::ui {

class MainWindow;

class EditHistoryUi : public QObject {
    Q_OBJECT
public:
    static constexpr int kUndoLimit = 1000;

    explicit EditHistoryUi(MainWindow& window);

    QUndoStack& stack() { return m_stack; }
    QAction* undoAction() const { return m_undo; }
    QAction* redoAction() const { return m_redo; }

    // Runs a step's undo or redo and shows the session at the step's segment.
    void applyStep(const SessionStep& step, bool forward);

private:
    void record(const QString& text, const QString& mergeKey);
    void startOver();

    MainWindow& m_window;
    SessionHistory m_history;
    QUndoStack m_stack;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QString m_sessionPath;
    bool m_applying = false;
};

EditHistoryUi* installEditHistoryUi(MainWindow& window);

} // namespace corvane::ui
