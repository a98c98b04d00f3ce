// EditorController, value editing: the value slider and its entry box, set-all
// over the selection, and each change as one undo step.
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
#include <QStatusBar>

#include <algorithm>

namespace corvane::ui {

// Only parameters 1..kParamCount-1 outside set-all mode are followed. The blocker keeps
// onValueSliderChanged from treating the move as an edit.
void EditorController::followEditorWithValueSlider()
{
    // An open value slider shows the value of the segment now in the editor,
    // so the next step starts from that value and not from the last segment's.
    const int param = sliderParam();
    if (!m_valueSlider->isVisible() || m_ws.editor.setAllMode || param < 1 || param >= kParamCount)
        return;
    const ValueKind kind = kindOfParam(param);
    const QSignalBlocker block(m_valueSlider);
    m_valueSlider->setValue(sliderValueFromField(kind, m_editor.fields().text[param]));
}

// alreadyActive is read before CloseEditBoxes. The segment is sent when the grid chose a new
// segment, or when the field was not yet in the active row.
void EditorController::openParamEditing(int param, bool fromGrid, bool segmentChanged)
{
    if (!m_ws.session.tableShown || param < 0 || param >= kParamCount)
        return;
    EditorState& e = m_ws.editor;
    e.currentParam = param;
    if (m_entry->isVisible())
        commitEntry();
    const bool alreadyActive = m_buffer->fieldInActiveRow(param);
    CloseEditBoxes();
    // Param 0 is the segment number: it opens no value slider, and focus goes to the segment
    // slider when it is shown.
    if (param == 0) {
        m_valueSlider->hide();
        if (m_grid->segmentSlider()->isVisible())
            m_grid->segmentSlider()->setFocus();
    } else if (m_buffer->field(param)->isEnabled()) {
        // Configuration comes first because setFixedWidth sets the width that placeValueSlider
        // measures.
        configureValueSlider(param);
        placeValueSlider(param, false);
        m_buffer->setHintShown(false);
        if (kindOfParam(param) != ValueKind::Time)
            MarkActiveRow();
        m_valueSlider->show();
        m_valueSlider->raise();
        m_valueSlider->setFocus();
        e.editingParam = param;
        describeValueSlider();
    }
    if ((fromGrid && segmentChanged) || !alreadyActive)
        SendEditorSegment();
}

// m_openingEditing makes onValueSliderChanged ignore the signals from setRange and setValue. A
// pageStep of 0 keeps the previous page step. The field text is clamped and shown first, so slider
// and field agree.
void EditorController::configureValueSlider(int param)
{
    const ValueKind kind = kindOfParam(param);
    const SliderConfig config = sliderConfig(kind);
    EditorFields& fields = m_editor.fields();
    m_openingEditing = true;
    m_valueSlider->setRange(config.minimum, config.maximum);
    if (config.pageStep > 0)
        m_valueSlider->setPageStep(config.pageStep);
    m_valueSlider->setSingleStep(config.lineStep);
    m_valueSlider->setTickInterval(config.tickSpacing);
    m_valueSlider->setFixedWidth(twipsToPixels(sliderWidthTwips(kind)));
    fields.text[param] = clampFieldForEditing(kind, fields.text[param]);
    m_buffer->setFieldText(param, fields.text[param]);
    m_valueSlider->setValue(sliderValueFromField(kind, fields.text[param]));
    m_openingEditing = false;
    // Drag snapping starts from the configured page step, read back from the slider.
    m_dragStep = m_valueSlider->pageStep();
}

// Positions are in m_area coordinates and centred vertically in the strip. Pitch fields take their
// x from field 5.
void EditorController::placeValueSlider(int param, bool underSetAll)
{
    m_valueSlider->adjustSize();
    const int width = m_valueSlider->width();
    const int height = m_valueSlider->sizeHint().height();
    // The slider floats over the strip of the editor panel, clear of the grid's
    // rows and the option boxes: under its field, or in set-all mode in the
    // middle of the strip (the set-all button stays highlighted).
    QWidget* strip = m_buffer->sliderStrip();
    const QPoint stripTop = strip->mapTo(m_area, QPoint(0, 0));
    QPoint at(stripTop.x() + (strip->width() - width) / 2, stripTop.y() + (strip->height() - height) / 2);
    if (!underSetAll) {
        const ValueKind kind = kindOfParam(param);
        QLabel* field = m_buffer->field(kind == ValueKind::Pitch ? 5 : param);
        at.setX(field->mapTo(m_area, QPoint(0, 0)).x() - twipsToPixels(sliderOffsetTwips(kind)));
    }
    // std::max keeps the upper bound at least stripTop.x() when the slider is wider than the
    // strip. With the strip at x 100, 400 wide, a 250-wide slider lands in 100..250.
    at.setX(std::clamp(at.x(), stripTop.x(), std::max(stripTop.x() + strip->width() - width, stripTop.x())));
    m_valueSlider->setGeometry(at.x(), at.y(), width, height);
    // The entry box beside the slider's right end, or its left end when there is no room.
    const int right = strip->mapTo(m_area, QPoint(strip->width(), 0)).x();
    // The gap is 4 px. The fallback to the left side is held at x 0 or more.
    int entryX = at.x() + width + 4;
    if (entryX + m_entry->width() > right)
        entryX = std::max(at.x() - m_entry->width() - 4, 0);
    m_entry->move(entryX, at.y() + (height - m_entry->sizeHint().height()) / 2);
}

// While the slider is dragged, a value off m_dragStep's steps is replaced by the snapped one; that
// setValue re-enters this slot, so the rest runs once, with the snapped value.
void EditorController::onValueSliderChanged(int value)
{
    if (m_openingEditing)
        return;
    if (m_valueSlider->isSliderDown()) {
        const int snapped = std::clamp(snapToStep(value, m_dragStep), m_valueSlider->minimum(), m_valueSlider->maximum());
        if (snapped != value) {
            m_valueSlider->setValue(snapped);
            return;
        }
    }
    const EditorState& e = m_ws.editor;
    const SessionState& s = m_ws.session;
    const std::optional<Param> param = paramOf(sliderParam());
    // Without a parameter, or for the segment number, nothing changes.
    if (!param || *param == Param::Number)
        return;
    const ValueKind kind = kindOf(*param);
    if (kind == ValueKind::Pitch)
        MarkActiveRow();

    // In set-all mode the editor's own segment changes only when it is selected.
    bool editorChanges = true;
    // Set-all writes the text to the selection. With selection 3-8 and the editor at 10, the
    // editor's own fields stay as they are.
    if (e.setAllMode) {
        m_editor.applyToSelection(sliderValueText(kind, value));
        const SegmentRange range = m_editor.clampedSelection();
        editorChanges = s.segmentInEditor >= range.start && s.segmentInEditor <= range.finish;
    }
    if (editorChanges) {
        const SegmentEditor::ValueChange change = m_editor.changeValue(*param, value);
        m_buffer->setFieldText(index(*param), change.text);
        // The segment is sent only when changeValue marks the change as sendable.
        if (change.sendable)
            sendEncodedSegment();
    }
    showStoredChange();
    describeValueSlider();
}

// Only fields whose "editing" property differs are restyled, so fonts and frames are not reset on
// every value change. In set-all mode no field is marked.
void EditorController::describeValueSlider()
{
    const int param = sliderParam();
    const bool shown = m_valueSlider->isVisible() && param >= 1 && param < kParamCount;
    // The field being edited stands out from the rest of its row.
    for (int p = 1; p < kParamCount; ++p) {
        QLabel* field = m_buffer->field(p);
        const bool editing = shown && p == param && !m_ws.editor.setAllMode;
        if (field->property("editing").toBool() == editing)
            continue;
        field->setProperty("editing", editing);
        QFont font = field->font();
        font.setBold(editing);
        field->setFont(font);
        field->setFrameShadow(editing ? QFrame::Plain : QFrame::Sunken);
        field->setLineWidth(editing ? 2 : 1);
    }
    if (!shown)
        return;
    const ValueKind kind = kindOfParam(param);
    const QString what = m_ws.editor.setAllMode ? tr("%1 (all selected)").arg(paramName(param)) : paramName(param);
    m_valueSlider->setToolTip(tr("%1: %2 (%3)").arg(what, valueWithUnit(kind, m_valueSlider->value()), rangeWithUnit(kind)));
    m_valueSlider->setAccessibleName(what);
}

void EditorController::noteOnStatusBar(const QString& text)
{
    m_window.statusBar()->showMessage(text, 8000);
}

// This is called once per timer tick. The interval counts at least 1 ms, so a zero interval still
// advances; with 20 ms ticks the button toggles every third tick (20, 40, 60), and the count then
// restarts at 0.
void EditorController::blinkSetAllButton()
{
    const EditorState& e = m_ws.editor;
    if (!e.setAllMode || e.editingParam < 1)
        return;
    // The tick adds its interval; every 50 ms the button changes.
    m_blinkMs += std::max(m_ws.link.timerIntervalMs, 1);
    if (m_blinkMs < 50)
        return;
    m_blinkMs = 0;
    m_grid->toggleSetAllOpaque(e.editingParam);
}

int EditorController::sliderParam() const
{
    // The value slider belongs to the parameter it was opened for, even when the
    // mouse was pressed on another field without a click.
    const EditorState& e = m_ws.editor;
    // editingParam below 1 means no slider is open for a field, so currentParam is used.
    return e.editingParam >= 1 ? e.editingParam : e.currentParam;
}

// After the undo step and the row redraw, the segment slider is set to the editor's segment. Its
// slot updates the time track, so the direct call is needed only when the value does not change.
void EditorController::showStoredChange()
{
    SessionState& s = m_ws.session;
    if (!s.tableShown)
        return;
    recordValueChange();
    FillGridRows(s.segmentInEditor);
    if (m_grid->segmentSlider()->value() != s.segmentInEditor)
        m_grid->segmentSlider()->setValue(s.segmentInEditor);
    else
        UpdateTimeTrack();
}

QString EditorController::selectionText() const
{
    const SegmentRange range = m_editor.clampedSelection();
    // A single segment gives "5", a range "3-8".
    return range.start == range.finish ? QString::number(range.start)
                                       : QStringLiteral("%1-%2").arg(range.start).arg(range.finish);
}

void EditorController::recordValueChange()
{
    // A drag or a run of key repeats on one field of one segment is one step.
    const int param = sliderParam();
    if (m_ws.editor.setAllMode) {
        // The second argument is a key built from kind, parameter and selection or segment, such
        // as value/2/5; changes with the same key are what form one step.
        m_window.recordSessionEdit(tr("set-all of %1 over %2").arg(paramName(param), selectionText()),
                                   QStringLiteral("set-all/%1/%2").arg(param).arg(selectionText()));
        return;
    }
    const int n = m_ws.session.segmentInEditor;
    m_window.recordSessionEdit(tr("%1 of segment %2").arg(paramName(param)).arg(n),
                               QStringLiteral("value/%1/%2").arg(param).arg(n));
}

void EditorController::showEntry(const QString& text)
{
    m_entry->setText(text);
    m_entry->show();
    m_entry->raise();
}

// When entryCommitValue gives no value, the box is cleared but stays open. m_typedValueStored lets
// the next Up or Down move on to another segment.
void EditorController::commitEntry()
{
    const int param = sliderParam();
    const ValueKind kind = kindOfParam(param);
    const QString typed = m_entry->text();
    const std::optional<int> value = entryCommitValue(kind, typed);
    m_entry->clear();
    if (!value)
        return;
    m_entry->hide();
    m_typedValueStored = true;
    if (entryOutOfRange(kind, typed))
        noteOnStatusBar(tr("%1 is outside %2: stored %3").arg(typed, rangeWithUnit(kind), valueWithUnit(kind, *value)));
    // setValue emits nothing when the value is unchanged, so the slot is called directly.
    if (m_valueSlider->value() == *value)
        onValueSliderChanged(*value); // the field may still show an unclamped text
    else
        m_valueSlider->setValue(*value);
}

bool EditorController::valueSliderKey(QKeyEvent* event)
{
    EditorState& e = m_ws.editor;
    const int param = sliderParam();
    const ValueKind kind = kindOfParam(param);
    // Every printable character is emitted before the key is handled, whatever the key does next.
    for (const QChar typed : event->text()) {
        if (typed.isPrint()) {
            emit valueSliderKeyTyped(typed);
        }
    }
    const int key = event->key();
    // '=' is matched by key code or by text, so it works whichever key types it. It copies the
    // partner field's value and is ignored in set-all mode.
    if (key == Qt::Key_Equal || event->text() == QStringLiteral("=")) {
        const int partner = partnerParam(param);
        if (!e.setAllMode && partner > 0)
            m_valueSlider->setValue(sliderValueFromField(kind, m_editor.fields().text[partner]));
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        // The modifier step becomes both the single step and m_dragStep for later drags.
        m_dragStep = stepSize(kind, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
        m_valueSlider->setSingleStep(m_dragStep);
        const int direction = key == Qt::Key_Right ? 1 : -1;
        m_valueSlider->setValue(m_valueSlider->value() + direction * m_dragStep);
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // Right after typing a value the key goes on to the segments: type, Down,
        // type, Down fills a column without a wasted key press.
        if (!m_entry->text().isEmpty())
            commitEntry();
        // The flag is read and cleared together, so only the first Up or Down after a commit moves
        // on.
        const bool moveOn = m_typedValueStored;
        m_typedValueStored = false;
        if (m_grid->segmentSlider()->isVisible())
            m_grid->segmentSlider()->setFocus();
        else
            m_grid->grid()->setFocus();
        if (moveOn)
            onGridKey(key, event->modifiers());
        return true;
    }
    // Any other key clears the move-on flag.
    m_typedValueStored = false;
    const QString text = event->text();
    if (text.size() == 1 && (digitOf(event) >= 0 || text[0] == u'.' || text[0] == u':')) {
        const QString current = m_entry->text();
        if (const std::optional<QString> next = typeIntoEntry(kind, current, text[0])) {
            showEntry(*next);
            // typeIntoEntry may return other text than the typed one appended, for example a
            // capped value; the status bar then gives the largest value.
            if (*next != current + text[0])
                noteOnStatusBar(tr("The largest %1 is %2").arg(paramName(param), *next));
        }
        return true;
    }
    if (key == Qt::Key_Backspace) {
        QString current = m_entry->text();
        current.chop(1);
        m_entry->setText(current);
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Escape first drops a pending entry, and only a second Escape closes the edit boxes.
        if (m_entry->isVisible() || !m_entry->text().isEmpty()) {
            m_entry->hide();
            m_entry->clear();
        } else {
            CloseEditBoxes();
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commitEntry();
        return true;
    }
    return false;
}

// The pressed button sets the page step; Frequency and Time also get it as single step. Any typed
// entry is dropped.
void EditorController::valueSliderPressed(Qt::MouseButton button)
{
    const ValueKind kind = kindOfParam(sliderParam());
    const int step = stepSizeForButton(kind, pressButton(button));
    m_valueSlider->setPageStep(step);
    if (kind == ValueKind::Frequency || kind == ValueKind::Time)
        m_valueSlider->setSingleStep(step);
    m_dragStep = m_valueSlider->pageStep();
    m_entry->hide();
    m_entry->clear();
}

// setAllMode is set before configuring and placing, so the slider goes to the middle of the strip.
// Unlike openParamEditing, nothing is sent here.
void EditorController::openSetAllEditing(int param)
{
    if (!m_ws.session.tableShown)
        return;
    EditorState& e = m_ws.editor;
    e.currentParam = param;
    CloseEditBoxes(); // commits a pending entry
    e.setAllMode = true;
    configureValueSlider(param);
    placeValueSlider(param, true);
    m_buffer->setHintShown(false);
    MarkActiveRow();
    m_grid->setSetAllActive(param);
    m_valueSlider->show();
    m_valueSlider->raise();
    m_valueSlider->setFocus();
    e.editingParam = param;
}

} // namespace corvane::ui
