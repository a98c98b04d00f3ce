#include "ui/editor/editorcontroller.h"

#include "editor/sessiongrid.h"
#include "editor/valuekind.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/gridpanel.h"
#include "ui/editor/repeatdelaypanel.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace {

PressButton pressButton(Qt::MouseButton button)
{
    if (button == Qt::LeftButton)
        return PressButton::Left;
    if (button == Qt::RightButton)
        return PressButton::Right;
    return PressButton::Other;
}

// The slider stands this far left of its field (1/1440 inch), by kind.
int sliderOffsetTwips(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Frequency: return 500;
    case ValueKind::Brightness: return 250;
    case ValueKind::Pitch: return 500;
    case ValueKind::Time: return 600;
    case ValueKind::SegmentNumber: break;
    }
    return 0;
}

// Focus that leaves a control for another one of the window (not the window
// being deactivated or torn down, where the typed text just stays pending).
bool focusMovedInWindow(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

int digitOf(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9')
        return text[0].unicode() - u'0';
    return -1;
}

} // namespace

EditorController::EditorController(MainWindow& window)
    : QObject(&window), m_window(window), m_ws(window.workspace()), m_editor(m_ws.document, m_ws.editor)
{
    setObjectName(QStringLiteral("editorController"));
    m_area = new QWidget(&window);
    m_area->setObjectName(QStringLiteral("editorArea"));
    auto* layout = new QVBoxLayout(m_area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    m_buffer = new BufferPanel(m_area);
    m_grid = new GridPanel(m_area);
    layout->addWidget(m_buffer);
    layout->addWidget(m_grid, 1);
    window.sessionArea()->addWidget(m_area);
    m_area->installEventFilter(this);
    m_buffer->installEventFilter(this);

    // The floating value slider and its entry box.
    m_valueSlider = new QSlider(Qt::Horizontal, m_area);
    m_valueSlider->setObjectName(QStringLiteral("HSlider1"));
    m_valueSlider->setTickPosition(QSlider::TicksBelow);
    m_valueSlider->setFocusPolicy(Qt::StrongFocus);
    m_valueSlider->setAutoFillBackground(true);
    m_valueSlider->setToolTip(tr("Drag, click or use the arrow keys; type a value and press Enter; \"=\" copies the partner value"));
    m_valueSlider->installEventFilter(this);
    m_valueSlider->hide();
    m_entry = new QLineEdit(m_area);
    m_entry->setObjectName(QStringLiteral("txtBufferValu"));
    m_entry->setFocusPolicy(Qt::NoFocus);
    m_entry->setReadOnly(true);
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setFixedWidth(twipsToPixels(700));
    m_entry->hide();

    m_repeat = new RepeatDelayPanel(m_ws.settings, &window);
    window.dialogArea()->addWidget(m_repeat);

    const int rows = std::clamp(m_ws.settings.visibleRows, kMinVisibleRows, kMaxVisibleRows);
    m_ws.editor.visibleRows = rows;

    // Grid
    connect(m_grid, &GridPanel::cellPressed, this, &EditorController::onCellPressed);
    connect(m_grid, &GridPanel::cellDragged, this, &EditorController::onCellDragged);
    connect(m_grid, &GridPanel::cellReleased, this, &EditorController::onCellReleased);
    connect(m_grid, &GridPanel::cellClicked, this, &EditorController::onCellClicked);
    connect(m_grid, &GridPanel::gridKey, this, &EditorController::onGridKey);
    connect(m_grid, &GridPanel::gridWheel, this, [this](int steps) { moveToSegment(m_ws.session.segmentInEditor + steps); });
    connect(m_grid, &GridPanel::heightChanged, this, &EditorController::onGridHeightChanged);
    connect(m_grid, &GridPanel::setAllPressed, this, [this](int p, Qt::MouseButton button) {
        m_ws.editor.currentParam = p;
        m_ws.editor.currentButton = button;
    });
    connect(m_grid, &GridPanel::setAllClicked, this, &EditorController::openSetAllEditing);
    // A click on lblStrtSeg or lblFinSeg does what the menu entry does.
    connect(m_grid, &GridPanel::selectionLabelClicked, this, [this] {
        CloseEditBoxes();
        QAction* selectBoundary = m_window.action(QStringLiteral("mnuSlctBndry"));
        if (selectBoundary && selectBoundary->isEnabled())
            selectBoundary->trigger();
    });
    QSlider* segmentSlider = m_grid->segmentSlider();
    // While the thumb is dragged nothing else happens; the segment reached at
    // release is loaded (and sent) once.
    segmentSlider->setTracking(false);
    m_segmentSliderFiltered = segmentSlider;
    segmentSlider->installEventFilter(this);
    connect(segmentSlider, &QSlider::valueChanged, this, &EditorController::onSegmentSliderChanged);

    // Segment editor panel
    connect(m_buffer, &BufferPanel::fieldPressed, this, [this](int p, Qt::MouseButton button) {
        m_ws.editor.currentParam = p;
        m_ws.editor.currentButton = button;
    });
    connect(m_buffer, &BufferPanel::fieldClicked, this, [this](int p) { openParamEditing(p); });
    connect(m_buffer, &BufferPanel::startClicked, this, [this] { onStartFinishClicked(1); });
    connect(m_buffer, &BufferPanel::finishClicked, this, [this] { onStartFinishClicked(6); });
    connect(m_buffer, &BufferPanel::optionClicked, this, &EditorController::onOptionClicked);
    connect(m_buffer, &BufferPanel::optionRightPressed, this, &EditorController::onOptionRightPressed);
    connect(m_buffer, &BufferPanel::soundTableClicked, this, &EditorController::onSoundTableClicked);
    connect(m_buffer, &BufferPanel::soundTableRightPressed, this, [this](int table) {
        m_editor.writeSoundTableOverSelection(table);
        m_buffer->soundTable(table)->setChecked(true);
        onSoundTableClicked(table);
        m_window.recordSessionEdit(tr("sound table %1 over %2").arg(table + 1).arg(selectionText()));
    });
    connect(m_valueSlider, &QSlider::valueChanged, this, &EditorController::onValueSliderChanged);
    // Only a drag of the thumb holds the live send back; a click on the groove
    // or a key is a change like any other and goes out at once.
    connect(m_valueSlider, &QSlider::sliderPressed, this, [this] { m_ws.editor.dragInProgress = true; });
    connect(m_valueSlider, &QSlider::sliderReleased, this, [this] {
        // The change that ends a drag is the one that is sent.
        m_ws.editor.dragInProgress = false;
        SendEditorSegment();
    });

    // Main window
    MainWindowHooks& hooks = window.hooks();
    hooks.commitAndCloseEditors = [this] { commitAndCloseEditors(); };
    hooks.showSessionTable = [this] { showSessionTable(); };
    hooks.beforeSettingsWritten.push_back([this] { m_ws.settings.visibleRows = m_ws.editor.visibleRows; });
    connect(&window, &MainWindow::sessionClosed, this, [this] {
        CloseEditBoxes();
        m_fittedOnce = false;
        // Without the table the window shrinks back to its menus and toolbar.
        if (m_window.isMaximized() || m_window.isMinimized())
            return;
        if (QLayout* central = m_window.centralWidget()->layout())
            central->activate();
        m_window.layout()->activate();
        m_window.resize(m_window.width(), m_window.sizeHint().height());
    });
    QAction* repeatDelay = window.action(QStringLiteral("mnuSegRepeatDelay"));
    connect(repeatDelay, &QAction::triggered, this, [this] {
        commitAndCloseEditors();
        m_repeat->open();
    });
    window.implement(QStringLiteral("mnuSegRepeatDelay"));
    m_ws.link.setDuty(PacingDuty::SetAllBlink, [this] { blinkSetAllButton(); });
}

EditorController::~EditorController() = default;

// ---------------------------------------------------------------- session grid

void EditorController::showSessionTable()
{
    SessionState& s = m_ws.session;
    m_grid->sessionNameLabel()->setText(s.currentSessionName);
    if (!s.tableShown)
        return;
    s.segmentInEditor = std::clamp(s.segmentInEditor, 1, std::max(s.segmentCount, 1));
    QSlider* slider = m_grid->segmentSlider();
    {
        const QSignalBlocker block(slider);
        slider->setMaximum(segmentSliderMaximum(s.segmentCount));
        slider->setTickInterval(segmentSliderTickInterval(s.segmentCount));
        slider->setValue(s.segmentInEditor);
    }
    m_top = std::min(m_top, std::max(s.segmentCount, 1));
    LayoutMainWindow();
    LoadSegmentIntoEditor(s.segmentInEditor);
    FillGridRows(s.segmentInEditor);
    UpdateTimeTrack();
}

void EditorController::ShowSegment(int n)
{
    SessionState& s = m_ws.session;
    if (!s.tableShown)
        return;
    n = std::clamp(n, 1, std::max(s.segmentCount, 1));
    if (n != s.segmentInEditor) {
        CommitEditorToRecord(s.segmentInEditor); // the old segment keeps what the editor shows
        LoadSegmentIntoEditor(n);
    }
    FillGridRows(n); // texts, and the colours that follow the editor and the selection
}

int EditorController::segmentOfRow(int row) const
{
    return std::clamp(m_top + row - 1, 1, std::max(m_ws.session.segmentCount, 1));
}

void EditorController::FillGridRows(int n)
{
    const SessionState& s = m_ws.session;
    if (!s.tableShown)
        return;
    const int visible = m_ws.editor.visibleRows;
    const int rows = filledRows(visible, s.segmentCount);
    m_top = chooseTopRow(m_top, std::clamp(n, 1, s.segmentCount), visible, s.segmentCount);
    const SegmentRange selection{s.selectionStart, s.selectionFinish};
    int markerRow = 0;
    for (int row = 1; row <= rows; ++row) {
        const int segment = m_top + row - 1;
        SegmentRecord record;
        if (!m_ws.document.readSegment(segment, record))
            continue;
        GridRowCells cells = gridRowCells(record);
        cells.role = rowRole(record, segment, s.segmentInEditor, selection);
        const bool editorRow = segment == s.segmentInEditor;
        m_grid->showRow(row, cells, editorRow && m_ws.editor.insertMarkActive);
        if (editorRow)
            markerRow = markerSegment(segment, record.kind()) - m_top + 1;
    }
    m_grid->placeMarker(markerRow >= 1 && markerRow <= rows ? markerRow : 0);
    m_grid->setSelection(s.selectionStart, s.selectionFinish);
}

void EditorController::UpdateTimeTrack()
{
    if (!m_ws.session.tableShown)
        return;
    const TimeTrack track = computeTimeTrack(m_ws.document.readAllSegments(), m_ws.session.segmentInEditor);
    m_grid->timeTrack(0)->setText(track.toSelected);
    m_grid->timeTrack(1)->setText(track.total);
}

void EditorController::LayoutMainWindow()
{
    const SessionState& s = m_ws.session;
    // Once per opened session the window grows or shrinks so that the grid shows
    // the whole session, at most 25 rows and never beyond the screen.
    if (s.tableShown && !m_fittedOnce && !m_window.isMaximized() && !m_window.isMinimized()) {
        m_fittedOnce = true;
        const int wanted = std::clamp(s.segmentCount, kMinVisibleRows, kMaxVisibleRows);
        const int pitch = m_grid->rowPitchPixels();
        // Everything but the grid at its smallest, plus the rows wanted.
        const int others = m_window.minimumSizeHint().height() - m_grid->gridAreaMinimumHeight();
        int height = others + wanted * pitch;
        if (const QScreen* screen = m_window.screen()) {
            const int frame = m_window.frameGeometry().height() - m_window.height();
            const int room = screen->availableGeometry().height() - frame;
            while (height > room && height - pitch >= m_window.minimumHeight())
                height -= pitch;
        }
        if (height != m_window.height())
            m_window.resize(m_window.width(), height);
    }
    const int visible = std::clamp(m_grid->rowsForHeight(), kMinVisibleRows, kMaxVisibleRows);
    m_ws.editor.visibleRows = visible;
    m_grid->setRowCount(filledRows(visible, s.segmentCount), visible, s.segmentCount > visible);
}

void EditorController::onGridHeightChanged()
{
    if (!m_ws.session.tableShown)
        return;
    if (m_grid->rowsForHeight() == m_ws.editor.visibleRows)
        return;
    CloseEditBoxes();
    LayoutMainWindow();
    ShowSegment(m_ws.session.segmentInEditor);
}

void EditorController::setSelection(int start, int finish)
{
    m_ws.session.selectionStart = start;
    m_ws.session.selectionFinish = finish;
    m_grid->setSelection(start, finish);
}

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

void EditorController::onCellPressed(int index, Qt::MouseButton)
{
    CloseEditBoxes();
    m_anchor = segmentOfRow(index / kGridColumns + 1);
    setSelection(m_anchor, m_anchor);
    m_ws.editor.realtimeSendPending = false;
}

void EditorController::onCellDragged(int offsetPixels)
{
    CloseEditBoxes();
    const int target = dragTarget(m_anchor, offsetPixels, m_grid->rowPitchPixels(), m_ws.session.segmentCount);
    m_ws.editor.dragInProgress = true;
    setSelection(std::min(m_anchor, target), std::max(m_anchor, target));
    moveToSegment(target);
    FillGridRows(m_ws.session.segmentInEditor);
    m_ws.editor.dragInProgress = false;
}

void EditorController::onCellReleased()
{
    CloseEditBoxes();
    widenSelection();
    ShowSegment(m_grid->segmentSlider()->value());
    if (m_ws.editor.realtimeSendPending) {
        m_ws.editor.realtimeSendPending = false;
        SendEditorSegment();
    }
}

void EditorController::onCellClicked(int index)
{
    SessionState& s = m_ws.session;
    m_handlingGridClick = true;
    widenSelection();
    if (m_entry->isVisible())
        commitEntry();
    const int segment = segmentOfRow(index / kGridColumns + 1);
    const bool segmentChanged = segment != s.segmentInEditor;
    QSlider* slider = m_grid->segmentSlider();
    if (segment == slider->value())
        ShowSegment(segment);
    moveToSegment(segment);
    // An auxiliary editor that committed its record may have moved the editor.
    for (int guard = 0; guard < 3 && CloseAuxEditors(); ++guard)
        moveToSegment(segment);
    const int column = index & 15;
    m_ws.editor.currentParam = column;
    hideDialog("fraSelctSegs");
    hideDialog("fraSelctPort");
    CloseAuxEditors();
    m_handlingGridClick = false;

    SegmentRecord record;
    if (!m_ws.document.readSegment(segment, record))
        return;
    if (record.isRegular()) {
        openParamEditing(column, true, segmentChanged);
        return;
    }
    if (column == 0)
        return;
    switch (record.kind()) {
    case SegmentKind::Biofeedback1:
        if (m_hooks.editBiofeedback)
            m_hooks.editBiofeedback(segment);
        break;
    case SegmentKind::Biofeedback2:
        if (m_hooks.editBiofeedback)
            m_hooks.editBiofeedback(segment - 1);
        break;
    case SegmentKind::Supplemental:
        if (m_hooks.editSupplemental)
            m_hooks.editSupplemental(segment);
        break;
    case SegmentKind::Regular: break;
    }
}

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
    case Qt::Key_Enter: openParamEditing(std::clamp(m_ws.editor.currentParam, 0, kTimeParam)); break;
    case Qt::Key_Escape: CloseEditBoxes(); break;
    default: break;
    }
}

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

bool EditorController::segmentSliderKey(QKeyEvent* event)
{
    const SessionState& s = m_ws.session;
    QSlider* slider = m_grid->segmentSlider();
    QLineEdit* typed = m_grid->typedSegment();
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        const StepModifier modifier = mods & Qt::ControlModifier ? StepModifier::Ctrl
                                      : mods & Qt::ShiftModifier ? StepModifier::Shift
                                                                  : StepModifier::None;
        const SliderSteps steps = segmentSliderKeySteps(modifier, m_ws.editor.visibleRows, s.segmentCount);
        slider->setPageStep(steps.page);
        slider->setSingleStep(steps.line);
        return false; // the slider moves by the steps just set
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        if (m_valueSlider->isVisible())
            m_valueSlider->setFocus();
        return true;
    }
    if (const int digit = digitOf(event); digit >= 0) {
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
    if (key == Qt::Key_Escape) {
        typed->hide();
        typed->clear();
        return true;
    }
    return false;
}

void EditorController::commitTypedSegment()
{
    QLineEdit* typed = m_grid->typedSegment();
    const int n = typedSegmentNumber(typed->text());
    typed->hide();
    typed->clear();
    if (n > 0)
        moveToSegment(n);
}

// ---------------------------------------------------------------- editor panel

void EditorController::LoadSegmentIntoEditor(int n)
{
    if (!m_ws.session.tableShown)
        return;
    EditorState& e = m_ws.editor;
    e.editorLoading = true;
    const SegmentRecord record = m_editor.loadSegment(n);
    m_buffer->showFields(m_editor.fields());
    m_buffer->setEditable(record.isRegular());
    {
        const QSignalBlocker block(m_grid->segmentSlider());
        m_grid->segmentSlider()->setValue(m_ws.session.segmentInEditor);
    }
    followEditorWithValueSlider();
    e.editorLoading = false;
    MarkActiveRow();
    if (!m_handlingGridClick)
        SendEditorSegment();
}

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

bool EditorController::CommitEditorToRecord(int n)
{
    if (!m_ws.session.tableShown)
        return false;
    return m_editor.commitToRecord(n);
}

void EditorController::CloseEditBoxes()
{
    if (m_entry->isVisible())
        commitEntry();
    for (const char* name : {"fraSelctSegs", "fraSelctPort", "fraOpenNew", "fraPrintSetup", "fraChngTIrate"})
        hideDialog(name);
    m_valueSlider->hide();
    m_buffer->setHintShown(true);
    m_entry->hide();
    m_entry->clear();
    m_ws.editor.setAllMode = false;
    m_ws.editor.editingParam = -1;
    m_grid->setSetAllActive(0);
}

bool EditorController::CloseAuxEditors()
{
    hideDialog("fraRevDocs");
    return m_hooks.closeAuxEditors && m_hooks.closeAuxEditors();
}

const SegmentRecord& EditorController::encodeEditorSegment()
{
    const SegmentRecord& work = m_editor.encode();
    const auto bytes = work.deviceBytes();
    emit editorSegmentEncoded(QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return work;
}

void EditorController::SendEditorSegment()
{
    m_editor.encode();
    sendEncodedSegment();
}

void EditorController::sendEncodedSegment()
{
    const EditorState& e = m_ws.editor;
    const auto bytes = e.work.deviceBytes();
    emit editorSegmentEncoded(QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    m_ws.realtime.sendLiveSegment(bytes, e.finishRowHighlighted ? LiveRow::Finish : LiveRow::Start,
                                  e.liveSendSuppressed());
}

void EditorController::MarkActiveRow()
{
    EditorState& e = m_ws.editor;
    e.finishRowHighlighted = e.finishRowActive();
    m_buffer->markActiveRow(e.finishRowHighlighted, m_editor.fields());
}

void EditorController::commitAndCloseEditors()
{
    if (m_entry->isVisible())
        commitEntry();
    if (m_ws.session.tableShown)
        CommitEditorToRecord(m_ws.session.segmentInEditor);
    CloseEditBoxes();
    CloseAuxEditors();
}

void EditorController::hideDialog(const char* name)
{
    if (QWidget* dialog = m_window.findChild<QWidget*>(QString::fromLatin1(name)))
        dialog->hide();
}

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
    if (param == 0) {
        m_valueSlider->hide();
        if (m_grid->segmentSlider()->isVisible())
            m_grid->segmentSlider()->setFocus();
    } else if (m_buffer->field(param)->isEnabled()) {
        configureValueSlider(param);
        placeValueSlider(param, false);
        m_buffer->setHintShown(false);
        if (kindOfParam(param) != ValueKind::Time)
            MarkActiveRow();
        m_valueSlider->show();
        m_valueSlider->raise();
        m_valueSlider->setFocus();
        e.editingParam = param;
    }
    if ((fromGrid && segmentChanged) || !alreadyActive)
        SendEditorSegment();
}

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
    m_valueSlider->setFixedWidth(twipsToPixels(config.widthTwips));
    fields.text[param] = clampFieldForEditing(kind, fields.text[param]);
    m_buffer->setFieldText(param, fields.text[param]);
    m_valueSlider->setValue(sliderValueFromField(kind, fields.text[param]));
    m_openingEditing = false;
    m_dragStep = m_valueSlider->pageStep();
}

void EditorController::placeValueSlider(int param, bool underSetAll)
{
    m_valueSlider->adjustSize();
    const int width = m_valueSlider->width();
    const int height = m_valueSlider->sizeHint().height();
    QPoint at;
    if (underSetAll) {
        QLabel* button = m_grid->setAllLabel(param);
        const QPoint bottom = button->mapTo(m_area, QPoint(button->width() / 2, button->height()));
        at = QPoint(bottom.x() - width / 2, bottom.y() + 2);
    } else {
        const ValueKind kind = kindOfParam(param);
        QLabel* field = m_buffer->field(kind == ValueKind::Pitch ? 5 : param);
        const int left = field->mapTo(m_area, QPoint(0, 0)).x() - twipsToPixels(sliderOffsetTwips(kind));
        QWidget* strip = m_buffer->sliderStrip();
        const QPoint stripTop = strip->mapTo(m_area, QPoint(0, 0));
        at = QPoint(left, stripTop.y() + (strip->height() - height) / 2);
        // Kept over the strip of its own panel, clear of the option boxes.
        at.setX(std::clamp(at.x(), stripTop.x(), std::max(stripTop.x() + strip->width() - width, stripTop.x())));
    }
    at.setX(std::clamp(at.x(), 0, std::max(m_area->width() - width, 0)));
    m_valueSlider->setGeometry(at.x(), at.y(), width, height);
    // The entry box beside the slider's right end, or its left end when there is no room.
    int right = m_area->width();
    if (!underSetAll) {
        QWidget* strip = m_buffer->sliderStrip();
        right = strip->mapTo(m_area, QPoint(strip->width(), 0)).x();
    }
    int entryX = at.x() + width + 4;
    if (entryX + m_entry->width() > right)
        entryX = std::max(at.x() - m_entry->width() - 4, 0);
    m_entry->move(entryX, at.y() + (height - m_entry->sizeHint().height()) / 2);
}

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
    if (!param || *param == Param::Number)
        return;
    const ValueKind kind = kindOf(*param);
    if (kind == ValueKind::Pitch)
        MarkActiveRow();

    // In set-all mode the editor's own segment changes only when it is selected.
    bool editorChanges = true;
    if (e.setAllMode) {
        m_editor.applyToSelection(sliderValueText(kind, value));
        const SegmentRange range = m_editor.clampedSelection();
        editorChanges = s.segmentInEditor >= range.start && s.segmentInEditor <= range.finish;
    }
    if (editorChanges) {
        const SegmentEditor::ValueChange change = m_editor.changeValue(*param, value);
        m_buffer->setFieldText(index(*param), change.text);
        if (change.sendable)
            sendEncodedSegment();
    }
    showStoredChange();
}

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
    return e.editingParam >= 1 ? e.editingParam : e.currentParam;
}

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
    return range.start == range.finish ? QString::number(range.start)
                                       : QStringLiteral("%1-%2").arg(range.start).arg(range.finish);
}

void EditorController::recordValueChange()
{
    // A drag or a run of key repeats on one field of one segment is one step.
    const int param = sliderParam();
    if (m_ws.editor.setAllMode) {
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

void EditorController::commitEntry()
{
    const int param = sliderParam();
    const std::optional<int> value = entryCommitValue(kindOfParam(param), m_entry->text());
    m_entry->clear();
    if (!value)
        return;
    m_entry->hide();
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
    for (const QChar typed : event->text()) {
        if (typed.isPrint()) {
            emit valueSliderKeyTyped(typed);
            if (m_hooks.valueSliderKeyTyped)
                m_hooks.valueSliderKeyTyped(typed);
        }
    }
    const int key = event->key();
    if (key == Qt::Key_Equal || event->text() == QStringLiteral("=")) {
        const int partner = partnerParam(param);
        if (!e.setAllMode && partner > 0)
            m_valueSlider->setValue(sliderValueFromField(kind, m_editor.fields().text[partner]));
        return true;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        m_dragStep = stepSize(kind, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
        m_valueSlider->setSingleStep(m_dragStep);
        const int direction = key == Qt::Key_Right ? 1 : -1;
        m_valueSlider->setValue(m_valueSlider->value() + direction * m_dragStep);
        return true;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        if (m_grid->segmentSlider()->isVisible())
            m_grid->segmentSlider()->setFocus();
        else
            m_grid->grid()->setFocus();
        return true;
    }
    const QString text = event->text();
    if (text.size() == 1 && (digitOf(event) >= 0 || text[0] == u'.')) {
        if (const std::optional<QString> next = typeIntoEntry(kind, m_entry->text(), text[0]))
            showEntry(*next);
        return true;
    }
    if (key == Qt::Key_Backspace) {
        QString current = m_entry->text();
        current.chop(1);
        m_entry->setText(current);
        return true;
    }
    if (key == Qt::Key_Escape) {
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
    MarkActiveRow();
    m_grid->setSetAllActive(param);
    m_valueSlider->show();
    m_valueSlider->raise();
    m_valueSlider->setFocus();
    e.editingParam = param;
}

void EditorController::onStartFinishClicked(int param)
{
    CloseEditBoxes();
    m_ws.editor.currentParam = param;
    MarkActiveRow();
    SendEditorSegment();
}

void EditorController::applyOptionChange()
{
    if (m_entry->isVisible())
        commitEntry();
    CloseEditBoxes();
    CloseAuxEditors();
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
    m_editor.writeOptionOverSelection(element, !m_editor.fields().checked[element]);
    applyOptionChange();
    m_window.recordSessionEdit(tr("option \"%1\" over %2").arg(optionCaption(element), selectionText()));
}

void EditorController::onSoundTableClicked(int table)
{
    if (m_ws.editor.editorLoading)
        return;
    m_editor.fields().soundTable = table;
    SendEditorSegment();
    // Stored at once like every other change of the editor.
    if (m_ws.session.tableShown) {
        CommitEditorToRecord(m_ws.session.segmentInEditor);
        FillGridRows(m_ws.session.segmentInEditor);
        m_window.recordSessionEdit(tr("sound table %1 of segment %2").arg(table + 1).arg(m_ws.session.segmentInEditor));
    }
}

bool EditorController::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_valueSlider) {
        if (type == QEvent::KeyPress)
            return valueSliderKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::MouseButtonPress)
            valueSliderPressed(static_cast<QMouseEvent*>(event)->button());
        else if (type == QEvent::FocusOut && m_entry->isVisible() && focusMovedInWindow(event))
            commitEntry();
        return false;
    }
    if (watched == m_segmentSliderFiltered) {
        if (type == QEvent::KeyPress)
            return segmentSliderKey(static_cast<QKeyEvent*>(event));
        if (type == QEvent::MouseButtonPress) {
            CloseEditBoxes();
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            const SliderButton which = button == Qt::LeftButton ? SliderButton::Left
                                       : button == Qt::RightButton ? SliderButton::Right
                                                                   : SliderButton::Other;
            m_grid->segmentSlider()->setPageStep(segmentSliderPageStep(which, m_ws.session.segmentCount));
            m_grid->segmentSlider()->setSingleStep(1);
        } else if (type == QEvent::FocusOut && m_grid->typedSegment()->isVisible() && focusMovedInWindow(event)) {
            commitTypedSegment();
        }
        return false;
    }
    if ((watched == m_area || watched == m_buffer) && type == QEvent::MouseButtonPress)
        CloseEditBoxes(); // a click on the background ends the editing
    return QObject::eventFilter(watched, event);
}

EditorController* installEditorUi(MainWindow& window)
{
    return new EditorController(window);
}

EditorController* findEditorController(MainWindow& window)
{
    return window.findChild<EditorController*>(QStringLiteral("editorController"));
}

} // namespace corvane::ui
