#pragma once
// The segment editor and the session grid of the main window: the steps of
// ShowSegment, FillGridRows, UpdateTimeTrack, LayoutMainWindow and of the value
// editing, each calling into the editor core (SegmentEditor, sessiongrid.h).
//
// Interfaces for other parts of the program:
// - SendEditorSegment(): re-encodes the editor segment, publishes the twelve
//   device bytes (editorSegmentEncoded) and hands them, with the highlighted
//   row, to the workspace's RealtimeViewing, which decides whether they go out.
// - the signal valueSliderKeyTyped: every character typed on the value slider
//   HSlider1.
// - the signals biofeedbackRecordClicked / supplementalRecordClicked: a grid
//   click on a special record (the record number of the pair's first record,
//   or of the supplemental one).
// - hooks().closeAuxEditors: commit and hide the auxiliary editors; returns
//   whether one of them committed its record (nothing happens while unset).

#include "app/workspace.h"
#include "editor/segmenteditor.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QLineEdit;
class QSlider;
class QWidget;

namespace corvane {
class SessionGridModel;
}

namespace corvane::ui {

class BufferPanel;
class GridPanel;
class MainWindow;
class RepeatDelayPanel;

// A question the editor asks whoever owns the auxiliary editors; an answer
// cannot come back through a signal.
struct EditorHooks {
    std::function<bool()> closeAuxEditors;
};

class EditorController : public QObject {
    Q_OBJECT
public:
    explicit EditorController(MainWindow& window);
    ~EditorController() override;

    EditorHooks& hooks() { return m_hooks; }
    SegmentEditor& editor() { return m_editor; }
    GridPanel* gridPanel() const { return m_grid; }
    BufferPanel* bufferPanel() const { return m_buffer; }
    QSlider* valueSlider() const { return m_valueSlider; }
    QLineEdit* entryBox() const { return m_entry; }
    int topSegment() const;
    SessionGridModel* gridModel() const { return m_gridModel; }
    // The segment a run plays now (0: none) is marked in the grid.
    void showPlayingSegment(int segment);

    // The operations other parts of the main window call.
    void ShowSegment(int n);
    void FillGridRows(int n);
    void UpdateTimeTrack();
    void LayoutMainWindow();
    void LoadSegmentIntoEditor(int n);
    bool CommitEditorToRecord(int n);
    void CloseEditBoxes();
    bool CloseAuxEditors();
    void SendEditorSegment();
    // SendEditorSegment without the send: the work record encoded and its device
    // bytes published (the run and the buffer code panel use it).
    const SegmentRecord& encodeEditorSegment();
    void MarkActiveRow();

    // The session was opened, closed or restructured: show it from the file.
    void showSessionTable();
    // A pending entry, the editor into its record, then the floating editors closed.
    void commitAndCloseEditors();
    // The editing of parameter p, as a click on its field (fromGrid: a grid click).
    void openParamEditing(int param, bool fromGrid = false, bool segmentChanged = false);
    // Set-all mode for parameter p, as a click on its set-all button.
    void openSetAllEditing(int param);
    // Pacing tick duty 4: the chosen set-all button blinks while set-all mode is on.
    void blinkSetAllButton();
    // Moves the editor to segment n through the segment slider.
    void moveToSegment(int n);

signals:
    void editorSegmentEncoded(const QByteArray& deviceBytes);
    void valueSliderKeyTyped(QChar typed);
    void biofeedbackRecordClicked(int record);
    void supplementalRecordClicked(int record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Grid
    void onCellPressed(int segment, int param, Qt::MouseButton button);
    void onCellDragged(int rowOffset);
    void onCellReleased(bool clickFollows);
    void onCellClicked(int segment, int param);
    void onGridKey(int key, Qt::KeyboardModifiers modifiers);
    void onSegmentSliderChanged(int value);
    bool segmentSliderKey(QKeyEvent* event);
    void commitTypedSegment();
    void onGridRowsShownChanged();
    void rememberRowsIfUserSized();
    void fitWindowToSession();
    void widenSelection();
    void setSelection(int start, int finish);

    // Value editing
    void configureValueSlider(int param);
    void followEditorWithValueSlider();
    void placeValueSlider(int param, bool underSetAll);
    void onValueSliderChanged(int value);
    bool valueSliderKey(QKeyEvent* event);
    void valueSliderPressed(Qt::MouseButton button);
    void commitEntry();
    void showEntry(const QString& text);
    // The value slider names its field, value and range (tool tip and status bar).
    void describeValueSlider();
    void noteOnStatusBar(const QString& text);
    void onStartFinishClicked(int param);
    void applyOptionChange();
    void onOptionClicked(int element);
    void onOptionRightPressed(int element);
    void onSoundTableClicked(int table);
    void hideDialog(const char* name);
    // After a value change: the undo step, the grid row and the totals.
    void showStoredChange();
    // The encoded editor segment (EditorState::work) published and handed to the live send.
    void sendEncodedSegment();
    void recordValueChange();
    QString selectionText() const;
    int sliderParam() const;

    MainWindow& m_window;
    Workspace& m_ws;
    SegmentEditor m_editor;
    EditorHooks m_hooks;
    QWidget* m_area = nullptr;
    BufferPanel* m_buffer = nullptr;
    GridPanel* m_grid = nullptr;
    SessionGridModel* m_gridModel = nullptr;
    QSlider* m_valueSlider = nullptr; // HSlider1
    // VSlider2 as the event filter knows it: compared by address only, since its
    // events can still arrive while the grid panel is being destroyed.
    const QObject* m_segmentSliderFiltered = nullptr;
    QLineEdit* m_entry = nullptr;     // txtBufferValu
    RepeatDelayPanel* m_repeat = nullptr;

    int m_anchor = 1;          // segment under the grid press
    int m_dragStep = 1;
    bool m_openingEditing = false;
    // A typed value was stored and no other key has come since: the next Up or
    // Down moves to the neighbouring segment at once.
    bool m_typedValueStored = false;
    bool m_handlingGridClick = false;
    bool m_fittedOnce = false;
    int m_fitHeight = -1;  // the window height the last fitting asked for
    int m_rowsWanted = 7;  // rows a session opens with, 3..25
    int m_blinkMs = 0;
};

// Builds the grid and the segment editor into the main window and connects them.
EditorController* installEditorUi(MainWindow& window);
EditorController* findEditorController(MainWindow& window);

} // namespace corvane::ui
