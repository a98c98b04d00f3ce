#pragma once
// The main window's file commands through the session manager dialog: Open,
// Save As, Delete and Rename (the frame's hooks), the session manager itself
// (mnuSeshnUtes, its include-file twin mnuSeshnIncFile and toolbar element 6),
// and the old-format conversion (mnuConvFormat and toolbar element 10) with its
// progress panel fraProgBar1.

#include "ui/manager/filemanagerdialog.h"

#include <QObject>
#include <functional>

class QFrame;

namespace corvane::ui {

class MainWindow;

struct FileManagerResult {
    bool accepted = false;      // closed by its action, not by Cancel
    bool conversionListBuilt = false;
};

// Shows the dialog modally over the window with the caller's set-up, then
// clears AbortWaits, which closing the dialog set. `prepare` runs on the
// dialog before it is shown (a caller's extra set-up).
FileManagerResult runFileManager(MainWindow& window, const FileManagerSetup& setup,
                                 const std::function<void(FileManagerDialog&)>& prepare = {});

class ManagerUi : public QObject {
    Q_OBJECT
public:
    explicit ManagerUi(MainWindow& window);

    // mnuSeshnUtes: the unsaved-changes question, the port at 19200 unless an
    // include file is being made, then the dialog in its album mode.
    void openSessionManager();
    // mnuSeshnIncFile: the same with the include-file flag set.
    void openIncludeFileManager();
    // mnuConvFormat: ConvertOldSessions.
    void convertOldSessions();
    // mnuConvrtSX and toolbar element 10 in the hidden tools mode: "Convert to binary".
    void convertSxFile();
    // mnuUpLoadData: "UpLoad Code" with the send panel, the port at 19200.
    void uploadCode();

    QFrame* conversionPanel() const;

private:
    bool openSessionDialog();
    bool saveSessionAsDialog();
    void deleteSessionDialog();
    void renameSessionDialog();
    QString startFolderForOpenSession() const;

    MainWindow& m_window;
};

// Fills the frame's file hooks and implements the session manager and the
// conversion commands. The returned object is owned by the window.
ManagerUi* installManagerUi(MainWindow& window);

} // namespace corvane::ui
