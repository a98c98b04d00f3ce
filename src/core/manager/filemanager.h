#pragma once
// The session manager dialog frmFileManager without its widgets: the state of
// its controls, its action button cmdFileOption and the album panel. The
// widgets (ui/manager) show this state and call these operations; tests drive
// them directly.
//
//   control                  field
//   cmdFileOption caption    actionCaption
//   cmdCut caption           cutCaption
//   filFM pattern            pattern
//   dirFM.Path               folderPath
//   txtFM / txtRename        fileText / renameText
//   txtAlbmName(0) / (1)     albumName / albumPath
//   lstAlbum(0) / (1)        albumNames / albumPaths (always index-parallel)
//   Label10(1) / Label10(0)  sizeOfAll / sizeOfSelected
//   fraAlbumMngr, cmdSendPrimary, chkUseAsDefault, txtFindSeshn
//                            albumPanelVisible, sendPrimaryVisible,
//                            useAsDefaultVisible / useAsDefault, findNoticeVisible / findNotice
//   lstFiles2Send(0) / (1)   soundNames / soundPaths
//   chkData2Send(0..3)       dataToSend
//   ExpectedExtension, AlbumTooLarge, UploadArea, CancelRequested,
//   AwaitingUserPath, SkipMissingSession   the fields of the same names

#include "manager/managerstate.h"
#include "manager/selectedname.h"
#include "seams/prompt.h"
#include "seams/waiter.h"
#include "session/programfolder.h"
#include "session/sessiondocument.h"

#include <QObject>
#include <QStringList>
#include <array>

namespace corvane {

constexpr int kPrimaryArea = 13;
constexpr int kUtilityArea = 14;
constexpr int kMaxSoundTablesToSend = 4;

class FileManager : public QObject {
    Q_OBJECT
public:
    FileManager(ManagerState& manager, SessionDocument& document, const ProgramFolder& folder, Prompt& prompt,
                Waiter& waiter, bool& abortWaits, QObject* parent = nullptr);

    // Controls.
    QString windowCaption = QStringLiteral("File Manager");
    QString actionCaption;
    QString cutCaption = QStringLiteral("Cut From List");
    QString pattern = QStringLiteral("*.Ssl");
    QString folderPath;
    QString fileText;
    QString renameText;
    QString albumName;
    QString albumPath;
    QStringList albumNames;
    QStringList albumPaths;
    int albumSelection = -1;
    QString sizeOfAll;
    QString sizeOfSelected;
    bool albumPanelVisible = false;
    bool sendPrimaryVisible = false;
    bool useAsDefaultVisible = false;
    bool useAsDefault = false;
    bool findNoticeVisible = false;
    QString findNotice;
    QStringList soundNames;
    QStringList soundPaths;
    int soundSelection = -1;
    std::array<bool, 4> dataToSend{true, true, true, false};

    // Where the widgets should put the focus after the last operation.
    enum class Focus { None, FileName, RenameAs, AlbumName };
    Focus focusRequest = Focus::None;

    // Dialog state.
    QString expectedExtension;
    bool albumTooLarge = false;
    int uploadArea = kUtilityArea;
    bool cancelRequested = false;
    bool awaitingUserPath = false;
    bool skipMissingSession = false;
    // The conversion list was written (the action button of the conversion mode).
    bool conversionListBuilt = false;

    // Form_Load: dirFM shows the folder the user works in (see startFolder: the
    // open session's, else the newest of recentSessions', else the session
    // folder), the first three send boxes are checked, CancelRequested is cleared.
    void formLoad(const QStringList& recentSessions = {});
    // Closing or unloading the dialog: every wait gives up.
    void unload();

    // Browser events.
    void setFolder(const QString& path);          // dirFM change
    void pickFile(const QString& name);           // single click in filFM
    ActionOutcome doubleClickFile(const QString& name);

    // The action button cmdFileOption and cmdCancel.
    ActionOutcome runAction();
    ActionOutcome cancel();

    // The album panel.
    bool LoadAlbum();
    void CheckAlbumSize(int index);
    void addToList();              // cmdAdd2List
    void cutFromList();            // cmdCut ("Cut From List" / "Delete from Album")
    void saveAlbumList();          // cmdSaveAlbm
    ActionOutcome sendPrimary();   // cmdSendPrimary
    void selectAlbumEntry(int index); // lstAlbum click
    // A missing album session is being resolved (the load waits for the user).
    bool resolvingMissingSession() const { return awaitingUserPath; }

    // The sound table list.
    void addSoundTable();          // Command1
    void cutSoundTable();          // cmdCutFromList
    void clearSoundTables();       // cmdClearAll

    // SelectedPath rule (a path typed into txtFM names its own folder), then
    // NormalizeSelectedName on it with ExpectedExtension: SelectedPath and the
    // session folder take the result.
    void applySelectedPathRule();
    NormalizedName normalize();

    // Makes a path the open session file: an error of opening it is shown and
    // false returned; else the backup is taken and the session opened.
    bool makeOpenSession(const QString& path);

    ManagerState& manager() { return m_manager; }
    SessionDocument& document() { return m_document; }
    Prompt& prompt() { return m_prompt; }
    Waiter& waiter() { return m_waiter; }
    const ProgramFolder& programFolder() const { return m_folder; }

signals:
    // A control's state changed; the widgets show it again.
    void changed();
    // Files in the folder shown were created, renamed or deleted.
    void filesChanged();

private:
    ActionOutcome openAlbum();
    ActionOutcome sendAlbum();
    ActionOutcome openFile(bool askUnsaved);
    ActionOutcome saveAs();
    ActionOutcome renameFile();
    ActionOutcome deleteFile();
    ActionOutcome runRegistered(const QString& caption);
    bool isProvidedElsewhere(const QString& caption) const;
    bool writesTypedName(const QString& caption) const;
    // SelectedPath from a name typed for a file to be written; a name that
    // names no such file is refused with its message and the focus request.
    bool takeTypedName(const QString& typed, Focus focus);
    void restoreScratchTemplate();
    bool askForMissingSession(const QString& folder, const QString& name);
    void endMissingSessionPrompt();
    void finishLoad();
    bool albumIsReserved(const QString& name) const;
    void tell(const PromptMessage& message) { m_prompt.ask(message); }

    ManagerState& m_manager;
    SessionDocument& m_document;
    const ProgramFolder& m_folder;
    Prompt& m_prompt;
    Waiter& m_waiter;
    bool& m_abortWaits;
};

} // namespace corvane
