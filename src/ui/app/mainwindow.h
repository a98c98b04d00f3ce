#pragma once
// The main window frmSegEdit as a frame: menus, the toolbar lblFakeToolBar, the
// title label, the new-session panel fraOpenNew and a central area. Subsystems
// plug into it through installers (see src/app/main.cpp): they connect the menu
// actions they implement, fill the hooks below and add panels to the areas.
//
// Menu actions carry their control names as objectName ("mnuCopy", ...).
// An action no subsystem has implemented stays disabled.

#include "app/workspace.h"

#include <QMainWindow>
#include <QSet>
#include <array>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QProgressBar;
class QHBoxLayout;
class QFrame;

namespace corvane::ui {

class RecentSessions;
class WindowStatus;

// Hooks the frame calls; each is filled by the subsystem that owns the behaviour.
struct MainWindowHooks {
    // Session manager (file dialogs). Each returns true when the user went through.
    std::function<bool()> openSessionDialog;   // OpenSession step 1
    std::function<bool()> saveSessionAsDialog; // SaveSessionAs step 2-3
    std::function<void()> deleteSessionDialog; // mnuDelSeshn
    std::function<void()> renameSessionDialog; // mnuRename

    // Segment editor: commit a pending entry and write the editor into its record,
    // then CloseEditBoxes and CloseAuxEditors (before toolbar and file commands).
    std::function<void()> commitAndCloseEditors;
    // Show the session (grid, slider, editor, totals) after open/close/structure change.
    std::function<void()> showSessionTable;

    // Close the serial port (Exit and close handling).
    std::function<void()> closeSerialPort;
    // Called once the window has been shown and every installer has run.
    std::vector<std::function<void()>> afterStartUp;
    // Called at close handling before the settings are written, so each subsystem
    // can put its state into workspace.settings.
    std::vector<std::function<void()>> beforeSettingsWritten;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kToolbarCount = 12;

    explicit MainWindow(Workspace& workspace, QWidget* parent = nullptr);
    ~MainWindow() override;

    Workspace& workspace() { return m_workspace; }
    MainWindowHooks& hooks() { return m_hooks; }

    // The menu action with this objectName (nullptr if there is none).
    QAction* action(const QString& objectName) const;
    QMenu* menu(const QString& objectName) const; // "mnuFile", "mnuEdit", "mnuSerial", "mnuTools", "mnuRandom", "mnuHelp"

    // Marks an action as implemented; its enabling then follows `enabledWhen`
    // (default: always) every time refreshCommands() runs.
    void implement(const QString& objectName, std::function<bool()> enabledWhen = {});
    bool isImplemented(const QString& objectName) const { return m_implemented.contains(objectName); }

    // Toolbar element i (lblFakeToolBar(i)); clicks arrive as toolbarClicked.
    QLabel* toolbarLabel(int index) const { return m_toolbar[index]; }
    // Enables a toolbar element; a disabled element ignores clicks and is greyed.
    void setToolbarEnabled(int index, bool enabled);
    bool isToolbarEnabled(int index) const;
    // Registers the command of toolbar element i and its enabling rule.
    void implementToolbar(int index, std::function<void(Qt::MouseButton)> command,
                          std::function<bool()> enabledWhen = {});

    // Layout areas for the panels of the subsystems.
    QVBoxLayout* sessionArea() const { return m_sessionArea; }   // grid and editor (shown with the table)
    // Read-only panels stacked under the session table (buffer codes, sensors),
    // each shown only while its menu item is checked.
    QVBoxLayout* sidePanelArea() const { return m_sideArea; }
    QVBoxLayout* dialogArea() const { return m_dialogArea; }     // small floating panels (fraSelctPort, ...)
    QLabel* titleLabel() const { return m_titleLabel; }
    // The title bar and the status bar (port, readings, short notes).
    WindowStatus* windowStatus() const { return m_status; }
    RecentSessions* recentSessions() const { return m_recent; }

    // The progress panel fraProgBar1 (ProgressBar1a, Label3a, lblFile2Conv1), shared
    // by the runs of segments and the conversion of old files; hidden at rest.
    QFrame* progressPanel() const { return m_progressPanel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* progressText() const { return m_progressText; }
    QLabel* progressFileLabel() const { return m_progressFile; }

    // A further condition ANDed into the enabling of an action or toolbar element,
    // whoever implements it (the items the device link disables while the port is open).
    void addEnablingCondition(const QString& objectName, std::function<bool()> condition);
    void addToolbarCondition(int index, std::function<bool()> condition);

    // A panel appeared: the window grows (as far as the screen allows) until every
    // panel has at least its minimum height, instead of squeezing the editor.
    void growToFitPanels();

    // Re-evaluates the enabling of every implemented action and toolbar element
    // and the title; called after every command.
    void refreshCommands();

    // The file commands of the session life cycle, callable from tests and installers.
    void newSession();                 // mnuNewFile: show fraOpenNew
    bool createNewSession();           // cmdNewSegs
    void openSession();                // mnuOpenFile
    void openSessionFile(const QString& path); // a file named on the command line
    void saveSession();                // mnuSaveFile
    bool saveSessionAs();              // mnuSaveAs
    bool closeSession();               // mnuCloseFile
    void launchFactorySessions();      // mnuLoadSeshns
    void exitProgram();                // mnuExit

    // Base folder of the factory-session launcher ("C:\Program Files" on Windows).
    void setFactoryBaseFolder(const QString& folder) { m_factoryBase = folder; }

    // Places the window from the settings (1/1440 inch) and clamps to the screen.
    void applyWindowSettings();

    // A command changed the session: the undo history takes it as one step
    // named by `text`; steps with the same non-empty mergeKey in a row merge.
    void recordSessionEdit(const QString& text, const QString& mergeKey = {}) { emit sessionEdited(text, mergeKey); }

signals:
    void toolbarClicked(int index, Qt::MouseButton button);
    void sessionEdited(const QString& text, const QString& mergeKey);
    // The session was opened, closed, renamed or restructured.
    void sessionShown();
    void sessionClosed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildNewSessionPanel();
    void buildProgressPanel();
    QAction* addAction(QMenu* menu, const QString& objectName, const QString& text,
                       const QKeySequence& shortcut = {});
    void runToolbar(int index, Qt::MouseButton button);
    void implementFileCommands();
    void afterSessionChange();

    Workspace& m_workspace;
    MainWindowHooks m_hooks;
    std::map<QString, QAction*> m_actions;
    std::map<QString, QMenu*> m_menus;
    std::map<QString, std::function<bool()>> m_enabledWhen;
    QSet<QString> m_implemented;
    std::array<QLabel*, kToolbarCount> m_toolbar{};
    std::array<std::function<void(Qt::MouseButton)>, kToolbarCount> m_toolbarCommands{};
    std::array<std::function<bool()>, kToolbarCount> m_toolbarEnabledWhen{};
    std::array<bool, kToolbarCount> m_toolbarEnabled{};
    std::map<QString, std::vector<std::function<bool()>>> m_extraConditions;
    std::array<std::vector<std::function<bool()>>, kToolbarCount> m_toolbarExtraConditions{};
    QLabel* m_titleLabel = nullptr;
    QFrame* m_progressPanel = nullptr;   // fraProgBar1
    QProgressBar* m_progressBar = nullptr; // ProgressBar1a
    QLabel* m_progressText = nullptr;    // Label3a
    QLabel* m_progressFile = nullptr;    // lblFile2Conv1
    QFrame* m_newSessionPanel = nullptr; // fraOpenNew
    QLineEdit* m_numNewSegs = nullptr;   // txtNumNewSegs
    QVBoxLayout* m_sessionArea = nullptr;
    QVBoxLayout* m_sideArea = nullptr;
    QVBoxLayout* m_dialogArea = nullptr;
    QWidget* m_sessionPanel = nullptr;
    QString m_factoryBase;
    bool m_closing = false;
    WindowStatus* m_status = nullptr;
    RecentSessions* m_recent = nullptr;
};

// 1/1440 inch <-> device-independent pixels through the screen's logical DPI.
int twipsToPixels(double twips);
int pixelsToTwips(double pixels);

} // namespace corvane::ui
