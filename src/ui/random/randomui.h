#pragma once
// The random commands of the main window: "Randomize Selected Segments"
// (mnuRndmSegs, enabled while a session is shown) and "Random Preferences..."
// (mnuEditRndmPrefs, the dialog frmEditRndmPrefs).

#include <QObject>

namespace corvane::ui {

class MainWindow;

class RandomUi : public QObject {
    Q_OBJECT
public:
    explicit RandomUi(MainWindow& window);

    // RandomizeSegments over the selection, one undo step, the table redrawn
    // (which re-sends the editor's segment while real-time viewing is on).
    void randomizeSegments();
    // Opens the preference dialog modally over the window.
    void editPreferences();

private:
    MainWindow& m_window;
};

// Adds the commands to the window (once, from main()).
RandomUi* installRandomUi(MainWindow& window);

} // namespace corvane::ui
