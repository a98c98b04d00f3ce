#pragma once
// The session timeline in the main window: the panel fraTimeline under the
// session table, shown while a session is open and "View Session Timeline"
// (mnuViewTimeline, in the menu beside the other view items) is checked; its
// state is kept in the settings file.
//
// Links with the grid, both ways:
// - a click on the graph puts that segment in the editor, a drag selects a
//   range (widened over biofeedback pairs as the grid widens it);
// - the editor's segment and the selected range are highlighted on the graph,
//   and the graph follows the grid when it scrolls. The editor has no signal
//   for these, so the panel compares them on a short timer while it is shown.
// Every change to the session (a value, a structural edit, undo, randomize)
// redraws the graph and checks the session again.
//
// With real-time viewing on, a segment about to be sent that flickers at
// 15-25 Hz shows the warning lblFlickerWarning above the editor; the segment
// is sent all the same: the user decides.

#include "ui/timeline/timelinepanel.h"

#include <QObject>
#include <QTimer>

class QAction;
class QLabel;

namespace corvane::ui {

class EditorController;
class MainWindow;

class TimelineUi : public QObject {
    Q_OBJECT
public:
    TimelineUi(MainWindow& window, EditorController& editor);

    TimelinePanel* panel() const { return m_panel; }
    QAction* viewAction() const { return m_view; }
    QLabel* flickerWarning() const { return m_warning; }

    // Reads the session and redraws at once (otherwise this waits for the
    // event loop, so that a run of record writes redraws once).
    void refreshNow();
    // Takes over the editor's segment, the selection and the grid's scrolling.
    void followEditor();

private:
    void scheduleRefresh();
    void updateShown();
    void toggleShown();
    void onGraphClicked(int segment);
    void onGraphRange(int first, int last);
    void onEditorSegmentEncoded();

    struct EditorSnapshot {
        int editor = 0, start = 0, finish = 0, top = 0, count = 0;
        bool operator==(const EditorSnapshot&) const = default;
    };

    MainWindow& m_window;
    EditorController& m_editor;
    TimelinePanel* m_panel = nullptr;
    QAction* m_view = nullptr;
    QLabel* m_warning = nullptr;
    QTimer m_follow;
    EditorSnapshot m_seen;
    bool m_refreshPending = false;
};

TimelineUi* installTimelineUi(MainWindow& window, EditorController& editor);
TimelineUi* findTimelineUi(MainWindow& window);

} // namespace corvane::ui
