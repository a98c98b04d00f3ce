/*
 * Connects the segment editor core to the main window. The constructor builds the editor area
 * (BufferPanel above a GridPanel backed by a SessionGridModel), the floating value slider HSlider1
 * with its read-only entry box, and the repeat/delay panel. It then connects panel and grid
 * signals to handlers and registers window hooks and a pacing duty. State shared with the core
 * lives in the workspace's EditorState: handlers write currentParam, currentButton, dragInProgress
 * and setAllMode there, and sends read work and finishRowHighlighted. eventFilter routes slider
 * keys and presses, and a press on the background ends editing.
 */
#include "ui/editor/editorcontroller.h"

#include "editor/sessiongrid.h"
#include "editor/sessiongridmodel.h"
#include "editor/valuekind.h"
#include "ui/app/mainwindow.h"
#include "ui/editor/bufferpanel.h"
#include "ui/editor/editorinput.h"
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

// m_editor is built from m_ws's document and editor state. This works because m_ws is declared
// before m_editor in the class and is therefore initialised first.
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
    m_gridModel = new SessionGridModel(m_ws.document, m_ws.editor, this);
    m_grid->setModel(m_gridModel);
    layout->addWidget(m_buffer);
    layout->addWidget(m_grid, 1);
    window.sessionArea()->addWidget(m_area);
    // With this filter installed on the area and the buffer panel, a mouse press on their
    // background closes the edit boxes (see eventFilter).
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
    // The box never takes focus and is read-only, so it cannot be typed into; it only displays
    // text the controller puts in it.
    m_entry->setFocusPolicy(Qt::NoFocus);
    m_entry->setReadOnly(true);
    m_entry->setAlignment(Qt::AlignCenter);
    m_entry->setFixedWidth(twipsToPixels(700));
    m_entry->hide();

    m_repeat = new RepeatDelayPanel(m_ws.settings, &window);
    window.dialogArea()->addWidget(m_repeat);

    // A stored row count outside kMinVisibleRows..kMaxVisibleRows is clamped into range before the
    // editor state uses it; a stored 40, for instance, becomes kMaxVisibleRows.
    m_rowsWanted = std::clamp(m_ws.settings.visibleRows, kMinVisibleRows, kMaxVisibleRows);
    m_ws.editor.visibleRows = m_rowsWanted;

    // Grid
    connect(m_grid, &GridPanel::cellPressed, this, &EditorController::onCellPressed);
    connect(m_grid, &GridPanel::cellDragged, this, &EditorController::onCellDragged);
    connect(m_grid, &GridPanel::cellReleased, this, &EditorController::onCellReleased);
    connect(m_grid, &GridPanel::cellClicked, this, &EditorController::onCellClicked);
    connect(m_grid, &GridPanel::gridKey, this, &EditorController::onGridKey);
    connect(m_grid, &GridPanel::rowsShownChanged, this, &EditorController::onGridRowsShownChanged);
    // The press only records which parameter and mouse button were involved; the following
    // setAllClicked then opens set-all editing.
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
    // Start passes 1 and Finish passes 6, the first field of each row (the flash rate in field 0
    // belongs to neither row's first column).
    connect(m_buffer, &BufferPanel::startClicked, this, [this] { onStartFinishClicked(1); });
    connect(m_buffer, &BufferPanel::finishClicked, this, [this] { onStartFinishClicked(6); });
    connect(m_buffer, &BufferPanel::optionClicked, this, &EditorController::onOptionClicked);
    connect(m_buffer, &BufferPanel::optionRightPressed, this, &EditorController::onOptionRightPressed);
    connect(m_buffer, &BufferPanel::soundTableClicked, this, &EditorController::onSoundTableClicked);
    // A right press writes the table over the whole selection, checks the button visibly (it was
    // not toggled by the right press), runs the same handling as a left click, and records the
    // edit for the session.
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
    // These hooks let the main window commit and refresh the editor without knowing about this
    // controller.
    hooks.commitAndCloseEditors = [this] { commitAndCloseEditors(); };
    hooks.showSessionTable = [this] { showSessionTable(); };
    hooks.beforeSettingsWritten.push_back([this] {
        // The rows shown are what the window opens with next time.
        m_ws.settings.visibleRows = m_rowsWanted;
    });
    // Resetting the fit state makes the next session fit the window again. A maximized or
    // minimized window is left alone. Otherwise the layouts are activated first so sizeHint
    // already reflects the removed table; the width is kept.
    connect(&window, &MainWindow::sessionClosed, this, [this] {
        CloseEditBoxes();
        m_fittedOnce = false;
        m_fitHeight = -1;
        // Without the table the window shrinks back to its menus and toolbar.
        if (m_window.isMaximized() || m_window.isMinimized())
            return;
        if (QLayout* central = m_window.centralWidget()->layout())
            central->activate();
        m_window.layout()->activate();
        m_window.resize(m_window.width(), m_window.sizeHint().height());
    });
    QAction* repeatDelay = window.action(QStringLiteral("mnuSegRepeatDelay"));
    // Pending edits are committed and the floating editors closed before the repeat/delay panel
    // opens.
    connect(repeatDelay, &QAction::triggered, this, [this] {
        commitAndCloseEditors();
        m_repeat->open();
    });
    window.implement(QStringLiteral("mnuSegRepeatDelay"));
    m_ws.link.setDuty(PacingDuty::SetAllBlink, [this] { blinkSetAllButton(); });
}

EditorController::~EditorController() = default;

// Does nothing while no table is shown. editorLoading stays set while the fields and the value
// slider are updated, and is cleared before the row marking and the send. The segment slider is
// moved under a signal blocker so it does not re-enter onSegmentSliderChanged and load the segment
// a second time.
void EditorController::LoadSegmentIntoEditor(int n)
{
    if (!m_ws.session.tableShown)
        return;
    EditorState& e = m_ws.editor;
    e.editorLoading = true;
    const SegmentRecord record = m_editor.loadSegment(n);
    m_buffer->showFields(m_editor.fields());
    // A session the user may not write is shown, not edited.
    m_buffer->setEditable(record.isRegular() && !m_ws.session.readOnly);
    {
        const QSignalBlocker block(m_grid->segmentSlider());
        m_grid->segmentSlider()->setValue(m_ws.session.segmentInEditor);
    }
    followEditorWithValueSlider();
    e.editorLoading = false;
    MarkActiveRow();
    // The send is skipped while a grid click is being handled.
    if (!m_handlingGridClick)
        SendEditorSegment();
}

// Returns false while no table is shown; otherwise returns the core's result for record n.
bool EditorController::CommitEditorToRecord(int n)
{
    if (!m_ws.session.tableShown)
        return false;
    return m_editor.commitToRecord(n);
}

// A visible entry is committed before the box is cleared, so a typed value is not lost. Named
// dialogs are hidden only if findChild finds them. Set-all mode, editingParam (−1) and the grid's
// set-all button (0) are reset together.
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
    describeValueSlider(); // no field stands out any more
}

// Returns true only when the hook is set and reports that an editor committed its record;
// fraRevDocs is hidden either way.
bool EditorController::CloseAuxEditors()
{
    hideDialog("fraRevDocs");
    return m_hooks.closeAuxEditors && m_hooks.closeAuxEditors();
}

// Publishes the encoded bytes but does not pass them to RealtimeViewing. The returned reference is
// the core's work record, so it changes with the next encode.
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

// Reads EditorState::work, so it must run after an encode, as SendEditorSegment does. The row
// comes from finishRowHighlighted, which MarkActiveRow sets.
void EditorController::sendEncodedSegment()
{
    const EditorState& e = m_ws.editor;
    const auto bytes = e.work.deviceBytes();
    emit editorSegmentEncoded(QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    m_ws.realtime.sendLiveSegment(bytes, e.finishRowHighlighted ? LiveRow::Finish : LiveRow::Start,
                                  e.liveSendSuppressed());
}

// Stores the decision in the editor state, so that later sends use the same row the panel
// highlights.
void EditorController::MarkActiveRow()
{
    EditorState& e = m_ws.editor;
    e.finishRowHighlighted = e.finishRowActive();
    m_buffer->markActiveRow(e.finishRowHighlighted, m_editor.fields());
}

// The entry is committed first so a typed value reaches the editor before the editor is written
// into its record; only then are the boxes closed.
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

// Value slider: key presses may be consumed by valueSliderKey. Presses are only noted, and a focus
// loss inside the window commits a visible entry. Segment slider: a press closes the edit boxes
// and sets the page step for the pressing button and the segment count, with single step 1. Both
// branches return false for presses, so the slider still handles them.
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

// Finds the controller by the object name set in the constructor; findChild returns null if
// installEditorUi has not run.
EditorController* findEditorController(MainWindow& window)
{
    return window.findChild<EditorController*>(QStringLiteral("editorController"));
}

} // namespace corvane::ui
