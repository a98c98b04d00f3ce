#pragma once
// The hidden tools mode in the main window: the code words typed on the value
// slider switch it, and with it toolbar element 10's caption and command, and
// the visibility of "Convert SX file to binary format" and "Make Session
// Include File". Other windows read EditorState::hiddenToolsMode.

#include "editor/hiddentools.h"

#include <QObject>

namespace corvane::ui {

class EditorController;
class MainWindow;

class HiddenToolsUi : public QObject {
    Q_OBJECT
public:
    HiddenToolsUi(MainWindow& window, EditorController& editor);

    void setMode(bool on);

private:
    MainWindow& m_window;
    HiddenToolsWords m_words;
};

HiddenToolsUi* installHiddenToolsUi(MainWindow& window, EditorController& editor);

} // namespace corvane::ui
