#pragma once
// The sound tables in the main window: the menu entry mnuSndTable and toolbar
// element 7 open frmWaveGen; the program's current sound table block, sound
// file name and folder live here for the whole run; the session manager dialog
// serves the sound file commands and the upload.

#include "link/devicelink.h"
#include "sound/soundfileactions.h"

#include <QObject>
#include <functional>

namespace corvane::ui {

class MainWindow;
class TablePlayer;
class WaveGenDialog;

class SoundUi : public QObject {
    Q_OBJECT
public:
    // hiddenToolsMode: read each time the window opens (the fifth button).
    SoundUi(MainWindow& window, std::function<bool()> hiddenToolsMode);

    SoundFileState& sound() { return m_sound; }
    // The player the window uses; null: the system's audio output.
    void setPlayer(TablePlayer* player) { m_player = player; }

    // mnuSndTable: shows frmWaveGen modally and unloads it afterwards.
    void openWaveGenerator();
    // The window, made as mnuSndTable makes it (for tests and screenshots).
    std::unique_ptr<WaveGenDialog> makeWaveGenerator();

    // The session manager dialog in its three sound modes.
    bool openSoundFileDialog();   // "Open sound table file", "Open Table"
    bool saveSoundFileAsDialog(); // "Save sound file as ...", "Save Table As"
    void sendSoundTablesDialog(); // "Send Sound files to Corvane", "Send Sound Data"

private:
    MainWindow& m_window;
    DeviceLink& m_link; // the workspace's one link
    std::function<bool()> m_hiddenToolsMode;
    SoundFileState m_sound;
    TablePlayer* m_player = nullptr;
};

// Installs the sound commands into the window; uploads go through the
// workspace's device link. The returned object is owned by the window. Without
// a hidden tools mode flag the mode counts as off.
SoundUi* installSoundUi(MainWindow& window, std::function<bool()> hiddenToolsMode = {});

} // namespace corvane::ui
