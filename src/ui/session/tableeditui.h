#pragma once
// The Edit menu's structural commands in the main window: Select All, Select
// boundary (panel fraSelctSegs), Copy, Cut, Paste, Delete and Insert, their
// toolbar twins "Insert Segment" (3) and "Delete Segment" (4), and the usual
// shortcuts: Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V, Delete and Insert. While a text
// box has the focus its own editing keys win.

#include "session/tableedit.h"

#include <QObject>

class QShortcut;

namespace corvane::ui {

class MainWindow;
class SelectBoundaryPanel;

class TableEditUi : public QObject {
    Q_OBJECT
public:
    explicit TableEditUi(MainWindow& window);

    TableEditor& editor() { return m_editor; }
    SelectBoundaryPanel* selectBoundaryPanel() const { return m_panel; }

    void selectAll();
    void showSelectBoundary(); // also for a click on lblStrtSeg / lblFinSeg
    void copy();
    void cut();
    void paste();
    void deleteSegment();
    void insertSegment();

private:
    void placeSelectBoundaryPanel();
    void connectAction(const QString& name, void (TableEditUi::*slot)(), std::function<bool()> enabledWhen);
    void addGuardedShortcut(const QKeySequence& key, const QString& actionName, void (TableEditUi::*slot)());
    void commitEditors();
    // After a command: the grid redrawn and the commands re-enabled; after a
    // structural change the focus goes to the segment slider.
    // After a command: the table shown again and, when the command changed the
    // session, the change recorded as one undo step named `change`.
    void afterCommand(bool structureChanged, const QString& change = {});
    QString selectionText() const;

    MainWindow& m_window;
    TableEditor m_editor;
    SelectBoundaryPanel* m_panel = nullptr;
};

// Adds the commands to the window (once, from main()).
TableEditUi* installTableEditUi(MainWindow& window);

// Opens the selection panel of the window's table editing; the grid calls this
// for a click on lblStrtSeg or lblFinSeg.
void showSelectBoundary(MainWindow& window);

} // namespace corvane::ui
