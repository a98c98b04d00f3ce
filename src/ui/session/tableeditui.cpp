/*
 * TableEditUi wires the Edit menu's structural commands, their keys and two toolbar buttons to a
 * TableEditor working on the workspace's document. Each command first commits any open grid
 * editors through the window hook. It then runs one editor operation and ends in afterCommand,
 * which redraws the table, records an undo step when a change name is given and re-evaluates the
 * command states. The enable predicates capture the session state by reference, so each evaluation
 * sees the current table and insert/delete flags. The select boundary panel floats over the
 * session table, and its accepted texts go straight to the editor.
 */
#include "ui/session/tableeditui.h"

#include "ui/app/mainwindow.h"
#include "ui/session/selectboundarypanel.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>

namespace corvane::ui {

namespace {

// Toolbar element numbers used with implementToolbar.
constexpr int kToolbarInsert = 3;
constexpr int kToolbarDelete = 4;

// A widget in which Delete and Insert are editing keys of their own.
bool isTextInput(const QWidget* widget)
{
    // With nothing focused the key is treated as a table command.
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget)
        || qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return true;
    // A read-only combo box has no text to edit, so only an editable one keeps Delete and Insert
    // for itself.
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo && combo->isEditable();
}

} // namespace

TableEditUi::TableEditUi(MainWindow& window)
    : QObject(&window), m_window(window), m_editor(window.workspace().document, window.workspace().tableEdit)
{
    // The free function showSelectBoundary finds this object by this name, so it must not change.
    setObjectName(QStringLiteral("tableEditUi"));
    // The panel floats over the top of the session table instead of taking a
    // share of the window's height: a tall grid would squeeze it out of sight
    // while it holds the keyboard focus.
    m_panel = new SelectBoundaryPanel(window.centralWidget());
    // The panel floats over the table, so it paints its own background to keep the grid from
    // showing through.
    m_panel->setAutoFillBackground(true);
    connect(m_panel, &SelectBoundaryPanel::accepted, this, [this](const QString& start, const QString& finish) {
        m_editor.applySelectBoundary(start, finish);
        // A new selection changes no segments: no undo step, and the focus is not moved to the
        // slider.
        afterCommand(false);
    });

    // The lambdas hold this reference and read the live session state each time they are called,
    // so they need the workspace to outlive them.
    const SessionState& s = window.workspace().session;
    auto withSession = [&s] { return s.tableShown; };
    auto canPaste = [this, &s] { return s.tableShown && m_editor.clipboardExists(); };
    auto canInsert = [&s] { return s.tableShown && s.insertEnabled; };
    auto canDelete = [&s] { return s.tableShown && s.deleteEnabled; };

    connectAction(QStringLiteral("mnuSlctAll"), &TableEditUi::selectAll, withSession);
    connectAction(QStringLiteral("mnuSlctBndry"), &TableEditUi::showSelectBoundary, withSession);
    connectAction(QStringLiteral("mnuCopy"), &TableEditUi::copy, withSession);
    connectAction(QStringLiteral("mnuCut"), &TableEditUi::cut, withSession);
    connectAction(QStringLiteral("mnuPaste"), &TableEditUi::paste, canPaste);
    connectAction(QStringLiteral("mnuInsertRow"), &TableEditUi::insertSegment, canInsert);
    connectAction(QStringLiteral("mnuDeleteRow"), &TableEditUi::deleteSegment, canDelete);

    // Standard editing keys: a focused text box claims them for its own text.
    window.action(QStringLiteral("mnuSlctAll"))->setShortcut(QKeySequence::SelectAll);
    window.action(QStringLiteral("mnuCopy"))->setShortcut(QKeySequence::Copy);
    window.action(QStringLiteral("mnuCut"))->setShortcut(QKeySequence::Cut);
    window.action(QStringLiteral("mnuPaste"))->setShortcut(QKeySequence::Paste);
    // Delete and Insert are not claimed by every text box, so they go through
    // a shortcut that looks at the focus first.
    addGuardedShortcut(QKeySequence(Qt::Key_Delete), QStringLiteral("mnuDeleteRow"), &TableEditUi::deleteSegment);
    addGuardedShortcut(QKeySequence(Qt::Key_Insert), QStringLiteral("mnuInsertRow"), &TableEditUi::insertSegment);

    // The toolbar commits the editors itself before calling these.
    window.implementToolbar(kToolbarInsert, [this](Qt::MouseButton) { insertSegment(); }, canInsert);
    window.implementToolbar(kToolbarDelete, [this](Qt::MouseButton) { deleteSegment(); }, canDelete);
}

void TableEditUi::connectAction(const QString& name, void (TableEditUi::*slot)(), std::function<bool()> enabledWhen)
{
    // QAction::triggered(bool) connects to a slot taking no arguments, since Qt drops the extra
    // argument.
    connect(m_window.action(name), &QAction::triggered, this, slot);
    m_window.implement(name, std::move(enabledWhen));
}

void TableEditUi::addGuardedShortcut(const QKeySequence& key, const QString& actionName, void (TableEditUi::*slot)())
{
    QAction* action = m_window.action(actionName);
    // Shown in the menu; the key itself is handled by the shortcut below.
    action->setText(action->text() + QLatin1Char('\t') + key.toString(QKeySequence::NativeText));
    auto* shortcut = new QShortcut(key, &m_window);
    shortcut->setObjectName(actionName + QStringLiteral("Key"));
    shortcut->setContext(Qt::WindowShortcut);
    // The key does nothing while a text input has the focus or while the action is disabled, so it
    // follows the same canDelete and canInsert rules as the menu item.
    connect(shortcut, &QShortcut::activated, this, [this, action, slot] {
        if (isTextInput(QApplication::focusWidget()) || !action->isEnabled())
            return;
        (this->*slot)();
    });
}

void TableEditUi::commitEditors()
{
    // The hook is optional; with none set, there is nothing to commit.
    if (m_window.hooks().commitAndCloseEditors)
        m_window.hooks().commitAndCloseEditors();
}

QString TableEditUi::selectionText() const
{
    const SessionState& s = m_window.workspace().session;
    // For example, a selection from 5 to 5 gives "5", and one from 3 to 7 gives "3-7", which
    // becomes part of undo names such as "cut of 3-7".
    return s.selectionStart == s.selectionFinish ? QString::number(s.selectionStart)
                                                 : QStringLiteral("%1-%2").arg(s.selectionStart).arg(s.selectionFinish);
}

void TableEditUi::afterCommand(bool structureChanged, const QString& change)
{
    if (structureChanged) {
        // After a structural change the focus leaves the grid for the slider named VSlider2, if
        // the window has one.
        if (auto* slider = m_window.findChild<QWidget*>(QStringLiteral("VSlider2")))
            slider->setFocus(Qt::OtherFocusReason);
    }
    // The table is redrawn only while it is shown and the window provides the hook.
    if (m_window.workspace().session.tableShown && m_window.hooks().showSessionTable)
        m_window.hooks().showSessionTable();
    // An empty name means the command changed nothing worth undoing, so no undo step is recorded.
    if (!change.isEmpty())
        m_window.recordSessionEdit(change);
    m_window.refreshCommands();
}

void TableEditUi::selectAll()
{
    commitEditors();
    m_editor.selectAll();
    afterCommand(false);
}

void TableEditUi::showSelectBoundary()
{
    // This guard also covers calls from the free function and the grid's label clicks, which
    // bypass the action's enable rule.
    if (!m_window.workspace().session.tableShown)
        return;
    commitEditors();
    placeSelectBoundaryPanel();
    m_panel->open();
}

void TableEditUi::placeSelectBoundaryPanel()
{
    // Over the top of the session table, as wide as it needs within the window.
    const QWidget* area = m_window.centralWidget();
    const QWidget* table = m_window.sessionArea()->parentWidget();
    const QSize wanted = m_panel->sizeHint();
    const int width = std::min(wanted.width(), area->width() - 8);
    // The table's top-left corner is mapped into central widget coordinates. Without a parent
    // widget the panel goes to the top.
    const int top = table ? table->mapTo(area, QPoint(0, 0)).y() : 0;
    // A negative top or a window narrower than 8 pixels is clamped to 0, so the geometry is never
    // negative.
    m_panel->setGeometry(4, std::max(top, 0), std::max(width, 0), wanted.height());
}

void TableEditUi::copy()
{
    commitEditors();
    m_editor.copySelection();
    // Copying leaves the session unchanged, so the table is not redrawn and no undo step is taken.
    // The commands are refreshed because Paste may become enabled.
    m_window.refreshCommands();
}

void TableEditUi::cut()
{
    commitEditors();
    // The range is read before the cut changes the selection, so the undo name describes what was
    // removed.
    const QString range = selectionText();
    afterCommand(m_editor.cutSelection(), tr("cut of %1").arg(range));
}

void TableEditUi::paste()
{
    commitEditors();
    // The editor position is read before pasting, so the undo name gives the place of the paste.
    const int at = m_window.workspace().session.segmentInEditor;
    afterCommand(m_editor.paste(), tr("paste at %1").arg(at));
}

void TableEditUi::deleteSegment()
{
    commitEditors();
    const QString range = selectionText();
    // The editor's return value says whether the structure changed, which decides whether the
    // focus moves to the slider.
    afterCommand(m_editor.deleteEditorSegment(), tr("delete of %1").arg(range));
}

void TableEditUi::insertSegment()
{
    commitEditors();
    const int at = m_window.workspace().session.segmentInEditor;
    afterCommand(m_editor.insertRow(), tr("insert at %1").arg(at));
}

TableEditUi* installTableEditUi(MainWindow& window)
{
    return new TableEditUi(window);
}

void showSelectBoundary(MainWindow& window)
{
    // The call does nothing in a window where the table commands were never installed.
    if (auto* ui = window.findChild<TableEditUi*>(QStringLiteral("tableEditUi")))
        ui->showSelectBoundary();
}

} // namespace corvane::ui
