// EditorController, the option boxes and the sound tables of the segment editor.
#include "ui/editor/editorcontroller.h"

#include "editor/sessiongrid.h"
#include "editor/valuekind.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorinput.h"
#include "ui/editor/gridpanel.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QSlider>

#include <algorithm>

namespace corvane::ui {

// Unlike an option change, this only sends the editor's segment; it does not commit it to the
// record or redraw the rows.
void EditorController::onStartFinishClicked(int param)
{
    CloseEditBoxes();
    m_ws.editor.currentParam = param;
    MarkActiveRow();
    SendEditorSegment();
}

// This is the shared tail of the option handlers. Enabling rules run before the fields are shown,
// and the record is committed and the rows redrawn only when a table is shown.
void EditorController::applyOptionChange()
{
    if (m_entry->isVisible())
        commitEntry();
    CloseEditBoxes();
    CloseAuxEditors();
    // After an option change, the current parameter is always reset to 1.
    m_ws.editor.currentParam = 1;
    m_editor.fields().applyEnablingRules();
    m_buffer->showFields(m_editor.fields());
    MarkActiveRow();
    SendEditorSegment();
    if (m_ws.session.tableShown) {
        CommitEditorToRecord(m_ws.session.segmentInEditor);
        FillGridRows(m_ws.session.segmentInEditor);
    }
}

void EditorController::onOptionClicked(int element)
{
    // While the editor is loading, option changes are ignored, so loading records no edit.
    if (m_ws.editor.editorLoading)
        return;
    m_editor.fields().checked[element] = m_buffer->option(element)->isChecked();
    applyOptionChange();
    m_window.recordSessionEdit(
        tr("option \"%1\" of segment %2").arg(optionCaption(element)).arg(m_ws.session.segmentInEditor));
}

void EditorController::onOptionRightPressed(int element)
{
    if (m_ws.editor.editorLoading || !m_ws.session.tableShown)
        return;
    // The value written over the selection is the opposite of the editor segment's own state of
    // that option.
    m_editor.writeOptionOverSelection(element, !m_editor.fields().checked[element]);
    applyOptionChange();
    m_window.recordSessionEdit(tr("option \"%1\" over %2").arg(optionCaption(element), selectionText()));
}

void EditorController::onSoundTableClicked(int table)
{
    if (m_ws.editor.editorLoading)
        return;
    // The table index is zero-based; the undo text shows it plus one.
    m_editor.fields().soundTable = table;
    SendEditorSegment();
    // Stored at once like every other change of the editor.
    if (m_ws.session.tableShown) {
        CommitEditorToRecord(m_ws.session.segmentInEditor);
        FillGridRows(m_ws.session.segmentInEditor);
        m_window.recordSessionEdit(tr("sound table %1 of segment %2").arg(table + 1).arg(m_ws.session.segmentInEditor));
    }
}

} // namespace corvane::ui
