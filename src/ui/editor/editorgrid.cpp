// EditorController, the session grid: showing the table, the rows and totals,
// the selection, clicks, drags and keys on the grid and the segment slider.
#include "ui/editor/editorcontroller.h"

#include "editor/sessiongrid.h"
#include "editor/sessiongridmodel.h"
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

// The name label is set before the tableShown check, so it is refreshed even when no table is
// shown; the slider setup, layout, load and row fill run only with a table.
void EditorController::showSessionTable()
{
    SessionState& s = m_ws.session;
    m_grid->sessionNameLabel()->setText(s.currentSessionName);
    if (!s.tableShown)
        return;
    // std::max(count, 1) keeps the clamp range valid for an empty session; with 10 segments, 0
    // becomes 1 and 14 becomes 10.
    s.segmentInEditor = std::clamp(s.segmentInEditor, 1, std::max(s.segmentCount, 1));
    QSlider* slider = m_grid->segmentSlider();
    {
        // The blocker stops setMaximum and setValue from emitting valueChanged, which would run
        // onSegmentSliderChanged (closing auxiliary editors and flagging a realtime send) during a
        // plain refresh.
        const QSignalBlocker block(slider);
        slider->setMaximum(segmentSliderMaximum(s.segmentCount));
        slider->setTickInterval(segmentSliderTickInterval(s.segmentCount));
        slider->setValue(s.segmentInEditor);
    }
    // LayoutMainWindow runs before FillGridRows because it sets editor.visibleRows, which
    // FillGridRows hands to chooseTopRow.
    LayoutMainWindow();
    LoadSegmentIntoEditor(s.segmentInEditor);
    FillGridRows(s.segmentInEditor);
    UpdateTimeTrack();
}

// The editor's segment is replaced only when the clamped n differs from it; the rows are filled
// either way, so a changed selection is redrawn even on the same segment.
void EditorController::ShowSegment(int n)
{
    SessionState& s = m_ws.session;
    if (!s.tableShown)
        return;
    n = std::clamp(n, 1, std::max(s.segmentCount, 1));
    if (n != s.segmentInEditor) {
        // The commit must come before LoadSegmentIntoEditor, which replaces the editor fields;
        // otherwise an edit of the old segment would be lost.
        CommitEditorToRecord(s.segmentInEditor); // the old segment keeps what the editor shows
        LoadSegmentIntoEditor(n);
    }
    FillGridRows(n); // texts, and the colours that follow the editor and the selection
}

int EditorController::topSegment() const
{
    return m_grid->topSegment();
}

// The top row comes from chooseTopRow, given the grid's current top, the clamped segment, the
// visible row count and the segment count.
void EditorController::FillGridRows(int n)
{
    const SessionState& s = m_ws.session;
    if (!s.tableShown)
        return;
    // The grid does not scroll while segment n is in sight; the model already
    // holds every record's cells, so only the highlights are redrawn.
    const int top = chooseTopRow(m_grid->topSegment(), std::clamp(n, 1, s.segmentCount), m_ws.editor.visibleRows,
                                 s.segmentCount);
    m_grid->showFromSegment(top);
    m_gridModel->refreshHighlights();
    // The selection is pushed from the session state each time, so the grid always shows what
    // selectionStart and selectionFinish hold.
    m_grid->setSelection(s.selectionStart, s.selectionFinish);
}

void EditorController::showPlayingSegment(int segment)
{
    m_gridModel->setPlayingSegment(segment);
}

// Every segment is read from the document on each call; label 0 gets track.toSelected for the
// editor's segment, label 1 gets track.total.
void EditorController::UpdateTimeTrack()
{
    if (!m_ws.session.tableShown)
        return;
    const TimeTrack track = computeTimeTrack(m_ws.document.readAllSegments(), m_ws.session.segmentInEditor);
    m_grid->timeTrack(0)->setText(track.toSelected);
    m_grid->timeTrack(1)->setText(track.total);
}

// A change of the rows the grid shows first lets a user-sized window set the remembered row count,
// then relays out and keeps the editor's segment in sight.
void EditorController::onGridRowsShownChanged()
{
    if (!m_ws.session.tableShown)
        return;
    // This runs before the early return, so every height change is judged, even one that leaves
    // the row count equal to visibleRows.
    rememberRowsIfUserSized();
    if (m_grid->rowsShown() == m_ws.editor.visibleRows)
        return;
    // CloseEditBoxes runs before the relayout, so no edit box is left open over the old layout.
    CloseEditBoxes();
    LayoutMainWindow();
    ShowSegment(m_ws.session.segmentInEditor);
}

// Session state and grid are written together; FillGridRows later re-applies the session copy.
void EditorController::setSelection(int start, int finish)
{
    m_ws.session.selectionStart = start;
    m_ws.session.selectionFinish = finish;
    m_grid->setSelection(start, finish);
}

// Each segment's kind is read from the document for widenOverBiofeedbackPairs; a segment that
// cannot be read counts as Regular. The widened range replaces the selection.
void EditorController::widenSelection()
{
    SessionState& s = m_ws.session;
    const SegmentRange widened = widenOverBiofeedbackPairs(
        {s.selectionStart, s.selectionFinish}, s.segmentCount, [this](int n) {
            SegmentRecord record;
            return m_ws.document.readSegment(n, record) ? record.kind() : SegmentKind::Regular;
        });
    setSelection(widened.start, widened.finish);
}

// The pressed segment becomes the drag anchor and the whole selection. Clearing
// realtimeSendPending means the release sends only if the slider moved after this press.
void EditorController::onCellPressed(int segment, int, Qt::MouseButton)
{
    CloseEditBoxes();
    m_anchor = segment;
    setSelection(m_anchor, m_anchor);
    m_ws.editor.realtimeSendPending = false;
}

// The selection spans anchor and target in either order; anchor 7 dragged up to 4 selects 4-7.
// dragInProgress is true only while moveToSegment and FillGridRows run.
void EditorController::onCellDragged(int rowOffset)
{
    CloseEditBoxes();
    const int target = dragTarget(m_anchor, rowOffset, m_ws.session.segmentCount);
    m_ws.editor.dragInProgress = true;
    setSelection(std::min(m_anchor, target), std::max(m_anchor, target));
    // If the slider moves here, onSegmentSliderChanged sets realtimeSendPending, so a long drag
    // sends the segment once, at release.
    moveToSegment(target);
    FillGridRows(m_ws.session.segmentInEditor);
    m_ws.editor.dragInProgress = false;
}

void EditorController::onCellReleased(bool clickFollows)
{
    CloseEditBoxes();
    widenSelection();
    // A click shows its own segment next; showing the slider's segment first
    // would scroll a grid the wheel moved away from the row just clicked.
    if (!clickFollows)
        ShowSegment(m_grid->segmentSlider()->value());
    // This send pairs with the flag set in onSegmentSliderChanged and cleared on press.
    if (m_ws.editor.realtimeSendPending) {
        m_ws.editor.realtimeSendPending = false;
        SendEditorSegment();
    }
}

// m_handlingGridClick is true only while the entry is committed and the auxiliary editors and
// dialogs are closed.
void EditorController::onCellClicked(int segment, int param)
{
    SessionState& s = m_ws.session;
    m_handlingGridClick = true;
    widenSelection();
    if (m_entry->isVisible())
        commitEntry();
    // Taken before moveToSegment changes segmentInEditor, so it tells whether this click chose a
    // new segment.
    const bool segmentChanged = segment != s.segmentInEditor;
    QSlider* slider = m_grid->segmentSlider();
    if (segment == slider->value())
        ShowSegment(segment);
    moveToSegment(segment);
    // An auxiliary editor that committed its record may have moved the editor.
    for (int guard = 0; guard < 3 && CloseAuxEditors(); ++guard)
        moveToSegment(segment);
    // The option columns only choose the segment; the options are set in the editor.
    const bool valueColumn = param >= 0;
    const int column = valueColumn ? param : 0;
    if (valueColumn)
        m_ws.editor.currentParam = column;
    hideDialog("fraSelctSegs");
    hideDialog("fraSelctPort");
    CloseAuxEditors();
    m_handlingGridClick = false;

    SegmentRecord record;
    // A segment that cannot be read ends the click after the move and the closing of the editors.
    if (!m_ws.document.readSegment(segment, record))
        return;
    // On a regular record, a value column opens editing. An option column only sends the segment,
    // and only if the click changed it.
    if (record.isRegular()) {
        if (valueColumn)
            openParamEditing(column, true, segmentChanged);
        else if (segmentChanged)
            SendEditorSegment();
        return;
    }
    if (column == 0)
        return;
    switch (record.kind()) {
    case SegmentKind::Biofeedback1:
        emit biofeedbackRecordClicked(segment);
        break;
    case SegmentKind::Biofeedback2:
        // The second record of a biofeedback pair is reported by the number of the record before
        // it, so either record of a pair gives the same number.
        emit biofeedbackRecordClicked(segment - 1);
        break;
    case SegmentKind::Supplemental:
        emit supplementalRecordClicked(segment);
        break;
    case SegmentKind::Regular: break;
    }
}

// Targets are taken from segmentInEditor and clamped in moveToSegment; PageDown from 18 with 10
// visible rows and 20 segments goes to 20. Modifiers are ignored.
void EditorController::onGridKey(int key, Qt::KeyboardModifiers)
{
    const SessionState& s = m_ws.session;
    switch (key) {
    case Qt::Key_Up: moveToSegment(s.segmentInEditor - 1); break;
    case Qt::Key_Down: moveToSegment(s.segmentInEditor + 1); break;
    case Qt::Key_PageUp: moveToSegment(s.segmentInEditor - m_ws.editor.visibleRows); break;
    case Qt::Key_PageDown: moveToSegment(s.segmentInEditor + m_ws.editor.visibleRows); break;
    case Qt::Key_Home: moveToSegment(1); break;
    case Qt::Key_End: moveToSegment(s.segmentCount); break;
    case Qt::Key_Return:
    // currentParam is clamped to 0..kTimeParam, so Enter always opens a valid column.
    case Qt::Key_Enter: openParamEditing(std::clamp(m_ws.editor.currentParam, 0, kTimeParam)); break;
    case Qt::Key_Escape: CloseEditBoxes(); break;
    default: break;
    }
}

// Every move goes through the segment slider. When it already shows n, setValue would emit
// nothing, so the slot is called directly to give the same side effects.
void EditorController::moveToSegment(int n)
{
    const SessionState& s = m_ws.session;
    if (!s.tableShown)
        return;
    n = std::clamp(n, 1, std::max(s.segmentCount, 1));
    QSlider* slider = m_grid->segmentSlider();
    if (slider->value() == n)
        onSegmentSliderChanged(n);
    else
        slider->setValue(n);
}

// The slot runs for every change of the slider's value. It marks the segment for a realtime send,
// which onCellReleased performs.
void EditorController::onSegmentSliderChanged(int value)
{
    if (!m_ws.session.tableShown)
        return;
    hideDialog("fraSelctSegs");
    hideDialog("fraSelctPort");
    CloseAuxEditors();
    ShowSegment(value);
    UpdateTimeTrack();
    m_ws.editor.realtimeSendPending = true;
}

// Returns true when the key is consumed and false to let the slider handle it.
bool EditorController::segmentSliderKey(QKeyEvent* event)
{
    const SessionState& s = m_ws.session;
    QSlider* slider = m_grid->segmentSlider();
    QLineEdit* typed = m_grid->typedSegment();
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        // Ctrl takes precedence over Shift when both are held.
        const StepModifier modifier = mods & Qt::ControlModifier ? StepModifier::Ctrl
                                      : mods & Qt::ShiftModifier ? StepModifier::Shift
                                                                  : StepModifier::None;
        const SliderSteps steps = segmentSliderKeySteps(modifier, m_ws.editor.visibleRows, s.segmentCount);
        slider->setPageStep(steps.page);
        slider->setSingleStep(steps.line);
        return false; // the slider moves by the steps just set
    }
    // Left and Right are always consumed, even when the value slider is hidden and gets no focus.
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (m_valueSlider->isVisible())
            m_valueSlider->setFocus();
        return true;
    }
    if (const int digit = digitOf(event); digit >= 0) {
        // Digits build up in the typed box through appendSegmentDigit, which is given the segment
        // count.
        typed->setText(appendSegmentDigit(typed->text(), digit, s.segmentCount));
        typed->show();
        typed->raise();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        QString text = typed->text();
        text.chop(1);
        typed->setText(text);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commitTypedSegment();
        return true;
    }
    // Escape drops the typed number without moving.
    if (key == Qt::Key_Escape) {
        typed->hide();
        typed->clear();
        return true;
    }
    return false;
}

// The box is hidden and cleared before moving. A result of 0 or less moves nowhere; a number past
// the end is clamped by moveToSegment, so 99 with 20 segments goes to 20.
void EditorController::commitTypedSegment()
{
    QLineEdit* typed = m_grid->typedSegment();
    const int n = typedSegmentNumber(typed->text());
    typed->hide();
    typed->clear();
    if (n > 0)
        moveToSegment(n);
}

} // namespace corvane::ui
