#pragma once
// frmFileManager: the one modal dialog behind every file command. The widgets
// carry the control names of the dialog (control arrays as name_index, e.g.
// "lstAlbum_0") and show the state of a FileManager, which does the work.

#include "app/workspace.h"
#include "manager/filemanager.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace corvane::ui {

// What a caller sets before showing the dialog.
struct FileManagerSetup {
    QString windowCaption = QStringLiteral("File Manager");
    QString pattern;             // filFM, e.g. "*.KR2;*.kro"
    QString actionCaption;       // cmdFileOption
    int widthTwips = 0;          // 0: the dialog's own width
    bool lockFileName = false;   // txtFM takes no typing
    QString fileText;            // txtFM at the start
    QString startFolder;         // dirFM at the start; empty: where the user works (FileManager::formLoad)
    bool showRename = false;     // frmRename
    bool showSendData = false;   // fraSendData
    bool showSoundList = false;  // fraSendSoundData
    bool showUpdateMessage = false; // lblUpdateMsg
};

class FileManagerDialog : public QDialog {
    Q_OBJECT
public:
    FileManagerDialog(Workspace& workspace, const FileManagerSetup& setup, QWidget* parent = nullptr);
    ~FileManagerDialog() override;

    FileManager& model() { return m_model; }

    // The progress panel fraProgBar ("Upload in Progress"), for the uploads
    // that run while the dialog is open.
    QGroupBox* progressPanel() const { return m_progressPanel; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* progressLabel() const { return m_progressLabel; }

    // dirFM change, as when the user picks a folder.
    void setFolder(const QString& path);
    // The files filFM shows (names in the folder matching the pattern).
    QStringList shownFiles() const;

public slots:
    void reject() override; // Escape and the window's close button act as cmdCancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBrowser();
    void buildRenamePanel();
    void buildAlbumPanel();
    void buildProgressPanel();
    void buildSendPanels();
    void connectControls();
    void handle(ActionOutcome outcome);
    void finish(int result);
    void showModel();
    void refreshFiles();
    void showUploadProgress(const UploadProgressView& view);

    Workspace& m_workspace;
    FileManager m_model;
    bool m_showing = false; // the widgets are being set from the model
    bool m_finished = false;

    QComboBox* m_drives = nullptr;         // drvFM (systems with drive letters)
    QTreeView* m_folders = nullptr;        // dirFM
    QFileSystemModel* m_folderModel = nullptr;
    QLabel* m_folderPath = nullptr;
    QListWidget* m_files = nullptr;        // filFM
    QLineEdit* m_fileName = nullptr;       // txtFM
    QPushButton* m_action = nullptr;       // cmdFileOption
    QPushButton* m_cancel = nullptr;       // cmdCancel
    QLabel* m_updateMessage = nullptr;     // lblUpdateMsg

    QGroupBox* m_renamePanel = nullptr;    // frmRename
    QLineEdit* m_renameAs = nullptr;       // txtRename

    QWidget* m_rightColumn = nullptr;
    QGroupBox* m_albumPanel = nullptr;     // fraAlbumMngr
    std::array<QLineEdit*, 2> m_albumName{};   // txtAlbmName(0), (1)
    std::array<QListWidget*, 2> m_album{};     // lstAlbum(0), (1)
    std::array<QLabel*, 2> m_sizes{};          // Label10(0) selected, (1) all
    QPushButton* m_add = nullptr;          // cmdAdd2List
    QPushButton* m_cut = nullptr;          // cmdCut
    QPushButton* m_saveAlbum = nullptr;    // cmdSaveAlbm
    QPushButton* m_sendPrimary = nullptr;  // cmdSendPrimary
    QCheckBox* m_useAsDefault = nullptr;   // chkUseAsDefault
    QPlainTextEdit* m_findNotice = nullptr; // txtFindSeshn

    QGroupBox* m_progressPanel = nullptr;  // fraProgBar
    QProgressBar* m_progressBar = nullptr; // ProgressBar1
    QLabel* m_progressLabel = nullptr;     // lblFile2Conv

    QGroupBox* m_sendPanel = nullptr;      // fraSendData
    std::array<QCheckBox*, 4> m_dataToSend{}; // chkData2Send(0..3)
    QGroupBox* m_soundPanel = nullptr;     // fraSendSoundData
    std::array<QListWidget*, 2> m_soundList{}; // lstFiles2Send(0), (1)
    QPushButton* m_addSound = nullptr;     // Command1
    QPushButton* m_cutSound = nullptr;     // cmdCutFromList
    QPushButton* m_clearSounds = nullptr;  // cmdClearAll
};

} // namespace corvane::ui
